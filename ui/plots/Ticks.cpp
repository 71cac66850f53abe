#include "ui/plots/Ticks.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plots {

namespace {

// The step after `step` in the sequence ... 1, 2, 5, 10, 20 ...
double nextStep(double step)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / magnitude;
    if (factor < 1.5)
        return 2 * magnitude;
    if (factor < 3.5)
        return 5 * magnitude;
    return 10 * magnitude;
}

// How many labels a step gives at most before it is not worth trying.
constexpr double MostTicks = 200;

} // namespace

double niceStep(double rough)
{
    if (!(rough > 0) || !std::isfinite(rough))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * magnitude >= rough * (1 - 1e-12))
            return factor * magnitude;
    }
    return 10 * magnitude;
}

QString tickText(double value, double step, const QLocale& locale)
{
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    // A tick a rounding error away from zero must not read "-0".
    if (std::abs(value) < step * 1e-9)
        value = 0;
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

double labelGap(const QFontMetricsF& metrics)
{
    // A space at least; on a vertical axis a wider gap keeps a column of
    // labels from reading as one block.
    return std::max(metrics.horizontalAdvance(QLatin1Char(' ')), metrics.averageCharWidth());
}

QVector<Tick> chooseTicks(Range range, double length, const QFontMetricsF& metrics,
                          Qt::Orientation orientation, double before, double after, const QLocale& locale)
{
    const double span = range.high - range.low;
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(range.low) || !(length > 0))
        return {};
    const bool horizontal = orientation == Qt::Horizontal;
    const double gap = horizontal ? labelGap(metrics) : metrics.height();
    const double scale = length / span;

    QVector<Tick> ticks;
    for (double step = niceStep(span / MostTicks);; step = nextStep(step)) {
        ticks.clear();
        const double first = std::ceil(range.low / step - 1e-9);
        const double count = std::floor(range.high / step + 1e-9) - first + 1;
        if (!std::isfinite(count))
            return {};
        if (count > MostTicks)
            continue;
        bool fits = true;
        double previousEnd = -std::numeric_limits<double>::infinity();
        // Counted in whole steps: far from zero, adding one to a huge multiple
        // of the step may not change it.
        for (int k = 0; k < int(count) && fits; ++k) {
            const double value = (first + k) * step;
            const QString text = tickText(value, step, locale);
            const double extent = horizontal ? metrics.horizontalAdvance(text) : metrics.height();
            const double centre = (value - range.low) * scale;
            const double start = centre - extent / 2;
            const double end = centre + extent / 2;
            // An end label with no room beyond the axis is dropped, not squeezed.
            if (start < -before || end > length + after)
                continue;
            if (start - previousEnd < gap)
                fits = false;
            previousEnd = end;
            ticks.append({value, text});
        }
        // A step as wide as the range leaves one tick or none, which always fits.
        if (fits || step > span)
            return ticks;
    }
}

} // namespace plots
