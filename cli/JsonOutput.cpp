/*
 * Writes rows as JSON through the output sink. The column list is fixed at construction, begin and
 * end bracket a batch's array, and write emits one object per row by asking rowCell for each
 * column's cell and writing it as a string, a number or null. Calls must go begin, then write for
 * each row, then end; m_firstRow decides what comes before each object and how the array closes.
 */
#include "cli/JsonOutput.h"

#include "cli/OutputSink.h"
#include "numbers/NumberText.h"

#include <cmath>

namespace cli {

JsonOutput::JsonOutput(OutputSink& sink, bool batch, bool registration, RowForm form)
    : m_sink(sink)
    , m_batch(batch)
    , m_columns(rowColumns(registration, form))
{
}

void JsonOutput::begin()
{
    // One pair of plates gets a bare object ended by a line break, with no array around it.
    if (m_batch)
        m_sink << QLatin1Char('[');
}

void JsonOutput::string(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    m_sink << QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            m_sink << QLatin1Char('\\') << c;
        } else if (u == '\n') {
            m_sink << QLatin1String("\\n");
        } else if (u < 0x20) {
            m_sink << QLatin1String("\\u00") << QLatin1Char(hex[u >> 4]) << QLatin1Char(hex[u & 0xF]);
        } else {
            m_sink << c;
        }
    }
    m_sink << QLatin1Char('"');
}

namespace {

// The largest number of 15 significant digits a double holds.
constexpr double LargestFifteenDigits = 1.79769313486231e308;

} // namespace

void JsonOutput::number(const model::FigureValue& value)
{
    // A number of JSON has a point and no grouping, and no infinity.
    static constexpr platform::Separators JsonSeparators{QLatin1Char('.'), QChar()};
    // A shape name is text even when it stands as a figure, so it becomes a JSON string.
    if (value.form == model::NumberForm::ShapeName) {
        string(model::figureText(value, JsonSeparators));
    } else if (!std::isfinite(value.number)) {
        // NaN and the infinities have no JSON form, so they are written as null.
        m_sink << QLatin1String("null");
    } else if (std::fabs(value.number) > LargestFifteenDigits) {
        // Rounded to 15 digits it would lie past the largest double, which
        // no JSON reader takes: all 17 digits.
        m_sink << QString::number(value.number, 'g', 17);
    } else {
        char16_t text[platform::NumberTextCapacity];
        // Other numbers are written in the figure's own form into a stack buffer of
        // NumberTextCapacity units; writeFigureNumber returns how many of them it used.
        m_sink << QStringView(text, model::writeFigureNumber(value, JsonSeparators, text));
    }
}

void JsonOutput::write(const OutputRow& row)
{
    // The first object follows "[" on a new line and later ones follow ",\n"; the flag is cleared
    // for single rows too, though only a batch reads it.
    if (m_batch)
        m_sink << QLatin1String(m_firstRow ? "\n" : ",\n");
    m_firstRow = false;
    m_sink << QLatin1Char('{');
    // Only a batch's objects start with the input line key, before the columns.
    if (m_batch)
        m_sink << QLatin1Char('"') << QLatin1String(LineKey) << QLatin1String("\": ")
               << QString::number(row.line) << QLatin1String(", ");
    bool first = true;
    for (const Column& column : m_columns) {
        if (!first)
            m_sink << QLatin1String(", ");
        first = false;
        m_sink << QLatin1Char('"') << column.name << QLatin1String("\": ");
        const Cell cell = rowCell(row, column);
        switch (cell.kind) {
        case Cell::Kind::Text:
            string(*cell.text);
            break;
        case Cell::Kind::Number:
            number(*cell.number);
            break;
        case Cell::Kind::Missing:
            m_sink << QLatin1String("null");
            break;
        }
    }
    m_sink << QLatin1Char('}');
    if (!m_batch)
        m_sink << QLatin1Char('\n');
}

void JsonOutput::end()
{
    // With no rows the output is "[]" and a line break; otherwise the closing bracket goes on a
    // line of its own.
    if (m_batch)
        m_sink << QLatin1String(m_firstRow ? "]\n" : "\n]\n");
}

} // namespace cli
