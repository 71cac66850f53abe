/*
 * Parses the program's command line into Options and builds its help text, both from one option
 * table. parseArguments walks the arguments once, telling options from values, takes each option's
 * value from after '=' or from the next argument, and sets the fields of Options. It hands the
 * colour options to readColourOption and finishColourOptions, and --ruling and --sigma to
 * readPressOption, which checks each value with the model's settings validation. After the walk it
 * checks which options belong together and how many values are left. usageText fills each entry's
 * help into wrapped lines, followed by units, dot shapes and fixed paragraphs.
 */
#include "cli/Options.h"

#include "model/DotShape.h"
#include "model/PressUnits.h"
#include "model/Registration.h"

#include <cmath>

namespace cli {

const std::vector<OptionEntry>& optionTable()
{
    using Id = OptionEntry::Id;
    // Built once on first use and returned by reference. findOption and optionList both walk it,
    // so its order is the order of the help text. An entry with a valueName takes a value, and a
    // defaultValue fills the %1 of its help.
    static const std::vector<OptionEntry> table{
        {Id::Batch, "--batch", nullptr, "FILE",
         "read CSV rows density1,dotgain1,density2,dotgain2 (with --registration an optional fifth field "
         "shape; with --tints rows tint1,tint2[,shape]) from FILE (- for standard input; a first row is a "
         "header when every field begins with a letter) and write the rows with their results",
         nullptr},
        {Id::Format, "--format", nullptr, "FORMAT",
         "text, csv or json (default: text for one pair of plates, csv for --batch)", nullptr},
        {Id::Locale, "--locale", nullptr, nullptr,
         "read and write numbers with the user's decimal separator; CSV fields are then separated by ';' "
         "when that separator is ','",
         nullptr},
        {Id::Registration, "--registration", nullptr, nullptr,
         "add the registration analysis: percentiles of the coverage over all register offsets and the "
         "figures for a normal register error",
         nullptr},
        {Id::Tints, "--tints", nullptr, nullptr,
         "take two printed tints TINT1 TINT2 (percent, 0 to 100) instead of the four plate values and give "
         "their registration analysis: no window calculation, no plate checks",
         nullptr},
        {Id::Shape, "--shape", nullptr, "NAME",
         "dot shape for --registration and --tints, in any case: simple-dot (the default), round, ellipse, "
         "square, diamond or line (see Dot shapes below)",
         nullptr},
        {Id::Ruling, "--ruling", nullptr, "RULING",
         "screen ruling for --registration and --tints in lines per inch (default %1), or in lines per "
         "centimetre with /cm after the number (60/cm); see Units below",
         &model::DefaultRulingLpi},
        {Id::Sigma, "--sigma", nullptr, "SIGMA",
         "register error (standard deviation) for --registration and --tints in micrometres (default %1), "
         "or in millimetres with mm after the number (0.02mm); 0 is a perfect register",
         &model::DefaultSigmaMicrometres},
        {Id::Conditions, "--conditions", nullptr, nullptr,
         "list the print conditions found (name, the data set's own title line, patch count)", nullptr},
        {Id::Condition, "--condition", nullptr, "NAME",
         "the print condition for --cmyk and --predict: a name from --conditions (in any case), or instead "
         "of a name the FILE of a characterisation data set (CGATS with CMYK and XYZ or Lab)",
         nullptr},
        {Id::Cmyk, "--cmyk", nullptr, nullptr,
         "take four tone values C M Y K (percent, 0 to 100) and give the colour the condition prints, its "
         "sRGB swatch, the total area coverage and the paper under each number of ink layers",
         nullptr},
        {Id::Effective, "--effective", nullptr, nullptr,
         "the values of --cmyk (or --predict's rows) are printed coverages, as the registration analysis's "
         "tints are, not tone values",
         nullptr},
        {Id::TacLimit, "--tac-limit", nullptr, "PERCENT",
         "with --cmyk, add a note when the total area coverage exceeds PERCENT", nullptr},
        {Id::Predict, "--predict", nullptr, "FILE",
         "predict the colour of each CMYK row of FILE (CSV c,m,y,k or a CGATS data set; - for standard "
         "input); rows with a measured colour also get their ΔE00",
         nullptr},
        {Id::Inks, "--inks", nullptr, "INKS",
         "with --condition and --registration or --tints: the inks of plate 1 and plate 2 (INK1 INK2 or "
         "INK1,INK2, each cyan, magenta, yellow or black); gives the pair's colour at perfect register, with "
         "the dots beside each other and with rotated screens, and ΔE00 from perfect register over the "
         "register offsets; with --batch, rows may name their inks in two last fields ink1,ink2",
         nullptr},
        {Id::Help, "--help", "-h", nullptr, "show this text", nullptr},
        {Id::Version, "--version", nullptr, nullptr, "show the program's version", nullptr},
        {Id::EndOfOptions, "--", nullptr, nullptr, "end of options (values may then start with '-')",
         nullptr},
    };
    return table;
}

QString shownArgument(const QString& argument)
{
    QString shown;
    shown.reserve(argument.size());
    for (const QChar c : argument) {
        if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString unknownShapeMessage(const QString& name)
{
    // The last name is taken off so that the message reads "a, b and c"; takeLast needs at least
    // one name in the list.
    QStringList names = model::dotShapeNames();
    const QString last = names.takeLast();
    return QStringLiteral("unknown dot shape '%1' (the shapes are %2 and %3)")
        .arg(shownArgument(name), names.join(QLatin1String(", ")), last);
}

namespace {

bool looksLikeNegativeNumber(const QString& argument)
{
    // A minus followed by a digit, '.' or ',' is a value, so "-5", "-.5" and "-,5" (written with a
    // locale's comma) are not taken for options.
    return argument.size() > 1 && argument.front() == QLatin1Char('-')
           && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.')
               || argument.at(1) == QLatin1Char(','));
}

bool looksLikeOption(const QString& argument)
{
    // A lone "-" names standard input and is a value too.
    return argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")
           && !looksLikeNegativeNumber(argument);
}

const OptionEntry* findOption(const QString& name)
{
    for (const OptionEntry& entry : optionTable()) {
        // Names are compared exactly, so case matters; an alias, where present, is a second name
        // for the same entry.
        if (name == QLatin1String(entry.name) || (entry.alias && name == QLatin1String(entry.alias)))
            return &entry;
    }
    return nullptr;
}

// A unit after an option's number, and the unit it stands for.
struct UnitSuffix {
    const char* text;
    int unit;
};

struct NumberWithUnit {
    double number = 0;
    int unit = 0;
};

// A value with an optional unit after the number, in any case and with
// blanks between them allowed: the number and its unit (0 without one), or
// nothing when the number is not one.
std::optional<NumberWithUnit> numberWithUnit(const QString& text, const std::vector<UnitSuffix>& suffixes)
{
    // An option value in C notation ("." decimal point): options are the
    // command's own syntax, not figures of the user's locale.
    QString number = text.trimmed();
    // Zero stands for no unit found.
    int unit = 0;
    // Suffixes are tried in order and the first match wins, which is why "l/cm" comes before
    // "/cm": "60l/cm" then loses all four characters instead of leaving "60l", which would not
    // parse.
    for (const UnitSuffix& suffix : suffixes) {
        // The suffix texts are decoded from UTF-8, so the non-ASCII ones match the characters as
        // typed; the comparison ignores case, so "20MM" is read as millimetres.
        const QString written = QString::fromUtf8(suffix.text);
        if (number.endsWith(written, Qt::CaseInsensitive)) {
            number.chop(written.size());
            unit = suffix.unit;
            break;
        }
    }
    bool ok = false;
    // Trimmed again so blanks between number and unit are allowed: "0.02 mm" gives 0.02 and
    // millimetres. A bare unit leaves empty text, which does not parse.
    const double value = number.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return NumberWithUnit{value, unit};
}

// What --ruling and --sigma read alike: a number with an optional unit,
// converted into its setting of the analysis settings, which the model's one
// check then holds to its range.
struct PressOption {
    const char* name;     // "--ruling"
    const char* needs;    // what the value must be, for a value that is not one
    const char* quantity; // what the range is of
    std::vector<UnitSuffix> suffixes;
    // Converts the number from the unit of the matched suffix, passed as its int value (0 without
    // a suffix), into the unit of the setting.
    double (*inAnalysisUnit)(double value, int unit);
    // Names the one member of AnalysisSettings that this option writes.
    double model::AnalysisSettings::*setting;
    model::SettingsProblem refusedAs; // what the check says of a value out of range
    // The range in both units, for the message when validate refuses a value.
    QString range;                    // the range in both units
};

const PressOption& rulingOption()
{
    using model::RulingUnit;
    // Built on the first call, range text included, and shared by every later call.
    static const PressOption option{
        "--ruling",
        "a number of lines per inch, or of lines per centimetre followed by /cm",
        "the screen ruling",
        {{"l/cm", int(RulingUnit::LinesPerCentimetre)},
         {"/cm", int(RulingUnit::LinesPerCentimetre)},
         {"lpi", int(RulingUnit::LinesPerInch)}},
        [](double value, int unit) { return model::rulingInLpi(value, RulingUnit(unit)); },
        &model::AnalysisSettings::rulingLpi,
        model::SettingsProblem::RulingOutOfRange,
        QStringLiteral("%1 (%2)").arg(model::rulingRangeText(RulingUnit::LinesPerInch),
                                      model::rulingRangeText(RulingUnit::LinesPerCentimetre))};
    return option;
}

const PressOption& sigmaOption()
{
    using model::SigmaUnit;
    static const PressOption option{
        "--sigma",
        "a number of micrometres, or of millimetres followed by mm",
        "the register error",
        {{"mm", int(SigmaUnit::Millimetres)},
         {"um", int(SigmaUnit::Micrometres)},
         {"µm", int(SigmaUnit::Micrometres)},
         // the Greek letter, as some keyboards type it
         {"\u03BCm", int(SigmaUnit::Micrometres)}},
        [](double value, int unit) { return model::sigmaInMicrometres(value, SigmaUnit(unit)); },
        &model::AnalysisSettings::sigmaMicrometres,
        model::SettingsProblem::SigmaOutOfRange,
        QStringLiteral("%1 (%2)").arg(model::sigmaRangeText(SigmaUnit::Micrometres),
                                      model::sigmaRangeText(SigmaUnit::Millimetres))};
    return option;
}

// Puts the option's value into its setting, or gives the message why it is
// not usable and leaves the settings as they were.
std::optional<QString> readPressOption(const QString& text, const PressOption& option,
                                       model::AnalysisSettings& settings)
{
    const std::optional<NumberWithUnit> read = numberWithUnit(text, option.suffixes);
    // "inf", "nan" and a number too large for a double once in the
    // analysis' unit are no numbers: they get the words for a text.
    const double value = read ? option.inAnalysisUnit(read->number, read->unit) : 0;
    // A value that does not parse and one that is not finite after conversion get the same
    // message, naming what the option needs.
    if (!read || !std::isfinite(value))
        return QStringLiteral("%1 needs %2, not '%3'")
            .arg(QLatin1String(option.name), QLatin1String(option.needs), shownArgument(text));
    // The value is tried on a copy, so a refused value leaves the settings as they were. validate
    // sees the whole copy, and only when its answer is this option's own problem is the value
    // refused.
    model::AnalysisSettings filled = settings;
    filled.*option.setting = value;
    if (model::validate(filled) == option.refusedAs)
        return QStringLiteral("%1 '%2': %3 must be from %4")
            .arg(QLatin1String(option.name), shownArgument(text), QLatin1String(option.quantity),
                 option.range);
    settings = filled;
    return std::nullopt;
}

// The message when one value too few is left because --ruling or --sigma
// took the next argument: the option's own value is the likely one missing.
QString valueTakenMessage(const QStringList& names, const QStringList& values, int expected)
{
    // With four values expected this reads "left 3 of the 4 values".
    const QString left = QStringLiteral("left %1 of the %2 values").arg(expected - 1).arg(expected);
    // With one option: "--ruling took '40' as its value and left 3 of the 4 values; is its value
    // missing?". With two, their names are joined by "and" and their values are quoted apart.
    if (names.size() == 1)
        return QStringLiteral("%1 took '%2' as its value and %3; is its value missing?")
            .arg(names.front(), values.front(), left);
    return QStringLiteral("%1 took '%2' as their values and %3; is one of them missing?")
        .arg(names.join(QLatin1String(" and ")), values.join(QLatin1String("' and '")), left);
}

} // namespace

ParsedOptions parseArguments(const QStringList& arguments, const model::AnalysisSettings& defaults)
{
    using Id = OptionEntry::Id;
    // The options start from the defaults passed in, so a setting no option names keeps its
    // default.
    Options options;
    options.analysis = defaults;
    // Every error returns no options together with its message.
    auto fail = [](const QString& message) { return ParsedOptions{std::nullopt, message}; };

    bool batch = false;
    bool formatGiven = false;
    bool rulingGiven = false;
    bool sigmaGiven = false;
    bool shapeGiven = false;
    bool optionsEnded = false;
    QStringList numbersTakenFromNext; // the options that took the following argument as their number
    QStringList takenNumbers;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After "--" every argument is a value, even one that begins with '-'.
        if (optionsEnded || !looksLikeOption(argument)) {
            options.values << argument;
            continue;
        }
        QString name = argument;
        std::optional<QString> inlineValue;
        // "--ruling=133" gives the name "--ruling" and the value "133". "--batch=" gives an empty
        // inline value, which still counts as given; that empty path is refused later.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            name = argument.left(equals);
            inlineValue = argument.mid(equals + 1);
        }
        const OptionEntry* entry = findOption(name);
        if (!entry)
            return fail(QStringLiteral("unknown option %1").arg(shownArgument(name)));
        QString value;
        bool valueFromNext = false;
        // An option without a valueName refuses an inline value. One with a valueName takes the
        // inline value, or else the next argument unless that looks like an option: "--ruling
        // --sigma" fails for want of a value, while "--ruling -5" takes -5.
        if (!entry->valueName) {
            if (inlineValue)
                return fail(QStringLiteral("option %1 takes no value").arg(shownArgument(name)));
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size() && !looksLikeOption(arguments.at(i + 1))) {
            value = arguments.at(++i);
            valueFromNext = true;
        } else {
            return fail(QStringLiteral("option %1 needs a value").arg(shownArgument(name)));
        }

        switch (entry->id) {
        // Help and Version return at once, so later arguments, even bad ones, are never looked at;
        // earlier ones must already have parsed.
        case Id::Help:
            options.mode = Options::Mode::Help;
            return {options, {}};
        case Id::Version:
            options.mode = Options::Mode::Version;
            return {options, {}};
        case Id::EndOfOptions:
            // "--" itself takes no value; every argument after it goes into the values.
            optionsEnded = true;
            break;
        case Id::Locale:
            options.userLocale = true;
            break;
        case Id::Registration:
            options.registration = true;
            break;
        case Id::Tints:
            options.tints = true;
            break;
        case Id::Shape: {
            const std::optional<model::DotShape> shape = model::dotShapeFromName(value);
            if (!shape)
                return fail(QStringLiteral("--shape: %1").arg(unknownShapeMessage(value)));
            options.analysis.shape = *shape;
            shapeGiven = true;
            break;
        }
        case Id::Batch:
            // A second --batch fails, while --format, --shape, --ruling or --sigma given again
            // keep their last value.
            if (batch)
                return fail(QStringLiteral("--batch is given twice"));
            batch = true;
            options.batchPath = value;
            break;
        case Id::Format:
            formatGiven = true;
            // Format names are compared exactly and in lower case only.
            if (value == QLatin1String("text"))
                options.format = OutputFormat::Text;
            else if (value == QLatin1String("csv"))
                options.format = OutputFormat::Csv;
            else if (value == QLatin1String("json"))
                options.format = OutputFormat::Json;
            else
                return fail(
                    QStringLiteral("--format needs text, csv or json, not '%1'").arg(shownArgument(value)));
            break;
        case Id::Conditions:
        case Id::Condition:
        case Id::Cmyk:
        case Id::Effective:
        case Id::TacLimit:
        case Id::Predict:
        case Id::Inks:
            // readColourOption receives the option's name and value and returns an empty text when
            // it accepts them.
            if (const QString error = readColourOption(entry->name, value, options.colour); !error.isEmpty())
                return fail(error);
            break;
        case Id::Ruling:
        case Id::Sigma: {
            const PressOption& option = entry->id == Id::Ruling ? rulingOption() : sigmaOption();
            if (const std::optional<QString> error = readPressOption(value, option, options.analysis))
                return fail(*error);
            if (entry->id == Id::Ruling)
                rulingGiven = true;
            else
                sigmaGiven = true;
            break;
        }
        }
        // Only these two options are recorded, for the count check after the walk: "--ruling 40 10
        // 60 10" records --ruling with '40' and leaves three values.
        if (valueFromNext && (entry->id == Id::Ruling || entry->id == Id::Sigma)) {
            numbersTakenFromNext << QLatin1String(entry->name);
            takenNumbers << shownArgument(value);
        }
    }

