/*
 * Writes the colour layer's results as JSON, CSV or captioned text, for four kinds of output: the
 * condition list, one CMYK swatch, rows of predictions and the ink-pair results. Each writer first
 * turns its result into `model::Figures`, an ordered run of figure values. Each figure's name
 * supplies a key, a label, a unit and, for a figure split into parts, the whole it belongs to; the
 * helpers walk this run and group consecutive parts under their whole. The CSV writers build their
 * header from an empty result, so a row that failed has the same columns. Rows are handed to
 * `OutputSink` with `endRow()` as each is finished.
 */
#include "cli/ColourOutput.h"

#include "cli/OutputSink.h"
#include "cli/RowColumns.h"
#include "colour/Accuracy.h"
#include "colour/ColourFigures.h"
#include "model/FigureNames.h"
#include "model/Figures.h"
#include "numbers/CsvField.h"
#include "numbers/QuotedText.h"

#include <QStringList>

#include <cmath>

namespace cli {

namespace {

using model::Figure;
using model::FigureValue;

// Captions are padded to 39 characters plus a blank, and figures are right-aligned in 8, so the
// figures of successive lines stand in one column.
constexpr int CaptionWidth = 40;
constexpr int FigureWidth = 8;

// A number of JSON has a point and no grouping.
constexpr platform::Separators JsonSeparators{QLatin1Char('.'), QChar()};

QString key(Figure figure) { return QString::fromUtf8(model::figureName(figure).key); }
QString label(Figure figure) { return QString::fromUtf8(model::figureName(figure).label); }
QString unit(Figure figure) { return QString::fromUtf8(model::figureName(figure).unit); }

// Relies on the four tone figures being consecutive from `ToneCyan` to `ToneBlack`. `csvValues`
// and `jsonTonesOrInputs` index the inputs by the offset from `ToneCyan`.
bool isTone(Figure figure) { return figure >= Figure::ToneCyan && figure <= Figure::ToneBlack; }

bool isPartOf(Figure figure, Figure whole)
{
    return model::isPart(figure) && model::figureName(figure).whole == whole;
}

QChar fieldSeparator(platform::Separators separators)
{
    // With a decimal comma, fields are split by semicolons so that "1,5" stays one field, for
    // example "1,5;2,0".
    return separators.decimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QString jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString jsonTextOrNull(const QString& text)
{
    // An empty text is written as JSON null, not as an empty string.
    return text.isEmpty() ? QStringLiteral("null") : jsonString(text);
}

QString jsonValue(const FigureValue& value)
{
    const QString text = model::figureText(value, JsonSeparators);
    // An RGB figure's text is written as a quoted string. A non-finite number becomes null because
    // JSON has no NaN or infinity.
    if (value.form == model::NumberForm::Rgb)
        return jsonString(text);
    if (!std::isfinite(value.number))
        return QStringLiteral("null");
    return text;
}

// A figure as people read it: a yes or no in words, and what a colour out of
// gamut means for its swatch.
QString shownText(const FigureValue& value, platform::Separators separators)
{
    if (value.form != model::NumberForm::Truth)
        return model::figureText(value, separators);
    // A truth figure keeps its yes or no as a number, and any non-zero value means yes.
    if (value.number != 0)
        return QStringLiteral("yes");
    return value.figure == Figure::InGamut ? QStringLiteral("no, the swatch is clipped")
                                           : QStringLiteral("no");
}

// The figures as JSON members in their order, the parts of a figure that is
// several as one object under that figure's key.
void jsonMembers(QStringList& members, const model::Figures& figures)
{
    // The loop advances `value` itself: by one for a plain figure, and past the whole run of parts
    // otherwise.
    for (const FigureValue* value = figures.begin(); value != figures.end();) {
        const model::FigureName& name = model::figureName(value->figure);
        if (!name.part) {
            members << QStringLiteral("\"%1\": %2").arg(key(value->figure), jsonValue(*value));
            ++value;
            continue;
        }
        QStringList parts;
        // Consecutive parts of one whole become one object under the whole's key, such as {"L": …,
        // "a": …, "b": …}. The run stops at the first figure of another whole.
        for (; value != figures.end() && isPartOf(value->figure, name.whole); ++value)
            parts << QStringLiteral("\"%1\": %2")
                         .arg(QLatin1String(model::figureName(value->figure).part), jsonValue(*value));
        members << QStringLiteral("\"%1\": {%2}").arg(key(name.whole), parts.join(QLatin1String(", ")));
    }
}

// A caption, a figure right-aligned under the others, and the figure's unit.
void textLine(OutputSink& sink, const QString& caption, const QString& value, const QString& figureUnit = {})
{
    // `leftJustified` does not truncate, so a caption longer than 39 characters pushes that line's
    // figure to the right instead of being cut short.
    const QString shown = platform::quotableText(value);
    // A caption as long as its column keeps a blank before the figure.
    sink << caption.leftJustified(CaptionWidth - 1) << QLatin1Char(' ') << shown.rightJustified(FigureWidth);
    if (!figureUnit.isEmpty())
        sink << QLatin1Char(' ') << figureUnit;
    sink << QLatin1Char('\n');
}

// The parts of a figure that is several, from `value` on: "L 63.12  a 0.70
// b -7.86".  Returns the first figure after them.
const FigureValue* partsInLine(QString& line, const FigureValue* value, const FigureValue* end,
                               platform::Separators separators)
{
    // `value` must point at a part. The returned pointer lets the caller continue from the first
    // figure after the run.
    const Figure whole = model::figureName(value->figure).whole;
    for (; value != end && isPartOf(value->figure, whole); ++value) {
        if (!line.isEmpty())
            line += QLatin1String("  ");
        line += QLatin1String(model::figureName(value->figure).part) + QLatin1Char(' ')
                + shownText(*value, separators);
    }
    return value;
}

// The figures as captioned lines.  The parts of a figure that is several
// share its line, or, where they carry a unit (the paper under each ink
// combination), are listed under its caption, one to a line.
void textLines(OutputSink& sink, const model::Figures& figures, platform::Separators separators)
{
    for (const FigureValue* value = figures.begin(); value != figures.end();) {
        const model::FigureName& name = model::figureName(value->figure);
        if (!name.part) {
            textLine(sink, label(value->figure), shownText(*value, separators), unit(value->figure));
            ++value;
        } else if (*name.unit == '\0') {
            // Parts without a unit are joined onto the whole's single captioned line.
            QString line;
            value = partsInLine(line, value, figures.end(), separators);
            textLine(sink, label(name.whole), line);
        } else {
            // Parts with a unit go under the whole's caption, each on an indented line of its own.
            sink << label(name.whole) << QLatin1String(":\n");
            for (; value != figures.end() && isPartOf(value->figure, name.whole); ++value)
                textLine(sink,
                         QStringLiteral("  %1").arg(QLatin1String(model::figureName(value->figure).part)),
                         shownText(*value, separators), unit(value->figure));
        }
    }
}

void csvRecord(OutputSink& sink, const QStringList& fields, QChar separator)
{
    QString record;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += separator;
        platform::appendCsvField(record, fields[i], separator);
    }
    sink << record << QLatin1Char('\n');
    // Every record counts as a row for the sink, the header included.
    sink.endRow();
}

// The CSV columns of the figures, in their order.
QStringList csvNames(const model::Figures& layout)
{
    QStringList names;
    for (const FigureValue& value : layout)
        names << key(value.figure);
    return names;
}

// One field for each figure of `layout`: the row's figure, else the input
// given for it (the inks' values of a row that failed), else empty.
QStringList csvValues(const model::Figures& layout, const model::Figures& row,
                      platform::Separators separators, const QStringList& inputs = {})
{
    QStringList values;
    for (const FigureValue& column : layout) {
        // A row that failed has no tone figures, so its tone columns show the inputs as typed.
        // `value()` gives an empty string past the end of `inputs`, as for pair rows, which pass
        // none.
        if (const FigureValue* value = row.find(column.figure))
            values << model::figureText(*value, separators);
        else if (isTone(column.figure))
            values << inputs.value(int(column.figure) - int(Figure::ToneCyan));
        else
            values << QString();
    }
    return values;
}

// The figures but the inks' values, which a row that failed shows as given.
model::Figures withoutTones(const model::Figures& figures)
{
    model::Figures rest;
    for (const FigureValue& value : figures) {
        // Copies the other figures one by one, keeping their order.
        if (!isTone(value.figure))
            rest.add(value.figure, value.number, value.form);
    }
    return rest;
}

// The row's figures, or, where it has none, the inks' values as given.
void jsonTonesOrInputs(QStringList& members, const model::Figures& row, const QStringList& inputs)
{
    // Always writes all four tone keys. Where the row has no figure for a tone, the given text is
    // written as a JSON string.
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        const Figure tone = Figure(int(Figure::ToneCyan) + ink);
        const FigureValue* value = row.find(tone);
        members << QStringLiteral("\"%1\": %2")
                       .arg(key(tone), value ? jsonValue(*value) : jsonString(inputs.value(ink)));
    }
}

} // namespace

