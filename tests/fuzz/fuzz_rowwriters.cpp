// tessellon-calc's JSON and text writers on rows of any texts and figures, from a batch or the command line,
// rows of plates or of tints.  The JSON must parse and give back every value as written (null where the row
// lacks it); the text must keep its layout, one line per caption, whatever the texts hold.
#include "cli/OutputSink.h"
#include "cli/RowColumns.h"
#include "cli/RowWriter.h"
#include "fuzz/FuzzInput.h"
#include "numbers/QuotedText.h"
#include "numbers/Separators.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The next text of the input: up to a 0xFF byte; as UTF-8, or as UTF-16 code
// units so that unpaired surrogates (from arguments that are not UTF-8) occur.
QString takeText(FuzzInput& input, bool utf16)
{
    const auto* start = reinterpret_cast<const char*>(input.rest());
    std::size_t length = 0;
    while (length < input.restSize() && input.rest()[length] != 0xFF)
        ++length;
    QString text = utf16 ? QString(reinterpret_cast<const QChar*>(start), qsizetype(length / 2))
                         : QString::fromUtf8(start, qsizetype(length));
    for (std::size_t i = 0; i <= length && input.restSize() > 0; ++i)
        input.take<std::uint8_t>();
    return text;
}

// A number of any kind: plain percentages, whole numbers, infinities, NaN,
// the largest and smallest doubles.
double takeNumber(FuzzInput& input)
{
    switch (input.take<std::uint8_t>() % 4) {
    case 0:
        return input.take<std::uint16_t>() / 100.0;
    case 1:
        return input.take<std::int16_t>();
    default:
        break;
    }
    return input.take<double>();
}

cli::OutputRow takeRow(FuzzInput& input, bool registration, cli::RowForm form)
{
    const std::uint16_t shape = input.take<std::uint16_t>();
    const bool utf16 = shape & 1;
    cli::OutputRow row;
    row.line = input.take<std::int32_t>() & 0x7FFFFFFF;
    for (int i = 0, count = (shape >> 1) % 5; i < count; ++i)
        row.inputs << takeText(input, utf16);
    cli::RowOutcome& o = row.outcome;
    // Any of the row's figures, each present or not.
    if (shape & 0x10) {
        for (const cli::Column& column : cli::rowColumns(registration, form)) {
            if (column.figure && (input.take<std::uint8_t>() & 1))
                o.figures.add(*column.figure, takeNumber(input));
        }
    }
    if (registration && (shape & 0x400)) {
        model::AnalysisSettings settings;
        settings.shape = model::DotShape(input.take<std::uint8_t>() % model::DotShapeCount);
        settings.rulingLpi = input.take<std::uint16_t>();
        settings.sigmaMicrometres = input.take<std::uint16_t>() / 8.0;
        o.figures.settings = settings;
    }
    if (shape & 0x800)
        o.note = takeText(input, utf16);
    if (shape & 0x1000)
        o.error = takeText(input, utf16);
    return row;
}

// A text as it comes back from the UTF-8 output: an unpaired surrogate
// cannot be written and stands there as U+FFFD.
QString asWritten(const QString& text)
{
    QString written = text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i].isHighSurrogate() && i + 1 < written.size() && written[i + 1].isLowSurrogate())
            ++i;
        else if (written[i].isSurrogate())
            written[i] = QChar(QChar::ReplacementCharacter);
    }
    return written;
}

void checkJson(const std::string& output, const std::vector<cli::OutputRow>& rows, bool batch,
               bool registration, cli::RowForm form)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(output.data(), qsizetype(output.size())), &error);
    check(error.error == QJsonParseError::NoError);
    QJsonArray objects;
    if (batch) {
        check(document.isArray());
        objects = document.array();
    } else {
        check(document.isObject() && rows.size() == 1);
        objects.append(document.object());
    }
    check(objects.size() == qsizetype(rows.size()));
    const std::vector<cli::Column> columns = cli::rowColumns(registration, form);
    // JSON numbers: a point, no grouping.
    const platform::Separators jsonNumbers{QLatin1Char('.'), QChar()};
    for (qsizetype i = 0; i < objects.size(); ++i) {
        check(objects[i].isObject());
        const QJsonObject object = objects[i].toObject();
        check(object.size() == qsizetype(columns.size()) + (batch ? 1 : 0));
        if (batch)
            check(object.value(QLatin1String("line")).toInteger(-1) == rows[size_t(i)].line);
        for (const cli::Column& column : columns) {
            const QJsonValue value = object.value(column.name);
            const cli::Cell cell = cli::rowCell(rows[size_t(i)], column);
            switch (cell.kind) {
            case cli::Cell::Kind::Text:
                check(value.isString() && value.toString() == asWritten(*cell.text));
                break;
            case cli::Cell::Kind::Number: {
                const QString written = model::figureText(*cell.number, jsonNumbers);
                if (cell.number->form == model::NumberForm::ShapeName)
                    check(value.isString() && value.toString() == written);
                else if (!std::isfinite(cell.number->number))
                    check(value.isNull());
                else if (std::fabs(cell.number->number) > 1.79769313486231e308) // 15 digits would overflow
                    check(value.isDouble() && value.toDouble() == cell.number->number);
                else
                    check(value.isDouble() && value.toDouble() == written.toDouble());
                break;
            }
            case cli::Cell::Kind::Missing:
                check(value.isNull());
                break;
            }
        }
    }
}

