/*
 * Answers the colour requests: it lists the installed print conditions, predicts one swatch from
 * four ink values, predicts each row of a CSV or CGATS file, or gives how the colour of a two-ink
 * pair moves under the registration analysis, singly or for a batch. runColour picks one branch in
 * a fixed order: listing first, then --cmyk, then registration, and prediction otherwise. Every
 * branch except the listing reads and fits the named condition, then passes its rows to the
 * matching writer in ColourOutput. A row that fails keeps its error in the output and makes the
 * status RowFailed. A ColourError that reaches runColour ends the whole request as
 * UnreadableInput, with its message.
 */
#include "cli/ColourRun.h"

#include "cli/ErrorText.h"

#include "cli/ColourMessages.h"
#include "cli/ColourOutput.h"
#include "cli/CsvReader.h"
#include "cli/RowCalculation.h"
#include "colour/CharacterisationSet.h"
#include "colour/ColourError.h"
#include "colour/Conditions.h"
#include "colour/PrintModel.h"
#include "colour/Swatch.h"
#include "model/Calculation.h"
#include "model/Registration.h"
#include "numbers/AppError.h"
#include "numbers/NumberText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// Holds references to runColour's arguments, so a Request must not outlive that call.
struct Request {
    const Options& options;
    platform::Separators separators;
    OutputSink& sink;
};

// A value of 0..100 from its text, or the row's error.
std::optional<double> percentValue(const QString& text, platform::Separators separators, QString& error)
{
    try {
        // textToFloat reports unreadable text by throwing AppError, and the handler below turns
        // that into the row's error.
        const double value = double(platform::textToFloat(text, separators));
        // Both bounds are inclusive: "0" and "100" pass, while "100.5" and "-1" get the range
        // message.
        if (value >= 0 && value <= 100)
            return value;
        error = QStringLiteral("'%1' is outside 0 to 100").arg(shownArgument(text));
    } catch (const platform::AppError& failure) {
        error = errorText(failure);
    }
    return std::nullopt;
}

// The values of one row: four of 0..100, or the row's error.
std::optional<colour::InkValues> inkValues(const QStringList& texts, platform::Separators separators,
                                           QString& error)
{
    // The count is checked before any value, so a row of three numbers reports the count and not a
    // value.
    if (texts.size() != colour::InkCount) {
        error = QStringLiteral("expected four values c,m,y,k, got %1").arg(texts.size());
        return std::nullopt;
    }
    colour::InkValues values;
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        // This stops at the first bad value, so `error` holds only that value's message.
        const std::optional<double> value = percentValue(texts[ink], separators, error);
        if (!value)
            return std::nullopt;
        values[ink] = *value;
    }
    return values;
}

struct FittedCondition {
    QString name; // as found: the file's stem
    colour::PrintModel model;
};

// The condition is read and fitted again for each run: some 50 ms for a set
// of 1617 patches, which keeps no fitted model to go stale beside its file.
FittedCondition fittedCondition(const QString& condition)
{
    // Nothing is caught here; a ColourError from resolving, reading or fitting goes up to
    // runColour's handler.
    const colour::Condition found = colour::resolveCondition(condition, colour::conditionFolder());
    return {found.name, colour::PrintModel::fit(colour::readCharacterisationSet(found.file))};
}

ColourRunResult listConditions(const Request& request)
{
    const QString folder = colour::conditionFolder();
    const std::vector<colour::Condition> conditions = colour::findConditions(folder);
    // An empty folder fails the whole request with status 2 rather than printing an empty list.
    if (conditions.empty()) {
        colour::ColourError none(colour::ColourError::Kind::NoConditions, folder);
        none.folder = folder;
        return {RunEnd::UnreadableInput, colourErrorMessage(none)};
    }
    std::vector<ConditionEntry> entries;
    for (const colour::Condition& condition : conditions) {
        ConditionEntry entry{condition.name, condition.file, {}, 0, {}};
        // A set that cannot be read becomes an entry that carries its error, so one bad file does
        // not hide the other conditions; its descriptor stays empty and its patch count 0.
        try {
            const colour::CharacterisationSet set = colour::readCharacterisationSet(condition.file);
            entry.descriptor = set.descriptor;
            entry.patches = set.rowCount;
        } catch (const colour::ColourError& error) {
            entry.error = colourErrorMessage(error);
        }
        entries.push_back(entry);
    }
    writeConditions(request.sink, request.options.format, entries);
    return {};
}