void writeConditions(OutputSink& sink, OutputFormat format, const std::vector<ConditionEntry>& entries)
{
    if (format == OutputFormat::Json) {
        sink << QLatin1String("[");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConditionEntry& e = entries[i];
            // "patches" is null when the entry has an error, and "error" is null when it has none.
            // Entries after the first are preceded by a comma and a new line.
            sink << (i ? QLatin1String(",\n ") : QLatin1String("\n "))
                 << QStringLiteral("{\"condition\": %1, \"descriptor\": %2, \"patches\": %3, \"file\": %4, "
                                   "\"error\": %5}")
                        .arg(jsonString(e.name), jsonString(e.descriptor),
                             e.error.isEmpty() ? QString::number(e.patches) : QStringLiteral("null"),
                             jsonString(e.file),
                             e.error.isEmpty() ? QStringLiteral("null") : jsonString(e.error));
        }
        sink << QLatin1String("\n]\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        // The condition list always uses a comma as its separator; its one number, the patch
        // count, is an integer.
        const QChar separator = QLatin1Char(',');
        csvRecord(sink,
                  {key(Figure::Condition), QStringLiteral("descriptor"), QStringLiteral("patches"),
                   QStringLiteral("file"), QStringLiteral("error")},
                  separator);
        for (const ConditionEntry& e : entries)
            csvRecord(sink,
                      {e.name, e.descriptor, e.error.isEmpty() ? QString::number(e.patches) : QString(),
                       e.file, e.error},
                      separator);
        return;
    }
    // Names are padded to the longest name plus two, so the descriptors start in one column; an
    // empty list writes nothing.
    int width = 0;
    for (const ConditionEntry& e : entries)
        width = std::max(width, int(e.name.size()));
    for (const ConditionEntry& e : entries) {
        sink << e.name.leftJustified(width + 2);
        if (e.error.isEmpty())
            sink << platform::quotableText(e.descriptor) << QStringLiteral(" (%1 patches)").arg(e.patches);
        else
            sink << QLatin1String("unusable: ") << platform::quotableText(e.error);
        sink << QLatin1Char('\n');
        sink.endRow();
    }
}