// The lines each row's block must have, in order, as far as the row decides them.
void checkText(const std::string& output, const std::vector<cli::OutputRow>& rows, bool batch,
               cli::RowForm form)
{
    const QStringList lines =
        QString::fromUtf8(output.data(), qsizetype(output.size())).split(QLatin1Char('\n'));
    check(output.empty() || output.back() == '\n');
    qsizetype at = 0;
    auto next = [&]() -> const QString& {
        check(at < lines.size() - 1); // the last is the empty text after the final line break
        return lines[at++];
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cli::OutputRow& row = rows[i];
        const cli::RowOutcome& o = row.outcome;
        if (batch) {
            if (i > 0)
                check(next().isEmpty());
            check(next()
                  == asWritten(QStringLiteral("Line %1: %2")
                                   .arg(row.line)
                                   .arg(platform::quotableText(row.inputs.join(QLatin1String(", "))))));
        }
        // Tints: two tints, the extremes and the mean; their analysis has no
        // percentile of a window average.  Each figure a line where the row
        // has it; an input echoed whether or not.
        const bool tints = form == cli::RowForm::Tints;
        const model::Figures& f = o.figures;
        using F = model::Figure;
        const auto present = [&f](std::initializer_list<F> figures) {
            int count = 0;
            for (const F figure : figures)
                count += f.contains(figure) ? 1 : 0;
            return count;
        };
        int figureLines = 0;
        if (f.contains(F::Minimum))
            figureLines += tints ? 2 + present({F::Minimum, F::Maximum, F::RandomMean})
                                 : 2
                                       + present({F::Effective1, F::Effective2, F::Minimum, F::Average,
                                                  F::Maximum, F::RandomMean});
        // Plates list the shape's own extremes for another shape than the
        // window's round dots, or where they differ from the window's.
        if (f.settings) {
            const auto shown = [&f](F figure) {
                const model::FigureValue* value = f.find(figure);
                return value ? model::figureText(*value, platform::PointSeparators) : QString();
            };
            const bool ownExtremes = f.settings->shape != model::DotShape::SimpleDot
                                     || shown(F::ShapeMinimum) != shown(F::Minimum)
                                     || shown(F::ShapeMaximum) != shown(F::Maximum);
            figureLines += 2
                           + present({F::P5, F::P25, F::Median, F::P75, F::P95, F::GaussianMean,
                                      F::GaussianP5, F::GaussianP95});
            if (!tints)
                figureLines += present({F::MidpointRank})
                               + (ownExtremes ? present({F::ShapeMinimum, F::ShapeMaximum}) : 0);
        }
        for (int k = 0; k < figureLines; ++k) {
            const QString& line = next();
            check(!line.startsWith(QLatin1String("Note: ")) && !line.startsWith(QLatin1String("Error: ")));
        }
        if (!o.note.isEmpty())
            check(next() == asWritten(QLatin1String("Note: ") + platform::quotableText(o.note)));
        if (o.failed())
            check(next() == asWritten(QLatin1String("Error: ") + platform::quotableText(o.error)));
    }
    check(at == lines.size() - 1 || (output.empty() && lines.size() == 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.take<std::uint8_t>();
    const bool json = choice & 1;
    const bool batch = choice & 2;
    const cli::RowForm form = (choice & 0x80) ? cli::RowForm::Tints : cli::RowForm::Plates;
    const bool registration = (choice & 4) || form == cli::RowForm::Tints;
    std::vector<cli::OutputRow> rows;
    const int count = batch ? (choice >> 3) % 5 : 1;
    for (int i = 0; i < count; ++i)
        rows.push_back(takeRow(input, registration, form));

    char* buffer = nullptr;
    std::size_t outputSize = 0;
    std::FILE* out = open_memstream(&buffer, &outputSize);
    check(out != nullptr);
    {
        cli::OutputSink sink(out);
        cli::WriterSettings settings;
        settings.format = json ? cli::OutputFormat::Json : cli::OutputFormat::Text;
        settings.batch = batch;
        settings.registration = registration;
        settings.form = form;
        const auto writer = cli::makeRowWriter(settings, sink);
        writer->begin();
        for (const cli::OutputRow& row : rows)
            writer->write(row);
        writer->end();
        check(sink.flush());
    }
    std::fclose(out);
    const std::string output(buffer, outputSize);
    std::free(buffer);

    if (json)
        checkJson(output, rows, batch, registration, form);
    else
        checkText(output, rows, batch, form);
    return 0;
}