    // The tints are analysed, so --registration with them only says so again.
    if (options.tints)
        options.registration = true;
    // Checked after the walk, so the order of the options does not matter, and after --tints has
    // turned registration on.
    if ((rulingGiven || sigmaGiven) && !options.registration)
        return fail(QStringLiteral("--ruling and --sigma belong to --registration or --tints"));
    if (shapeGiven && !options.registration)
        return fail(QStringLiteral("--shape belongs to --registration or --tints"));
    // A colour request skips the batch and value-count checks below; finishColourOptions makes its
    // own checks and is told whether --batch and --format were given.
    if (options.colour.asked()) {
        if (const QString error = finishColourOptions(options, batch, formatGiven); !error.isEmpty())
            return fail(error);
        return {options, {}};
    }
    if (batch) {
        // In batch mode loose values are refused, an empty path (from "--batch=") fails, and the
        // format becomes CSV unless one was given.
        if (!options.values.isEmpty())
            return fail(QStringLiteral("--batch reads its rows from the file; no values besides it"));
        if (options.batchPath.isEmpty())
            return fail(QStringLiteral("--batch needs a file name, or - for standard input"));
        options.mode = Options::Mode::Batch;
        if (!formatGiven)
            options.format = OutputFormat::Csv;
        return {options, {}};
    }
    const int expected = options.tints ? 2 : 4;
    // The message naming the option comes only when exactly one value is short and --ruling or
    // --sigma took a next argument; otherwise the plain count message says, for example, "expected
    // four values (...), got 5".
    if (options.values.size() == expected - 1 && !numbersTakenFromNext.isEmpty())
        return fail(valueTakenMessage(numbersTakenFromNext, takenNumbers, expected));
    if (options.values.size() != expected) {
        const QString what =
            options.tints ? QStringLiteral("two tints (tint 1, tint 2)")
                          : QStringLiteral("four values (density 1, dot gain 1, density 2, dot gain 2)");
        return fail(QStringLiteral("expected %1, got %2").arg(what).arg(options.values.size()));
    }
    return {options, {}};
}