ColourRunResult swatch(const Request& request)
{
    const ColourOptions& colour = request.options.colour;
    // The condition is fitted before the values are checked, so an unusable condition fails the
    // request even when the values are bad too.
    const FittedCondition fitted = fittedCondition(colour.condition);
    SwatchOutput output;
    output.condition = fitted.name;
    output.inputs = request.options.values;
    QString error;
    if (const std::optional<colour::InkValues> values =
            inkValues(request.options.values, request.separators, error)) {
        output.swatch = colour::predictSwatch(fitted.model, *values, colour.effective);
        // The note appears only when a limit was given and the total coverage is strictly above
        // it.
        if (colour.tacLimit && output.swatch->tac > *colour.tacLimit)
            output.note = QStringLiteral("the total area coverage exceeds the limit of %1 %")
                              .arg(platform::floatToText(*colour.tacLimit, request.separators));
    } else {
        output.error = error;
    }
    writeSwatch(request.sink, request.options.format, request.separators, output);
    // Bad values give status 1 with the error in the written output, not status 2.
    return {output.error.isEmpty() ? RunEnd::Computed : RunEnd::RowFailed, {}};
}

// The input's bytes: the file, or standard input for "-".  The reasons are
// the system's, as for --batch.
std::optional<QByteArray> inputBytes(const QString& path, QString& error)
{
    // "-" means standard input; the QFile then has no name and is opened on the stdin handle.
    const bool standardInput = path == QLatin1String("-");
    QFile file(standardInput ? QString() : path);
    int failure = 0;
    // Failures are turned into errno codes so the message uses the system's wording: EISDIR for a
    // directory, EACCES when the path exists but will not open, ENOENT when it does not exist, and
    // EIO for a failed read.
    if (!standardInput && QFileInfo(path).isDir())
        failure = EISDIR;
    else if (!(standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly)))
        failure = QFileInfo::exists(path) ? EACCES : ENOENT;
    QByteArray bytes;
    if (failure == 0) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            failure = EIO;
    }
    if (failure != 0) {
        error = QStringLiteral("cannot read %1: %2")
                    .arg(shownArgument(path), QString::fromLocal8Bit(std::strerror(failure)));
        return std::nullopt;
    }
    return bytes;
}

bool isHeader(const std::vector<std::string>& fields)
{
    // Every field must be non-empty and begin with a letter: "c,m,y,k" is a header, but "c,,y,k"
    // and "10,20,30,40" are not.
    for (const std::string& field : fields) {
        const QString text = QString::fromStdString(field).trimmed();
        if (text.isEmpty() || !text.front().isLetter())
            return false;
    }
    return true;
}

// The rows of a CSV input c,m,y,k, a first row of names skipped.
std::vector<PredictedRow> csvRows(const QByteArray& bytes, platform::Separators separators)
{
    std::vector<PredictedRow> rows;
    // With a decimal comma the fields are split on ';', so "12,5" stays one value.
    CsvRowReader reader(separators.decimal == QLatin1Char(',') ? ';' : ',');
    bool first = true;
    auto onRow = [&](const CsvRow& record) {
        // A blank or whitespace-only line arrives as a single empty field; it returns before
        // `first` is cleared, so blank lines above the header do not stop it being recognised.
        const bool blank =
            record.fields.size() == 1 && QByteArray::fromStdString(record.fields[0]).trimmed().isEmpty();
        if (blank)
            return;
        // Only the first non-blank record can be taken as a header; later rows made of words fail
        // as values instead.
        const bool header = first && isHeader(record.fields);
        first = false;
        if (header)
            return;
        PredictedRow row;
        row.line = record.line;
        for (const std::string& field : record.fields)
            row.inputs << QString::fromStdString(field).trimmed();
        // Any reader problem gives this one message; a too-long row has no fields, so its inputs
        // are empty.
        if (record.problem != CsvRow::Problem::None)
            row.error = QStringLiteral("the row's quotes do not close or it is too long");
        else if (const std::optional<colour::InkValues> values = inkValues(row.inputs, separators, row.error))
            row.tones = *values;
        // Failed rows are kept, so the output follows the input's order and line numbers.
        rows.push_back(row);
    };
    reader.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), onRow);
    reader.finish(onRow);
    return rows;
}

// The rows of a CGATS data set, with their measured colour where it has one.
std::vector<PredictedRow> cgatsRows(const QByteArray& bytes, const QString& path)
{
    std::vector<PredictedRow> rows;
    const std::vector<colour::TableRow> table =
        colour::tableRows(colour::dataTableFromText(bytes, path), path);
    for (std::size_t i = 0; i < table.size(); ++i) {
        PredictedRow row;
        // Here line is the 1-based position in the data table, not a line of the file.
        row.line = qint64(i) + 1;
        for (double tone : table[i].tones)
            row.inputs << platform::floatToText(tone, platform::PointSeparators);
        if (table[i].measured)
            row.measured = table[i].lab;
        bool inside = true;
        // All four tones must lie in 0..100, bounds included, or the row carries an error and no
        // tones.
        for (double tone : table[i].tones)
            inside = inside && tone >= 0 && tone <= 100;
        if (inside)
            row.tones = table[i].tones;
        else
            row.error = QStringLiteral("a tone value is outside 0 to 100");
        rows.push_back(row);
    }
    return rows;
}

