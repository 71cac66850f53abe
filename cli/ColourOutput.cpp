#include "cli/ColourOutput.h"

#include "cli/OutputSink.h"
#include "cli/RowColumns.h"
#include "colour/Accuracy.h"
#include "colour/Demichel.h"
#include "model/FigureNames.h"
#include "numbers/CsvField.h"
#include "numbers/QuotedText.h"

#include <QStringList>

namespace cli {

namespace {

using model::Figure;

constexpr int CaptionWidth = 40;
constexpr int FigureWidth = 8;

// CIELAB's components by their own names; the Lab figure is written as these.
const char* const LabComponents[3] = {"L", "a", "b"};

const Figure ToneFigures[colour::InkCount] = {Figure::ToneCyan, Figure::ToneMagenta, Figure::ToneYellow,
                                              Figure::ToneBlack};
const Figure LayerFigures[colour::InkCount + 1] = {Figure::Layers0, Figure::Layers1, Figure::Layers2,
                                                   Figure::Layers3, Figure::Layers4};

QString key(Figure figure) { return QString::fromUtf8(model::figureName(figure).key); }
QString label(Figure figure) { return QString::fromUtf8(model::figureName(figure).label); }
QString unit(Figure figure) { return QString::fromUtf8(model::figureName(figure).unit); }

// Two decimals with the chosen decimal separator; JSON passes PointSeparators.
QString fixed(double value, platform::Separators separators)
{
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text.replace(QLatin1Char('.'), separators.decimal);
}

QChar fieldSeparator(platform::Separators separators)
{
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
    return text.isEmpty() ? QStringLiteral("null") : jsonString(text);
}

QString jsonNumber(double value) { return fixed(value, platform::PointSeparators); }

QString jsonLab(const colour::Lab& lab)
{
    return QStringLiteral("{\"L\": %1, \"a\": %2, \"b\": %3}")
        .arg(jsonNumber(lab.L), jsonNumber(lab.a), jsonNumber(lab.b));
}

// A caption, a figure right-aligned under the others, and the figure's unit.
void textLine(OutputSink& sink, const QString& caption, const QString& value, const QString& figureUnit = {})
{
    const QString shown = platform::quotableText(value);
    // A caption as long as its column keeps a blank before the figure.
    sink << caption.leftJustified(CaptionWidth - 1) << QLatin1Char(' ') << shown.rightJustified(FigureWidth);
    if (!figureUnit.isEmpty())
        sink << QLatin1Char(' ') << figureUnit;
    sink << QLatin1Char('\n');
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
    sink.endRow();
}

} // namespace

void writeConditions(OutputSink& sink, OutputFormat format, const std::vector<ConditionEntry>& entries)
{
    if (format == OutputFormat::Json) {
        sink << QLatin1String("[");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConditionEntry& e = entries[i];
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
    const std::optional<colour::Swatch>& swatch = output.swatch;
    if (format == OutputFormat::Json) {
        const platform::Separators point = platform::PointSeparators;
        QStringList members{QStringLiteral("\"condition\": %1").arg(jsonString(output.condition))};
        for (int ink = 0; ink < colour::InkCount; ++ink)
            members << QStringLiteral("\"%1\": %2")
                           .arg(key(ToneFigures[ink]), swatch ? jsonNumber(swatch->values[ink])
                                                              : jsonString(output.inputs.value(ink)));
        if (swatch) {
            members << QStringLiteral("\"lab\": %1").arg(jsonLab(swatch->lab))
                    << QStringLiteral("\"srgb\": %1").arg(jsonString(swatch->display.hex()))
                    << QStringLiteral("\"in_gamut\": %1")
                           .arg(swatch->display.inGamut ? QLatin1String("true") : QLatin1String("false"))
                    << QStringLiteral("\"tac\": %1").arg(fixed(swatch->tac, point))
                    << QStringLiteral("\"tac_printed\": %1").arg(fixed(swatch->tacPrinted, point));
            for (int layers = 0; layers <= colour::InkCount; ++layers)
                members << QStringLiteral("\"%1\": %2")
                               .arg(key(LayerFigures[layers]),
                                    fixed(swatch->layers[std::size_t(layers)], point));
            QStringList areas;
            for (int combination = 0; combination < colour::CombinationCount; ++combination)
                areas << QStringLiteral("\"%1\": %2")
                             .arg(QLatin1String(colour::combinationKey(combination)),
                                  fixed(swatch->areas[std::size_t(combination)] * 100, point));
            members << QStringLiteral("\"areas\": {%1}").arg(areas.join(QLatin1String(", ")));
        }
        members << QStringLiteral("\"note\": %1")
                       .arg(output.note.isEmpty() ? QStringLiteral("null") : jsonString(output.note));
        members << QStringLiteral("\"error\": %1")
                       .arg(output.error.isEmpty() ? QStringLiteral("null") : jsonString(output.error));
        sink << QLatin1String("{\n  ") << members.join(QLatin1String(",\n  ")) << QLatin1String("\n}\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        const QChar separator = fieldSeparator(separators);
        QStringList names{key(Figure::Condition)};
        QStringList values{output.condition};
        for (int ink = 0; ink < colour::InkCount; ++ink) {
            names << key(ToneFigures[ink]);
            values << (swatch ? fixed(swatch->values[ink], separators) : output.inputs.value(ink));
        }
        names << QLatin1String(LabComponents[0]) << QLatin1String(LabComponents[1])
              << QLatin1String(LabComponents[2]) << key(Figure::Srgb) << key(Figure::InGamut)
              << key(Figure::Tac) << key(Figure::TacPrinted);
        if (swatch)
            values << fixed(swatch->lab.L, separators) << fixed(swatch->lab.a, separators)
                   << fixed(swatch->lab.b, separators) << swatch->display.hex()
                   << (swatch->display.inGamut ? QStringLiteral("true") : QStringLiteral("false"))
                   << fixed(swatch->tac, separators) << fixed(swatch->tacPrinted, separators);
        else
            values << QString() << QString() << QString() << QString() << QString() << QString() << QString();
        for (int layers = 0; layers <= colour::InkCount; ++layers) {
            names << key(LayerFigures[layers]);
            values << (swatch ? fixed(swatch->layers[std::size_t(layers)], separators) : QString());
        }
        for (int combination = 0; combination < colour::CombinationCount; ++combination) {
            names << QStringLiteral("area_%1").arg(QLatin1String(colour::combinationKey(combination)));
            values << (swatch ? fixed(swatch->areas[std::size_t(combination)] * 100, separators) : QString());
        }
        names << QStringLiteral("note") << QStringLiteral("error");
        values << output.note << output.error;
        csvRecord(sink, names, separator);
        csvRecord(sink, values, separator);
        return;
    }
    textLine(sink, label(Figure::Condition), output.condition);
    for (int ink = 0; ink < colour::InkCount; ++ink)
        textLine(sink, label(ToneFigures[ink]),
                 swatch ? fixed(swatch->values[ink], separators) : output.inputs.value(ink),
                 unit(ToneFigures[ink]));
    if (swatch) {
        textLine(sink, label(Figure::Lab),
                 QStringLiteral("L %1  a %2  b %3")
                     .arg(fixed(swatch->lab.L, separators), fixed(swatch->lab.a, separators),
                          fixed(swatch->lab.b, separators)));
        textLine(sink, label(Figure::Srgb), swatch->display.hex());
        textLine(sink, label(Figure::InGamut),
                 swatch->display.inGamut ? QStringLiteral("yes")
                                         : QStringLiteral("no, the swatch is clipped"));
        textLine(sink, label(Figure::Tac), fixed(swatch->tac, separators), unit(Figure::Tac));
        textLine(sink, label(Figure::TacPrinted), fixed(swatch->tacPrinted, separators),
                 unit(Figure::TacPrinted));
        for (int layers = 0; layers <= colour::InkCount; ++layers)
            textLine(sink, label(LayerFigures[layers]),
                     fixed(swatch->layers[std::size_t(layers)], separators), unit(LayerFigures[layers]));
        sink << label(Figure::Areas) << QLatin1String(":\n");
        for (int combination = 0; combination < colour::CombinationCount; ++combination)
            textLine(sink, QStringLiteral("  %1").arg(QLatin1String(colour::combinationKey(combination))),
                     fixed(swatch->areas[std::size_t(combination)] * 100, separators), unit(Figure::Areas));
    }
    if (!output.note.isEmpty())
        sink << QLatin1String("Note: ") << platform::quotableText(output.note) << QLatin1Char('\n');
    if (!output.error.isEmpty())
        sink << QLatin1String("Error: ") << platform::quotableText(output.error) << QLatin1Char('\n');
    sink.endRow();
}

void writePredictions(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PredictedRow>& rows)
{
    bool measured = false;
    for (const PredictedRow& row : rows)
        measured = measured || row.measured;
    const QStringList toneKeys{key(Figure::ToneCyan), key(Figure::ToneMagenta), key(Figure::ToneYellow),
                               key(Figure::ToneBlack)};

    if (format == OutputFormat::Json) {
        sink << QLatin1String("[");
        bool first = true;
        for (const PredictedRow& row : rows) {
            QStringList members{QStringLiteral("\"%1\": %2").arg(QLatin1String(LineKey)).arg(row.line)};
            for (int ink = 0; ink < colour::InkCount; ++ink)
                members << QStringLiteral("\"%1\": %2")
                               .arg(toneKeys[ink], row.tones ? jsonNumber((*row.tones)[ink])
                                                             : jsonString(row.inputs.value(ink)));
            const auto number = [](const std::optional<double>& value) {
                return value ? jsonNumber(*value) : QStringLiteral("null");
            };
            members
                << QStringLiteral("\"L\": %1").arg(number(row.lab ? std::optional(row.lab->L) : std::nullopt))
                << QStringLiteral("\"a\": %1").arg(number(row.lab ? std::optional(row.lab->a) : std::nullopt))
                << QStringLiteral("\"b\": %1")
                       .arg(number(row.lab ? std::optional(row.lab->b) : std::nullopt));
            if (measured)
                members << QStringLiteral("\"%1\": %2").arg(key(Figure::De00), number(row.de00));
            members << QStringLiteral("\"error\": %1")
                           .arg(row.error.isEmpty() ? QStringLiteral("null") : jsonString(row.error));
            sink << (first ? QLatin1String("\n  {") : QLatin1String(",\n  {"))
                 << members.join(QLatin1String(", ")) << QLatin1String("}");
            sink.endRow();
            first = false;
        }
        sink << QLatin1String(first ? "]\n" : "\n]\n");
        sink.endRow();
        return;
    }
    if (format == OutputFormat::Csv) {
        const QChar separator = fieldSeparator(separators);
        QStringList names = toneKeys;
        names << QLatin1String(LabComponents[0]) << QLatin1String(LabComponents[1])
              << QLatin1String(LabComponents[2]);
        if (measured)
            names << key(Figure::De00);
        names << QStringLiteral("error");
        csvRecord(sink, names, separator);
        for (const PredictedRow& row : rows) {
            QStringList values;
            for (int ink = 0; ink < colour::InkCount; ++ink)
                values << (row.tones ? fixed((*row.tones)[ink], separators) : row.inputs.value(ink));
            values << (row.lab ? fixed(row.lab->L, separators) : QString())
                   << (row.lab ? fixed(row.lab->a, separators) : QString())
                   << (row.lab ? fixed(row.lab->b, separators) : QString());
            if (measured)
                values << (row.de00 ? fixed(*row.de00, separators) : QString());
            values << row.error;
            csvRecord(sink, values, separator);
        }
        return;
    }
    std::vector<double> all;
    std::vector<double> many;
    for (const PredictedRow& row : rows) {
        sink << QStringLiteral("Line %1: %2")
                    .arg(row.line)
                    .arg(platform::quotableText(row.inputs.join(QLatin1String(", "))));
        if (row.lab)
            sink << QStringLiteral("  L %1  a %2  b %3")
                        .arg(fixed(row.lab->L, separators), fixed(row.lab->a, separators),
                             fixed(row.lab->b, separators));
        if (row.de00) {
            sink << QStringLiteral("  ΔE00 %1").arg(fixed(*row.de00, separators));
            all.push_back(*row.de00);
            int inks = 0;
            for (double tone : *row.tones)
                inks += tone > 0;
            if (inks >= 3)
                many.push_back(*row.de00);
        }
        if (!row.error.isEmpty())
            sink << QLatin1String("  Error: ") << platform::quotableText(row.error);
        sink << QLatin1Char('\n');
        sink.endRow();
    }
    if (!measured)
        return;
    const auto summary = [&](const QString& caption, const std::vector<double>& differences) {
        const colour::DifferenceSummary s = colour::summarise(differences);
        sink << QStringLiteral("%1 (%2): mean %3, 95th percentile %4, maximum %5\n")
                    .arg(caption)
                    .arg(s.count)
                    .arg(fixed(s.mean, separators), fixed(s.p95, separators), fixed(s.maximum, separators));
    };
    sink << QLatin1Char('\n');
    summary(QStringLiteral("ΔE00 over all patches"), all);
    summary(QStringLiteral("ΔE00 over the three- and four-ink patches"), many);
    sink.endRow();
}

namespace {

struct LabFigure {
    Figure figure;
    colour::Lab lab;
};

struct NumberFigure {
    Figure figure;
    double value;
};

std::vector<LabFigure> pairLabs(const colour::PairShift& shift)
{
    return {{Figure::LabRegister, shift.atRegister},
            {Figure::LabBeside, shift.beside},
            {Figure::LabRotated, shift.rotated}};
}

std::vector<NumberFigure> pairDifferences(const colour::PairShift& shift)
{
    return {{Figure::De00RandomMean, shift.randomMean},
            {Figure::De00RandomP95, shift.randomP95},
            {Figure::De00GaussianMean, shift.gaussianMean},
            {Figure::De00GaussianP95, shift.gaussianP95},
            {Figure::De00Max, shift.maximum},
            {Figure::De00Rotated, shift.rotatedFromRegister}};
}

QString pairJson(const PairColourOutput& output, bool batch)
{
    const platform::Separators point = platform::PointSeparators;
    QStringList members;
    if (batch)
        members << QStringLiteral("\"%1\": %2").arg(QLatin1String(LineKey)).arg(output.line);
    members << QStringLiteral("\"condition\": %1").arg(jsonString(output.condition))
            << QStringLiteral("\"ink1\": %1").arg(jsonTextOrNull(output.inks.value(0)))
            << QStringLiteral("\"ink2\": %1").arg(jsonTextOrNull(output.inks.value(1)));
    if (const std::optional<colour::PairShift>& shift = output.shift) {
        members << QStringLiteral("\"tint1\": %1").arg(fixed(output.tint1, point))
                << QStringLiteral("\"tint2\": %1").arg(fixed(output.tint2, point));
        for (const LabFigure& lab : pairLabs(*shift))
            members << QStringLiteral("\"%1\": %2").arg(key(lab.figure), jsonLab(lab.lab));
        members << QStringLiteral("\"srgb_register\": %1").arg(jsonString(shift->registerDisplay.hex()))
                << QStringLiteral("\"srgb_beside\": %1").arg(jsonString(shift->besideDisplay.hex()));
        for (const NumberFigure& difference : pairDifferences(*shift))
            members
                << QStringLiteral("\"%1\": %2").arg(key(difference.figure), fixed(difference.value, point));
    }
    members << QStringLiteral("\"error\": %1")
                   .arg(output.error.isEmpty() ? QStringLiteral("null") : jsonString(output.error));
    return members.join(QLatin1String(", "));
}

QStringList pairCsvNames()
{
    QStringList names{key(Figure::Condition), key(Figure::Ink1), key(Figure::Ink2), key(Figure::Tint1),
                      key(Figure::Tint2)};
    for (Figure figure : {Figure::LabRegister, Figure::LabBeside, Figure::LabRotated}) {
        for (const char* component : LabComponents)
            names << key(figure) + QLatin1Char('_') + QLatin1String(component);
    }
    names << key(Figure::SrgbRegister) << key(Figure::SrgbBeside);
    for (Figure figure : {Figure::De00RandomMean, Figure::De00RandomP95, Figure::De00GaussianMean,
                          Figure::De00GaussianP95, Figure::De00Max, Figure::De00Rotated})
        names << key(figure);
    return names << QStringLiteral("error");
}

QStringList pairCsvValues(const PairColourOutput& output, platform::Separators separators, qsizetype columns)
{
    QStringList values{output.condition, output.inks.value(0), output.inks.value(1)};
    if (const std::optional<colour::PairShift>& shift = output.shift) {
        values << fixed(output.tint1, separators) << fixed(output.tint2, separators);
        for (const LabFigure& lab : pairLabs(*shift))
            values << fixed(lab.lab.L, separators) << fixed(lab.lab.a, separators)
                   << fixed(lab.lab.b, separators);
        values << shift->registerDisplay.hex() << shift->besideDisplay.hex();
        for (const NumberFigure& difference : pairDifferences(*shift))
            values << fixed(difference.value, separators);
    }
    while (values.size() < columns - 1)
        values << QString();
    return values << output.error;
}

void pairText(OutputSink& sink, const PairColourOutput& output, platform::Separators separators)
{
    textLine(sink, label(Figure::Condition), output.condition);
    textLine(sink, label(Figure::Ink1), output.inks.value(0));
    textLine(sink, label(Figure::Ink2), output.inks.value(1));
    if (const std::optional<colour::PairShift>& shift = output.shift) {
        textLine(sink, label(Figure::Tint1), fixed(output.tint1, separators), unit(Figure::Tint1));
        textLine(sink, label(Figure::Tint2), fixed(output.tint2, separators), unit(Figure::Tint2));
        for (const LabFigure& lab : pairLabs(*shift))
            textLine(sink, label(lab.figure),
                     QStringLiteral("L %1  a %2  b %3")
                         .arg(fixed(lab.lab.L, separators), fixed(lab.lab.a, separators),
                              fixed(lab.lab.b, separators)));
        textLine(sink, label(Figure::SrgbRegister), shift->registerDisplay.hex());
        textLine(sink, label(Figure::SrgbBeside), shift->besideDisplay.hex());
        for (const NumberFigure& difference : pairDifferences(*shift))
            textLine(sink, label(difference.figure), fixed(difference.value, separators));
    }
    if (!output.error.isEmpty())
        sink << QLatin1String("Error: ") << platform::quotableText(output.error) << QLatin1Char('\n');
}

} // namespace

void writePairColours(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PairColourOutput>& rows, bool batch)
{
    if (format == OutputFormat::Json) {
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
        const QStringList names = pairCsvNames();
        csvRecord(sink, names, separator);
        for (const PairColourOutput& row : rows)
            csvRecord(sink, pairCsvValues(row, separators, names.size()), separator);
        return;
    }
    bool first = true;
    for (const PairColourOutput& row : rows) {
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
