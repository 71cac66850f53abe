#include "cli/Options.h"

#include <cmath>

namespace cli {

namespace {

bool looksLikeNegativeNumber(const QString& argument)
{
    return argument.size() > 1 && argument.front() == QLatin1Char('-')
           && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.')
               || argument.at(1) == QLatin1Char(','));
}

// A positive, finite option value in C notation ("." decimal point): options
// are the command's own syntax, not figures of the user's locale.
std::optional<double> positiveNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value > 0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ParsedOptions parseArguments(const QStringList& arguments, double defaultRulingLpi,
                             double defaultSigmaMicrometres)
{
    Options options;
    options.rulingLpi = defaultRulingLpi;
    options.sigmaMicrometres = defaultSigmaMicrometres;
    auto fail = [](const QString& message) { return ParsedOptions{std::nullopt, message}; };

    bool batch = false;
    bool formatGiven = false;
    bool rulingGiven = false;
    bool sigmaGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")
            || looksLikeNegativeNumber(argument)) {
            options.values << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = argument;
        std::optional<QString> inlineValue;
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            name = argument.left(equals);
            inlineValue = argument.mid(equals + 1);
        }
        auto takeValue = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        const bool takesValue = name == QLatin1String("--batch") || name == QLatin1String("--format")
                                || name == QLatin1String("--ruling") || name == QLatin1String("--sigma");
        if (!takesValue && inlineValue)
            return fail(QStringLiteral("option %1 takes no value").arg(name));

        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.mode = Options::Mode::Help;
            return {options, {}};
        }
        if (name == QLatin1String("--version")) {
            options.mode = Options::Mode::Version;
            return {options, {}};
        }
        if (name == QLatin1String("--locale")) {
            options.userLocale = true;
        } else if (name == QLatin1String("--registration")) {
            options.registration = true;
        } else if (takesValue) {
            const std::optional<QString> value = takeValue();
            if (!value)
                return fail(QStringLiteral("option %1 needs a value").arg(name));
            if (name == QLatin1String("--batch")) {
                if (batch)
                    return fail(QStringLiteral("--batch is given twice"));
                batch = true;
                options.batchPath = *value;
            } else if (name == QLatin1String("--format")) {
                formatGiven = true;
                if (*value == QLatin1String("text"))
                    options.format = OutputFormat::Text;
                else if (*value == QLatin1String("csv"))
                    options.format = OutputFormat::Csv;
                else if (*value == QLatin1String("json"))
                    options.format = OutputFormat::Json;
                else
                    return fail(QStringLiteral("unknown format '%1' (text, csv or json)").arg(*value));
            } else {
                const std::optional<double> number = positiveNumber(*value);
                if (!number)
                    return fail(QStringLiteral("%1 needs a positive number, not '%2'").arg(name, *value));
                (name == QLatin1String("--ruling") ? options.rulingLpi : options.sigmaMicrometres) = *number;
                (name == QLatin1String("--ruling") ? rulingGiven : sigmaGiven) = true;
            }
        } else {
            return fail(QStringLiteral("unknown option %1").arg(name));
        }
    }

    if ((rulingGiven || sigmaGiven) && !options.registration)
        return fail(QStringLiteral("--ruling and --sigma belong to --registration"));
    if (batch) {
        if (!options.values.isEmpty())
            return fail(QStringLiteral("--batch reads its rows from the file; no values besides it"));
        if (options.batchPath.isEmpty())
            return fail(QStringLiteral("--batch needs a file name, or - for standard input"));
        options.mode = Options::Mode::Batch;
        if (!formatGiven)
            options.format = OutputFormat::Csv;
        return {options, {}};
    }
    if (options.values.size() != 4)
        return fail(
            QStringLiteral("expected four values (density 1, dot gain 1, density 2, dot gain 2), got %1")
                .arg(options.values.size()));
    return {options, {}};
}

QString usageText(const QString& programName)
{
    return QStringLiteral("Usage: %1 [options] DENSITY1 DOTGAIN1 DENSITY2 DOTGAIN2\n"
                          "       %1 [options] --batch FILE\n"
                          "\n"
                          "Coverage of two overprinted halftone plates of the same ruling, as the\n"
                          "Tessellon window's Calculate shows it: each plate's effective coverage\n"
                          "(density plus dot gain, capped at 78.5 %), the minimum, average and maximum\n"
                          "coverage, their grey levels, and the mean coverage under random registration.\n"
                          "All values are percentages.\n"
                          "\n"
                          "Options:\n"
                          "  --batch FILE        read CSV rows density1,dotgain1,density2,dotgain2 from\n"
                          "                      FILE (- for standard input; a header row is allowed)\n"
                          "                      and write the rows with their results\n"
                          "  --format FORMAT     text, csv or json (default: text for one pair of\n"
                          "                      plates, csv for --batch)\n"
                          "  --locale            read and write numbers with the user's decimal\n"
                          "                      separator; CSV fields are then separated by ';' when\n"
                          "                      that separator is ','\n"
                          "  --registration      add the registration analysis: percentiles of the\n"
                          "                      coverage over all register offsets and the figures\n"
                          "                      for a normal register error\n"
                          "  --ruling LPI        screen ruling for --registration, lines per inch\n"
                          "  --sigma UM          register error (standard deviation) for\n"
                          "                      --registration, micrometres\n"
                          "  --help              show this text\n"
                          "  --version           show the program's version\n"
                          "  --                  end of options (values may then start with '-')\n"
                          "\n"
                          "A value the window's plate checks would cut (a dot gain above 35, a density\n"
                          "above 78.5 minus its dot gain) is computed as given, and the note column\n"
                          "says what the window would have cut.\n"
                          "\n"
                          "Exit status: 0 when every row was computed, 1 when a row failed (its error\n"
                          "column says why), 2 for a bad option or an unreadable file.\n")
        .arg(programName);
}

} // namespace cli