namespace {

// The help text starts at column 22; a name of more than 21 columns gets a line of its own before
// it.
constexpr int LineWidth = 79;
constexpr int HelpColumn = 22;
constexpr QChar KeptTogether(0x00A0);

// Fills `text` into lines of at most LineWidth columns, every line but the
// first indented to `indent`, the first one starting after `first`.
QString wrapped(const QString& first, const QString& text, int indent)
{
    QString result = first;
    qsizetype column = first.size();
    // When the first text leaves no blank before the indent column, the help starts on the next
    // line.
    if (column > indent - 1) {
        result += QLatin1Char('\n');
        column = 0;
    }
    bool lineStart = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word that would run past LineWidth starts a new line, unless it is the first on its
        // line, so a word longer than a line is never split and may run past.
        if (!lineStart && column + 1 + word.size() > LineWidth) {
            result += QLatin1Char('\n');
            column = 0;
            lineStart = true;
        }
        if (lineStart) {
            // On the first line this pads from the end of the names to the indent: "  --help, -h"
            // takes 12 columns and gets 10 blanks.
            result += QString(indent - column, QLatin1Char(' '));
            column = indent;
        } else {
            result += QLatin1Char(' ');
            ++column;
        }
        result += word;
        column += word.size();
        lineStart = false;
    }
    // A no-break space kept words on one line; the terminal gets a plain one.
    return result.replace(KeptTogether, u' ') + QLatin1Char('\n');
}

