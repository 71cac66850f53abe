/*
 * Reads the colour options one at a time into a `ColourOptions`, then checks, once the whole
 * command line is read, that together they make exactly one request. `readColourOption` only
 * stores values and rejects values it cannot use. `finishColourOptions` then decides which request
 * is meant: the ink pair for `--registration` or `--tints` (checked by `finishPairColour`), the
 * condition list, a CMYK swatch or predictions. It may move a word out of `Options::values` into
 * the ink list and may set the output format to CSV, so it must run after all options and values
 * have been gathered.
 */
#include "cli/ColourOptions.h"

#include "cli/Options.h"

#include <cmath>

namespace cli {

QString readColourOption(const char* name, const QString& value, ColourOptions& colour)
{
    // Any option not compared below falls through and returns empty, leaving `colour` unchanged.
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
        // Trimmed so that " 300 " parses. The `isfinite` test refuses any non-finite result of the
        // parse, and the range check refuses, for example, 450.
        const double limit = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(limit) || limit < 0 || limit > 400)
            return QStringLiteral("--tac-limit needs a percentage from 0 to 400, not '%1'")
                .arg(shownArgument(value));
        colour.tacLimit = limit;
    } else if (option == QLatin1String("--inks")) {
        // Split on commas, so "cyan,magenta" gives two inks. "--inks cyan" alone gives one, and
        // `finishPairColour` takes the second ink from the values. An empty value gives a list
        // holding one empty name.
        colour.inks = value.split(QLatin1Char(','));
    } else if (option == QLatin1String("--predict")) {
        if (value.isEmpty())
            return QStringLiteral("--predict needs a file name, or - for standard input");
        colour.predictPath = value;
    }
    return {};
}

namespace {

// The only ink names accepted; `isInkName` compares against them without regard to case.
const char* const InkNames[] = {"cyan", "magenta", "yellow", "black"};

} // namespace

