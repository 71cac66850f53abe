#include "cli/ColourOptions.h"

#include "cli/Options.h"

#include <cmath>

namespace cli {

QString readColourOption(const char* name, const QString& value, ColourOptions& colour)
{
    const QLatin1String option(name);
    if (option == QLatin1String("--conditions")) {
        colour.listConditions = true;
    } else if (option == QLatin1String("--condition")) {
        if (value.isEmpty())
            return QStringLiteral("--condition needs a print condition's name or a data set's file");
        colour.condition = value;
    } else if (option == QLatin1String("--cmyk")) {
        colour.cmyk = true;
    } else if (option == QLatin1String("--effective")) {
        colour.effective = true;
    } else if (option == QLatin1String("--tac-limit")) {
        bool ok = false;
        const double limit = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(limit) || limit < 0 || limit > 400)
            return QStringLiteral("--tac-limit needs a percentage from 0 to 400, not '%1'")
                .arg(shownArgument(value));
        colour.tacLimit = limit;
    } else if (option == QLatin1String("--predict")) {
        if (value.isEmpty())
            return QStringLiteral("--predict needs a file name, or - for standard input");
        colour.predictPath = value;
    }
    return {};
}

QString finishColourOptions(Options& options, bool batch, bool formatGiven)
{
    const ColourOptions& colour = options.colour;
    if (batch || options.registration)
        return QStringLiteral("the colour options do not go with --batch, --registration or --tints");
    if (colour.listConditions) {
        if (!colour.condition.isEmpty() || colour.cmyk || !colour.predictPath.isEmpty() || colour.effective
            || colour.tacLimit || !options.values.isEmpty())
            return QStringLiteral("--conditions lists the print conditions and takes nothing else");
        return {};
    }
    const bool predict = !colour.predictPath.isEmpty();
    const char* const asked = colour.cmyk        ? "--cmyk"
                              : predict          ? "--predict"
                              : colour.effective ? "--effective"
                              : colour.tacLimit  ? "--tac-limit"
                                                 : nullptr;
    if (colour.condition.isEmpty())
        return QStringLiteral("%1 needs --condition NAME|FILE (tessellon-calc --conditions lists them)")
            .arg(QLatin1String(asked));
    if (!colour.cmyk && !predict)
        return QStringLiteral("--condition needs --cmyk C M Y K or --predict FILE");
    if (colour.cmyk && predict)
        return QStringLiteral("--cmyk and --predict are two requests; give one");
    if (colour.tacLimit && !colour.cmyk)
        return QStringLiteral("--tac-limit belongs to --cmyk");
    if (colour.cmyk && options.values.size() != 4)
        return QStringLiteral("--cmyk expected four values (C M Y K), got %1").arg(options.values.size());
    if (predict && !options.values.isEmpty())
        return QStringLiteral("--predict reads its rows from the file; no values besides it");
    // Predicted rows are data for the next program unless text is asked for.
    if (predict && !formatGiven)
        options.format = OutputFormat::Csv;
    return {};
}

} // namespace cli