// The text with its words kept on one line when it is filled.
QString unbroken(QString text) { return text.replace(u' ', KeptTogether); }

QString optionList()
{
    QString list;
    for (const OptionEntry& entry : optionTable()) {
        // Names, then the value name, then the alias after a comma: "  --batch FILE", "  --help,
        // -h".
        QString names = QLatin1String("  ") + QLatin1String(entry.name);
        if (entry.valueName)
            names += QLatin1Char(' ') + QLatin1String(entry.valueName);
        if (entry.alias)
            names += QLatin1String(", ") + QLatin1String(entry.alias);
        QString help = QLatin1String(entry.help);
        // The default value fills the help's %1, as in the default ruling of --ruling.
        if (entry.defaultValue)
            help = help.arg(*entry.defaultValue);
        list += wrapped(names, help, HelpColumn);
    }
    return list;
}

// The shapes from their one table: the name --shape takes, then the title
// and how the dots grow.
QString shapeList()
{
    QString list;
    for (const model::DotShape shape : model::dotShapes()) {
        QString text = model::dotShapeTitle(shape) + QLatin1String(": ") + model::dotShapeDescription(shape);
        // A percentage stays on the line of its number.
        text.replace(QLatin1String(" %"), unbroken(QStringLiteral(" %")));
        // The shape's name sits in the names column, with its title and description filled after
        // it.
        list += wrapped(QLatin1String("  ") + model::dotShapeName(shape), text, HelpColumn);
    }
    return list;
}