bool isInkName(const QString& name)
{
    for (const char* ink : InkNames) {
        if (name.compare(QLatin1String(ink), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// The first option given that asks for a swatch, predictions or the list of
// conditions, which are requests of their own, or null.
const char* ownRequestOption(const ColourOptions& colour)
{
    // The first match wins, so when both `--cmyk` and `--predict` are given the message names
    // `--cmyk`.
    return colour.listConditions           ? "--conditions"
           : colour.cmyk                   ? "--cmyk"
           : !colour.predictPath.isEmpty() ? "--predict"
           : colour.effective              ? "--effective"
           : colour.tacLimit               ? "--tac-limit"
                                           : nullptr;
}

// The pair of the registration analysis: its two inks, and the values it
// analyses as without colour.
QString finishPairColour(Options& options, bool batch)
{
    ColourOptions& colour = options.colour;
    // Reached when `--inks` was given without `--registration`, because `finishColourOptions`
    // routes any `--inks` here.
    if (!options.registration)
        return QStringLiteral("--inks belongs to --registration or --tints");
    // Named by what was given: without --inks the request is the other one.
    if (const char* own = ownRequestOption(colour))
        return colour.inks.isEmpty()
                   ? QStringLiteral("%1 does not go with --registration or --tints").arg(QLatin1String(own))
                   : QStringLiteral("--inks does not go with --conditions, --cmyk, --predict, --effective or "
                                    "--tac-limit");
    // A condition is needed before the inks can mean anything, whether or not this is a batch.
    if (colour.condition.isEmpty())
        return QStringLiteral("--inks needs --condition NAME|FILE (tessellon-calc --conditions lists them)");
    // A batch may leave out `--inks` because each of its rows names its inks. A single request may
    // not.
    if (colour.inks.isEmpty() && !batch)
        return QStringLiteral("--condition with --registration or --tints needs --inks INK1 INK2");
    if (batch) {
        // The rows name their inks, or take those of --inks.
        if (!options.values.isEmpty())
            return QStringLiteral("--batch reads its rows from the file; no values besides it");
        if (options.batchPath.isEmpty())
            return QStringLiteral("--batch needs a file name, or - for standard input");
        // One ink cannot be completed in a batch, because a batch has no values to take the second
        // ink from.
        if (colour.inks.size() == 1)
            return QStringLiteral("--inks needs two inks, INK1 INK2 or INK1,INK2");
        if (colour.inks.isEmpty())
            return {};
    }
    // "--inks cyan magenta": the second ink is the first value.
    // Values are numbers; a word among them is the second ink, known or not.
    if (colour.inks.size() == 1) {
        // Example: "--inks cyan" with values "magenta 1.4 12 1.5 13" moves "magenta" into the inks
        // and leaves four numbers. Only the first value starting with a letter is taken.
        for (qsizetype i = 0; i < options.values.size(); ++i) {
            if (!options.values[i].isEmpty() && options.values[i].front().isLetter()) {
                colour.inks << options.values.takeAt(i);
                break;
            }
        }
    }
    for (QString& ink : colour.inks) {
        if (!isInkName(ink))
            return QStringLiteral("--inks: unknown ink '%1' (the inks are cyan, magenta, yellow and black)")
                .arg(shownArgument(ink));
        // Lower-cased after the check, so "Cyan" and "cyan" count as the same ink in the duplicate
        // test below and are written in one form.
        ink = ink.toLower();
    }
    if (colour.inks.size() != 2 || colour.inks[0] == colour.inks[1])
        return QStringLiteral("--inks needs two different inks (cyan, magenta, yellow or black)");
    if (batch)
        return {};
    // `--tints` takes one tint per ink. Plain registration takes a density and a dot gain for each
    // of the two inks.
    const int expected = options.tints ? 2 : 4;
    if (options.values.size() != expected)
        return options.tints
                   ? QStringLiteral("expected two tints (tint 1, tint 2), got %1").arg(options.values.size())
                   : QStringLiteral(
                         "expected four values (density 1, dot gain 1, density 2, dot gain 2), got %1")
                         .arg(options.values.size());
    return {};
}

} // namespace

QString finishColourOptions(Options& options, bool batch, bool formatGiven)
{
    const ColourOptions& colour = options.colour;
    // Any `--inks`, even without `--registration`, goes to `finishPairColour`, so the message
    // about the missing `--registration` comes from there.
    if (!colour.inks.isEmpty() || options.registration) {
        // A batch's rows are data for the next program unless text is asked for.
        if (batch && !formatGiven)
            options.format = OutputFormat::Csv;
        return finishPairColour(options, batch);
    }
    // Among the colour requests, only the ink pair can be run as a batch.
    if (batch)
        return QStringLiteral("the colour options do not go with --batch");
    if (colour.listConditions) {
        if (!colour.condition.isEmpty() || colour.cmyk || !colour.predictPath.isEmpty() || colour.effective
            || colour.tacLimit || !options.values.isEmpty())
            return QStringLiteral("--conditions lists the print conditions and takes nothing else");
        return {};
    }
    const bool predict = !colour.predictPath.isEmpty();
    // Picked in the same order as `ownRequestOption`, minus `--conditions`, which has already been
    // handled above.
    const char* const asked = colour.cmyk        ? "--cmyk"
                              : predict          ? "--predict"
                              : colour.effective ? "--effective"
                              : colour.tacLimit  ? "--tac-limit"
                                                 : nullptr;
    if (colour.condition.isEmpty())
        return QStringLiteral("%1 needs --condition NAME|FILE (tessellon-calc --conditions lists them)")
            .arg(QLatin1String(asked));
    // Even with a condition given, `--effective` and `--tac-limit` are not requests by themselves.
    if (!colour.cmyk && !predict)
        return QStringLiteral("--condition needs --cmyk C M Y K or --predict FILE");
    if (colour.cmyk && predict)
        return QStringLiteral("--cmyk and --predict are two requests; give one");
    if (colour.tacLimit && !colour.cmyk)
        return QStringLiteral("--tac-limit belongs to --cmyk");
    if (colour.cmyk && options.values.size() != 4)
        return QStringLiteral("--cmyk expected four values (C M Y K), got %1").arg(options.values.size());
    // Predictions take their rows from the named file, so values on the command line would be
    // ambiguous.
    if (predict && !options.values.isEmpty())
        return QStringLiteral("--predict reads its rows from the file; no values besides it");
    // Predicted rows are data for the next program unless text is asked for.
    if (predict && !formatGiven)
        options.format = OutputFormat::Csv;
    return {};
}

} // namespace cli
