/*
 * Helpers the registration plots share for maps whose coverage does not vary. Flatness is judged
 * on the printed text of the two extremes, and the shown rank and the drawn range both follow from
 * it. ordinal adds English suffixes.
 */
#include "ui/plots/FlatMap.h"

#include "numbers/NumberText.h"

#include <algorithm>

namespace plots {

bool isFlat(const model::RegistrationAnalysis& analysis)
{
    // Comparing the text rather than the numbers makes two extremes that differ only below the
    // shown decimals count as flat.
    return platform::formatResult(analysis.mapMinimum, platform::PointSeparators)
           == platform::formatResult(analysis.mapMaximum, platform::PointSeparators);
}

int shownMidpointRank(const model::RegistrationAnalysis& analysis)
{
    return isFlat(analysis) ? 50 : analysis.midpointRank;
}

Range coverageRange(const model::RegistrationAnalysis& analysis, double minimum, double maximum)
{
    if (isFlat(analysis))
        return {0, 100};
    const double low = std::min(minimum, analysis.mapMinimum);
    const double high = std::max(maximum, analysis.mapMaximum);
    const double pad = std::max(0.5, (high - low) * 0.04);
    // The padded range is cut at 0 and 100, so extremes of 1 and 99 give exactly 0 to 100.
    return {std::max(0.0, low - pad), std::min(100.0, high + pad)};
}

QString ordinal(int number)
{
    const int lastTwo = number % 100;
    const int last = number % 10;
    const char* suffix = "th";
    // Numbers ending in 11, 12 or 13 take "th", so 12 gives "12th" and 112 gives "112th", while 22
    // gives "22nd" and 103 gives "103rd".
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return QString::number(number) + QLatin1String(suffix);
}

} // namespace plots