// A paragraph filled into lines of at most LineWidth columns.
QString paragraph(const QString& text) { return wrapped(QString(), text, 0).mid(1); }

} // namespace

QString usageText(const QString& programName)
{
    // The program name fills every %1 of the first block; the option and shape lists come from
    // their tables, and the ranges in the units paragraph are kept unbroken so that no range is
    // split across two lines. The paragraph on exit statuses states the same values as
    // exitStatus's table.
    return QStringLiteral("Usage: %1 [options] DENSITY1 DOTGAIN1 DENSITY2 DOTGAIN2\n"
                          "       %1 [options] --batch FILE\n"
                          "       %1 [--shape NAME] [--ruling RULING] [--sigma SIGMA]\n"
                          "              --tints TINT1 TINT2\n"
                          "       %1 --conditions\n"
                          "       %1 [options] --condition NAME|FILE --cmyk C M Y K\n"
                          "       %1 [options] --condition NAME|FILE --predict FILE\n"
                          "\n"
                          "Coverage of two overprinted halftone plates of the same ruling, as the\n"
                          "Tessellon window's Calculate shows it: each plate's effective coverage\n"
                          "(density plus dot gain, capped at 78.5 %), the minimum, average and maximum\n"
                          "coverage, their grey levels, and the expected coverage (the mean over all\n"
                          "register offsets). All values are percentages. --tints analyses two printed\n"
                          "tints of any dot shape over all register offsets instead. --condition\n"
                          "gives the colour a print condition prints (see Colour below).\n"
                          "\n"
                          "Options:\n")
               .arg(programName)
           + optionList()
           + QStringLiteral("\n"
                            "An option's value is the next argument, or follows '=' (--ruling=133); an\n"
                            "argument that is an option itself is never taken as a value. Exactly four\n"
                            "values are expected (two with --tints): when --ruling or --sigma took the\n"
                            "next argument and one too few are left, as in --ruling 40 10 60 10, the\n"
                            "error names that option.\n"
                            "\n")
           + paragraph(QStringLiteral("Units: --ruling takes lines per inch (150 or 150lpi) or lines per "
                                      "centimetre (60/cm or 60l/cm), %1 (%2); --sigma takes micrometres "
                                      "(20, 20um or 20µm) or millimetres (0.02mm), %3 (%4). The output "
                                      "states the ruling in lpi and sigma in µm.")
                           .arg(unbroken(model::rulingRangeText(model::RulingUnit::LinesPerInch)),
                                unbroken(model::rulingRangeText(model::RulingUnit::LinesPerCentimetre)),
                                unbroken(model::sigmaRangeText(model::SigmaUnit::Micrometres)),
                                unbroken(model::sigmaRangeText(model::SigmaUnit::Millimetres))))
           + QStringLiteral("\n"
                            "Dot shapes, by the name --shape and a batch row's shape field take (in any\n"
                            "case) and the window's name for them:\n")
           + shapeList()
           + QStringLiteral("\n"
                            "Colour: the Yule-Nielsen modified Neugebauer model in XYZ (D50) over the\n"
                            "sixteen ink combinations of the condition's data set, with each ink's\n"
                            "effective coverage from its single-ink ramp and, where it prints on another\n"
                            "ink, from the two-ink patches, and an n for each of X, Y and Z. On the nine\n"
                            "data sets of icc-profiles-free it predicts every patch within a mean ΔE00\n"
                            "of 0.6 to 1.3. It is colorimetric (D50); inks at different angles combine\n"
                            "by Demichel. Conditions are looked for in /usr/share/color/icc, or in the\n"
                            "folder $TESSELLON_CONDITIONS names.\n"
                            "\n"
                            "A batch row's unknown shape name or a tint outside 0 to 100 is an error of\n"
                            "that row.\n"
                            "\n"
                            "A value the window's plate checks would cut (a dot gain above 35, a density\n"
                            "above 78.5 minus its dot gain) is computed as given, and the note column\n"
                            "says what the window would have cut.\n"
                            "\n"
                            "Exit status: 0 when every row was computed, 1 when a row failed (its error\n"
                            "column says why), 2 for a bad option, an unreadable file or output that\n"
                            "cannot be written.\n");
}

} // namespace cli