ColourRunResult predict(const Request& request)
{
    const ColourOptions& colour = request.options.colour;
    QString error;
    // The input is read before the condition is fitted, so a missing file fails quickly without
    // the cost of fitting.
    const std::optional<QByteArray> bytes = inputBytes(colour.predictPath, error);
    if (!bytes)
        return {RunEnd::UnreadableInput, error};
    const colour::PrintModel model = fittedCondition(colour.condition).model;
    // The marker anywhere in the bytes selects the CGATS reader; anything else is read as CSV.
    std::vector<PredictedRow> rows = bytes->contains("BEGIN_DATA_FORMAT")
                                         ? cgatsRows(*bytes, colour.predictPath)
                                         : csvRows(*bytes, request.separators);
    RunEnd end = RunEnd::Computed;
    for (PredictedRow& row : rows) {
        if (!row.tones) {
            end = RunEnd::RowFailed;
            continue;
        }
        // With `effective` the percentages are treated as coverage fractions, so 50 becomes 0.5
        // for colourOfCoverages; otherwise colourOfTones takes the percent tones. Either result is
        // XYZ, which is converted to Lab.
        row.lab = colour::labFromXyz(
            colour.effective ? model.colourOfCoverages(
                {(*row.tones)[0] / 100, (*row.tones)[1] / 100, (*row.tones)[2] / 100, (*row.tones)[3] / 100})
                             : model.colourOfTones(*row.tones));
        // The ΔE00 is computed only for rows that carry a measured colour.
        if (row.measured)
            row.de00 = colour::deltaE00(*row.lab, *row.measured);
    }
    writePredictions(request.sink, request.options.format, request.separators, rows);
    return {end, {}};
}

colour::Ink inkNamed(const QString& name)
{
    const QStringList names{QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow"),
                            QStringLiteral("black")};
    // An unknown name gives indexOf -1, which is clamped to 0, the first ink.
    return colour::Ink(std::max<qsizetype>(0, names.indexOf(name)));
}

// The tints the pair prints (percent): the two given, or the plates'
// effective coverages as the window calculates them.
std::optional<std::pair<double, double>> pairTints(const QStringList& values, bool tints,
                                                   platform::Separators separators, QString& error)
{
    if (tints) {
        const std::optional<double> tint1 = percentValue(values.value(0), separators, error);
        // The second tint is read only if the first succeeded, so `error` holds the first failure.
        // A missing value reads as an empty string and fails there.
        const std::optional<double> tint2 =
            tint1 ? percentValue(values.value(1), separators, error) : std::nullopt;
        if (!tint2)
            return std::nullopt;
        return std::pair(*tint1, *tint2);
    }
    // Without tints the four values are two pairs, (0,1) and (2,3), for the two plates; the pair
    // takes the plates' effective coverages at indexes 0 and 1.
    const model::CalculationOutcome outcome = model::Calculate(
        {{values.value(0), values.value(1)}, {values.value(2), values.value(3)}}, separators);
    if (outcome.failed()) {
        error = errorText(*outcome.error);
        return std::nullopt;
    }
    return std::pair(outcome.calculation->coverage.effective.at(0),
                     outcome.calculation->coverage.effective.at(1));
}

// The colour of one pair of plates or tints printed in these two inks.
void computePair(PairColourOutput& output, const colour::PrintModel& model, const Options& options,
                 const QStringList& values, platform::Separators separators)
{
    const std::optional<std::pair<double, double>> tints =
        pairTints(values, options.tints, separators, output.error);
    if (!tints)
        return;
    // The tints are stored before the analysis runs, so a row whose analysis fails still shows
    // them.
    output.tint1 = tints->first;
    output.tint2 = tints->second;
    model::RegistrationRequest analysis;
    analysis.shape = options.analysis.shape;
    analysis.tint1 = tints->first;
    analysis.tint2 = tints->second;
    analysis.rulingLpi = options.analysis.rulingLpi;
    analysis.sigmaMicrometres = options.analysis.sigmaMicrometres;
    analysis.gridSize = CalcRegistrationGrid;
    analysis.profiles = false;
    try {
        const model::RegistrationAnalysis result = model::analyseRegistration(analysis);
        const colour::Ink first = inkNamed(output.inks.value(0));
        const colour::Ink second = inkNamed(output.inks.value(1));
        // Every ink except the pair has zero coverage, and the pair's tints become fractions:
        // tints 40 and 70 for cyan and magenta give {0.4, 0.7, 0, 0}.
        colour::InkValues coverages{};
        coverages[int(first)] = tints->first / 100;
        coverages[int(second)] = tints->second / 100;
        output.shift = colour::pairShift(model, coverages, first, second, result.map, result.gridSize,
                                         model::registerErrorWeights(analysis, result.gridSize));
    } catch (const platform::AppError& failure) {
        output.error = errorText(failure);
    }
}

