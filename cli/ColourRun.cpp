#include "cli/ColourRun.h"

#include "cli/ColourMessages.h"
#include "cli/ColourOutput.h"
#include "cli/CsvReader.h"
#include "colour/CharacterisationSet.h"
#include "colour/ColourError.h"
#include "colour/Conditions.h"
#include "colour/PrintModel.h"
#include "colour/Swatch.h"
#include "numbers/AppError.h"
#include "numbers/NumberText.h"

#include <QFile>

#include <cstdio>

namespace cli {

namespace {

struct Request {
    const Options& options;
    platform::Separators separators;
    OutputSink& sink;
};

// A value of 0..100 from its text, or the row's error.
std::optional<double> percentValue(const QString& text, platform::Separators separators, QString& error)
{
    try {
        const double value = double(platform::textToFloat(text, separators));
        if (value >= 0 && value <= 100)
            return value;
        error = QStringLiteral("'%1' is outside 0 to 100").arg(shownArgument(text));
    } catch (const platform::AppError& failure) {
        error = failure.message();
    }
    return std::nullopt;
}

// The values of one row: four of 0..100, or the row's error.
std::optional<colour::InkValues> inkValues(const QStringList& texts, platform::Separators separators,
                                           QString& error)
{
    if (texts.size() != colour::InkCount) {
        error = QStringLiteral("expected four values c,m,y,k, got %1").arg(texts.size());
        return std::nullopt;
    }
    colour::InkValues values;
    for (int ink = 0; ink < colour::InkCount; ++ink) {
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

// The condition is read and fitted for each run: the fit takes less time than
// starting the program.
FittedCondition fittedCondition(const QString& condition)
{
    const colour::Condition found = colour::resolveCondition(condition, colour::conditionFolder());
    return {found.name, colour::PrintModel::fit(colour::readCharacterisationSet(found.file))};
}

ColourRunResult listConditions(const Request& request)
{
    const QString folder = colour::conditionFolder();
    const std::vector<colour::Condition> conditions = colour::findConditions(folder);
    if (conditions.empty()) {
        colour::ColourError none(colour::ColourError::Kind::NoConditions, folder);
        none.folder = folder;
        return {2, colourErrorMessage(none)};
    }
    std::vector<ConditionEntry> entries;
    for (const colour::Condition& condition : conditions) {
        ConditionEntry entry{condition.name, condition.file, {}, 0, {}};
        try {
            const colour::CharacterisationSet set = colour::readCharacterisationSet(condition.file);
            entry.description = set.description;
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
    const FittedCondition fitted = fittedCondition(colour.condition);
    SwatchOutput output;
    output.condition = fitted.name;
    output.inputs = request.options.values;
    QString error;
    if (const std::optional<colour::InkValues> values =
            inkValues(request.options.values, request.separators, error)) {
        output.swatch = colour::predictSwatch(fitted.model, *values, colour.effective);
        if (colour.tacLimit && output.swatch->tac > *colour.tacLimit)
            output.note = QStringLiteral("the total area coverage exceeds the limit of %1 %")
                              .arg(platform::floatToText(*colour.tacLimit, request.separators));
    } else {
        output.error = error;
    }
    writeSwatch(request.sink, request.options.format, request.separators, output);
    return {output.error.isEmpty() ? 0 : 1, {}};
}

// The input's bytes: the file, or standard input for "-".
std::optional<QByteArray> inputBytes(const QString& path, QString& error)
{
    QFile file;
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = QStringLiteral("cannot read %1: %2").arg(shownArgument(path), file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1: %2").arg(shownArgument(path), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool isHeader(const std::vector<std::string>& fields)
{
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
    CsvRowReader reader(separators.decimal == QLatin1Char(',') ? ';' : ',');
    bool first = true;
    auto onRow = [&](const CsvRow& record) {
        const bool blank =
            record.fields.size() == 1 && QByteArray::fromStdString(record.fields[0]).trimmed().isEmpty();
        if (blank)
            return;
        const bool header = first && isHeader(record.fields);
        first = false;
        if (header)
            return;
        PredictedRow row;
        row.line = record.line;
        for (const std::string& field : record.fields)
            row.inputs << QString::fromStdString(field).trimmed();
        if (record.problem != CsvRow::Problem::None)
            row.error = QStringLiteral("the row's quotes do not close or it is too long");
        else if (const std::optional<colour::InkValues> values = inkValues(row.inputs, separators, row.error))
            row.tones = *values;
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
        row.line = qint64(i) + 1;
        for (double tone : table[i].tones)
            row.inputs << platform::floatToText(tone, platform::PointSeparators);
        if (table[i].measured)
            row.measured = table[i].lab;
        bool inside = true;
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
    const std::optional<QByteArray> bytes = inputBytes(colour.predictPath, error);
    if (!bytes)
        return {2, error};
    const colour::PrintModel model = fittedCondition(colour.condition).model;
    std::vector<PredictedRow> rows = bytes->contains("BEGIN_DATA_FORMAT")
                                         ? cgatsRows(*bytes, colour.predictPath)
                                         : csvRows(*bytes, request.separators);
    int status = 0;
    for (PredictedRow& row : rows) {
        if (!row.tones) {
            status = 1;
            continue;
        }
        row.lab = colour::labFromXyz(
            colour.effective ? model.colourOfCoverages(
                {(*row.tones)[0] / 100, (*row.tones)[1] / 100, (*row.tones)[2] / 100, (*row.tones)[3] / 100})
                             : model.colourOfTones(*row.tones));
        if (row.measured)
            row.de00 = colour::deltaE00(*row.lab, *row.measured);
    }
    writePredictions(request.sink, request.options.format, request.separators, rows);
    return {status, {}};
}

} // namespace

ColourRunResult runColour(const Options& options, platform::Separators separators, OutputSink& sink)
{
    const Request request{options, separators, sink};
    try {
        if (options.colour.listConditions)
            return listConditions(request);
        if (options.colour.cmyk)
            return swatch(request);
        return predict(request);
    } catch (const colour::ColourError& error) {
        return {2, colourErrorMessage(error)};
    }
}

} // namespace cli