void writeSwatch(OutputSink& sink, OutputFormat format, platform::Separators separators,
                 const SwatchOutput& output)
{
    // A swatch that could not be computed gives no figures. The writers below then show the inputs
    // in place of the tones.
    const model::Figures figures = output.swatch ? colour::swatchFigures(*output.swatch) : model::Figures();
    if (format == OutputFormat::Json) {
        QStringList members{
            QStringLiteral("\"%1\": %2").arg(key(Figure::Condition), jsonString(output.condition))};
        jsonTonesOrInputs(members, figures, output.inputs);
        jsonMembers(members, withoutTones(figures));
        members << QStringLiteral("\"note\": %1").arg(jsonTextOrNull(output.note));
        members << QStringLiteral("\"error\": %1").arg(jsonTextOrNull(output.error));
        sink << QLatin1String("{\n  ") << members.join(QLatin1String(",\n  ")) << QLatin1String("\n}\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        const QChar separator = fieldSeparator(separators);
        // The header comes from a default `Swatch`, so the columns are the same whether or not
        // this swatch was computed.
        const model::Figures layout = colour::swatchFigures(colour::Swatch{});
        QStringList names = QStringList{key(Figure::Condition)} + csvNames(layout);
        QStringList values =
            QStringList{output.condition} + csvValues(layout, figures, separators, output.inputs);
        names << QStringLiteral("note") << QStringLiteral("error");
        values << output.note << output.error;
        csvRecord(sink, names, separator);
        csvRecord(sink, values, separator);
        return;
    }
    textLine(sink, label(Figure::Condition), output.condition);
    if (output.swatch) {
        textLines(sink, figures, separators);
    } else {
        // Without a swatch, the text form shows the four inputs as typed under the tone captions.
        for (int ink = 0; ink < colour::InkCount; ++ink) {
            const Figure tone = Figure(int(Figure::ToneCyan) + ink);
            textLine(sink, label(tone), output.inputs.value(ink), unit(tone));
        }
    }
    if (!output.note.isEmpty())
        sink << QLatin1String("Note: ") << platform::quotableText(output.note) << QLatin1Char('\n');
    if (!output.error.isEmpty())
        sink << QLatin1String("Error: ") << platform::quotableText(output.error) << QLatin1Char('\n');
    sink.endRow();
}

namespace {

model::Figures predicted(const PredictedRow& row)
{
    // A row missing either its tones or its CIELAB gives no figures, so its columns come from the
    // inputs or stay empty.
    if (!row.tones || !row.lab)
        return {};
    return colour::predictionFigures(*row.tones, *row.lab, row.de00);
}

// A difference as the ΔE00 figure writes it.
QString difference(double value, platform::Separators separators)
{
    const model::FigureName& name = model::figureName(Figure::De00);
    // Built with the ΔE00 figure's unit and number form, so the summaries read like the per-row
    // figure.
    return model::figureText({Figure::De00, value, name.unit, name.form}, separators);
}

} // namespace

void writePredictions(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PredictedRow>& rows)
{
    // The ΔE00 column appears if any row was measured; rows without a measurement then get an
    // empty field or null there.
    bool measured = false;
    for (const PredictedRow& row : rows)
        measured = measured || row.measured;
    // Every column, in order: the inks' values, CIELAB and, for measured
    // patches, ΔE00.
    const model::Figures layout =
        colour::predictionFigures({}, {}, measured ? std::optional<double>(0) : std::nullopt);

    if (format == OutputFormat::Json) {
        sink << QLatin1String("[");
        bool first = true;
        for (const PredictedRow& row : rows) {
            const model::Figures figures = predicted(row);
            QStringList members{QStringLiteral("\"%1\": %2").arg(QLatin1String(LineKey)).arg(row.line)};
            jsonTonesOrInputs(members, figures, row.inputs);
            for (const FigureValue& column : withoutTones(layout)) {
                const FigureValue* value = figures.find(column.figure);
                members << QStringLiteral("\"%1\": %2")
                               .arg(key(column.figure), value ? jsonValue(*value) : QStringLiteral("null"));
            }
            members << QStringLiteral("\"error\": %1").arg(jsonTextOrNull(row.error));
            sink << (first ? QLatin1String("\n  {") : QLatin1String(",\n  {"))
                 << members.join(QLatin1String(", ")) << QLatin1String("}");
            sink.endRow();
            first = false;
        }
        // An empty list gives "[]". Otherwise the closing bracket goes on a line of its own.
        sink << QLatin1String(first ? "]\n" : "\n]\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        const QChar separator = fieldSeparator(separators);
        csvRecord(sink, csvNames(layout) << QStringLiteral("error"), separator);
        for (const PredictedRow& row : rows)
            csvRecord(sink, csvValues(layout, predicted(row), separators, row.inputs) << row.error,
                      separator);
        return;
    }
    std::vector<double> all;
    std::vector<double> many;
    for (const PredictedRow& row : rows) {
        const model::Figures figures = predicted(row);
        sink << QStringLiteral("Line %1: %2")
                    .arg(row.line)
                    .arg(platform::quotableText(row.inputs.join(QLatin1String(", "))));
        if (const FigureValue* lab = figures.find(Figure::LabL)) {
            QString line;
            partsInLine(line, lab, figures.end(), separators);
            sink << QLatin1String("  ") << line;
        }
        if (const FigureValue* de00 = figures.find(Figure::De00)) {
            sink << QStringLiteral("  ΔE00 %1").arg(shownText(*de00, separators));
            all.push_back(de00->number);
            // Counts the inks above 0. A patch of C 50, M 40, Y 0, K 10 has three, so its
            // difference also joins the second summary.
            int inks = 0;
            for (double tone : *row.tones)
                inks += tone > 0;
            if (inks >= 3)
                many.push_back(de00->number);
        }
        if (!row.error.isEmpty())
            sink << QLatin1String("  Error: ") << platform::quotableText(row.error);
        sink << QLatin1Char('\n');
        sink.endRow();
    }
    // The summaries need measured differences, and `colour::summarise` gives each its count, mean,
    // 95th percentile and maximum.
    if (!measured)
        return;
    const auto summary = [&](const QString& caption, const std::vector<double>& differences) {
        const colour::DifferenceSummary s = colour::summarise(differences);
        sink << QStringLiteral("%1 (%2): mean %3, 95th percentile %4, maximum %5\n")
                    .arg(caption)
                    .arg(s.count)
                    .arg(difference(s.mean, separators), difference(s.p95, separators),
                         difference(s.maximum, separators));
    };
    sink << QLatin1Char('\n');
    summary(QStringLiteral("ΔE00 over all patches"), all);
    // Covers only the patches with three or four inks printed, collected in `many` above.
    summary(QStringLiteral("ΔE00 over the three- and four-ink patches"), many);
    sink.endRow();
}

namespace {

model::Figures pairFigures(const PairColourOutput& output)
{
    return output.shift ? colour::pairFigures(output.tint1, output.tint2, *output.shift) : model::Figures();
}

QString pairJson(const PairColourOutput& output, bool batch)
{
    QStringList members;
    // Batch rows carry their input line number so that each result can be matched to its input.
    if (batch)
        members << QStringLiteral("\"%1\": %2").arg(QLatin1String(LineKey)).arg(output.line);
    members << QStringLiteral("\"%1\": %2").arg(key(Figure::Condition), jsonString(output.condition))
            << QStringLiteral("\"%1\": %2").arg(key(Figure::Ink1), jsonTextOrNull(output.inks.value(0)))
            << QStringLiteral("\"%1\": %2").arg(key(Figure::Ink2), jsonTextOrNull(output.inks.value(1)));
    jsonMembers(members, pairFigures(output));
    members << QStringLiteral("\"error\": %1").arg(jsonTextOrNull(output.error));
    return members.join(QLatin1String(", "));
}

void pairText(OutputSink& sink, const PairColourOutput& output, platform::Separators separators)
{
    textLine(sink, label(Figure::Condition), output.condition);
    textLine(sink, label(Figure::Ink1), output.inks.value(0));
    textLine(sink, label(Figure::Ink2), output.inks.value(1));
    textLines(sink, pairFigures(output), separators);
    if (!output.error.isEmpty())
        sink << QLatin1String("Error: ") << platform::quotableText(output.error) << QLatin1Char('\n');
}

} // namespace

void writePairColours(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PairColourOutput>& rows, bool batch)
{
    if (format == OutputFormat::Json) {
        // A single request writes one object per row, each on its own line, with no enclosing
        // array.
        if (!batch) {
            for (const PairColourOutput& row : rows)
                sink << QLatin1String("{") << pairJson(row, false) << QLatin1String("}\n");
            sink.endRow();
            return;
        }
        sink << QLatin1String("[");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sink << (i ? QLatin1String(",\n  {") : QLatin1String("\n  {")) << pairJson(rows[i], true)
                 << QLatin1String("}");
            sink.endRow();
        }
        sink << QLatin1String(rows.empty() ? "]\n" : "\n]\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        const QChar separator = fieldSeparator(separators);
        // The header comes from zero tints and a default shift, so rows that failed have the same
        // columns.
        const model::Figures layout = colour::pairFigures(0, 0, colour::PairShift{});
        csvRecord(sink,
                  QStringList{key(Figure::Condition), key(Figure::Ink1), key(Figure::Ink2)} + csvNames(layout)
                      << QStringLiteral("error"),
                  separator);
        for (const PairColourOutput& row : rows)
            csvRecord(sink,
                      QStringList{row.condition, row.inks.value(0), row.inks.value(1)}
                              + csvValues(layout, pairFigures(row), separators)
                          << row.error,
                      separator);
        return;
    }
    bool first = true;
    for (const PairColourOutput& row : rows) {
        // In a batch, each row is headed by its line and its inputs, with a blank line between
        // rows; a single request has no heading.
        if (batch)
            sink << (first ? QString() : QStringLiteral("\n"))
                 << QStringLiteral("Line %1: %2\n")
                        .arg(row.line)
                        .arg(platform::quotableText(row.inputs.join(QLatin1String(", "))));
        first = false;
        pairText(sink, row, separators);
        sink.endRow();
    }
}

} // namespace cli