// A batch row's inks: its last two fields when it has them, else --inks.
bool rowInks(PairColourOutput& row, QStringList& values, int expected, const QStringList& defaults)
{
    // A row with two extra fields takes them as its inks. With tints, "30,60,cyan,magenta" gives
    // values 30,60 and those inks, while "30,60" falls back to --inks.
    if (values.size() == expected + 2) {
        row.inks = values.mid(expected);
        values = values.mid(0, expected);
    } else {
        row.inks = defaults;
    }
    // The count is checked after the split, so three fields in tint mode fail here.
    if (values.size() != expected) {
        row.error =
            QStringLiteral("expected %1 fields (%2), got %3")
                .arg(expected)
                .arg(expected == 2 ? QStringLiteral("tint1,tint2[,ink1,ink2]")
                                   : QStringLiteral("density1,dotgain1,density2,dotgain2[,ink1,ink2]"))
                .arg(values.size());
        return false;
    }
    if (row.inks.size() != 2) {
        row.error = QStringLiteral("the row names no inks (columns ink1,ink2) and --inks gives none");
        return false;
    }
    for (QString& ink : row.inks) {
        if (!isInkName(ink)) {
            row.error = QStringLiteral("unknown ink '%1' (the inks are cyan, magenta, yellow and black)")
                            .arg(shownArgument(ink));
            return false;
        }
        // Names are lowercased only after they pass isInkName, so the sameness test below also
        // catches "Cyan,cyan".
        ink = ink.toLower();
    }
    if (row.inks[0] == row.inks[1]) {
        row.error = QStringLiteral("the two inks are the same");
        return false;
    }
    return true;
}

ColourRunResult pairColour(const Request& request)
{
    const Options& options = request.options;
    // A non-empty --batch path selects batch mode; its input is read before fitting, as in
    // predict.
    const bool batch = !options.batchPath.isEmpty();
    std::optional<QByteArray> bytes;
    if (batch) {
        QString error;
        bytes = inputBytes(options.batchPath, error);
        if (!bytes)
            return {RunEnd::UnreadableInput, error};
    }
    const FittedCondition fitted = fittedCondition(options.colour.condition);
    std::vector<PairColourOutput> rows;
    if (!batch) {
        PairColourOutput row;
        row.condition = fitted.name;
        row.inks = options.colour.inks;
        computePair(row, fitted.model, options, options.values, request.separators);
        rows.push_back(row);
    } else {
        const int expected = options.tints ? 2 : 4;
        CsvRowReader reader(request.separators.decimal == QLatin1Char(',') ? ';' : ',');
        bool first = true;
        // Blank lines and a first-row header are handled as in csvRows.
        auto onRow = [&](const CsvRow& record) {
            if (record.fields.size() == 1 && QByteArray::fromStdString(record.fields[0]).trimmed().isEmpty())
                return;
            const bool header = first && isHeader(record.fields);
            first = false;
            if (header)
                return;
            PairColourOutput row;
            row.line = record.line;
            row.condition = fitted.name;
            QStringList values;
            for (const std::string& field : record.fields)
                values << QString::fromStdString(field).trimmed();
            row.inputs = values;
            if (record.problem != CsvRow::Problem::None)
                row.error = QStringLiteral("the row's quotes do not close or it is too long");
            else if (rowInks(row, values, expected, options.colour.inks))
                computePair(row, fitted.model, options, values, request.separators);
            rows.push_back(row);
        };
        reader.feed(std::string_view(bytes->constData(), std::size_t(bytes->size())), onRow);
        reader.finish(onRow);
    }
    writePairColours(request.sink, options.format, request.separators, rows, batch);
    // One failed row is enough to make the status 1.
    const bool failed = std::any_of(rows.begin(), rows.end(),
                                    [](const PairColourOutput& row) { return !row.error.isEmpty(); });
    return {failed ? RunEnd::RowFailed : RunEnd::Computed, {}};
}

} // namespace

ColourRunResult runColour(const Options& options, platform::Separators separators, OutputSink& sink)
{
    const Request request{options, separators, sink};
    try {
        // Only one request is answered: the first of these flags that is set wins, and prediction
        // is the fallback.
        if (options.colour.listConditions)
            return listConditions(request);
        if (options.colour.cmyk)
            return swatch(request);
        if (options.registration)
            return pairColour(request);
        return predict(request);
    } catch (const colour::ColourError& error) {
        return {RunEnd::UnreadableInput, colourErrorMessage(error)};
    }
}

} // namespace cli
