/*
 * Writes rows as CSV through an OutputSink. begin writes the header from the column list that
 * rowColumns chose at construction, and each write emits one line with one cell per column: text
 * goes through field and figures through number. A number is formatted straight into space
 * reserved in the sink and committed, unless it holds the field separator, in which case it is
 * written quoted instead.
 */
#include "cli/CsvOutput.h"

#include "cli/OutputSink.h"
#include "numbers/CsvField.h"
#include "numbers/NumberText.h"

namespace cli {

CsvOutput::CsvOutput(OutputSink& sink, QChar separator, bool registration, RowForm form,
                     platform::Separators numbers)
    : m_sink(sink)
    , m_separator(separator)
    , m_numbers(numbers)
    , m_columns(rowColumns(registration, form))
{
}

void CsvOutput::begin()
{
    bool first = true;
    for (const Column& column : m_columns) {
        if (!first)
            m_sink << m_separator;
        m_sink << column.name;
        first = false;
    }
    m_sink << QLatin1Char('\n');
}

void CsvOutput::field(QStringView text)
{
    // One look at each character for the usual plain field.
    bool plain = true;
    for (const QChar c : text) {
        // A control character, a quote or the separator sends the field to the slower path below.
        if (c.unicode() < 0x20 || c == QLatin1Char('"') || c == m_separator) {
            plain = false;
            break;
        }
    }
    if (plain) {
        m_sink << text;
        return;
    }
    // Replacing NUL and recursing goes down one level only, because the replaced text has no NUL
    // left.
    if (text.contains(QChar::Null)) {
        QString shown = text.toString();
        shown.replace(QChar::Null, QLatin1String("<U+0000>"));
        field(shown);
        return;
    }
    // Other control characters land here, and quotedCsvField is used only where
    // csvFieldNeedsQuotes calls for it.
    if (platform::csvFieldNeedsQuotes(text, m_separator))
        m_sink << platform::quotedCsvField(text);
    else
        m_sink << text;
}

void CsvOutput::number(const model::FigureValue& value)
{
    if (value.form == model::NumberForm::ShapeName) {
        field(model::figureText(value, m_numbers));
        return;
    }
    // Digits and separators only, written in place: quoted when a separator
    // is the field's.
    char16_t* text = m_sink.space(platform::NumberTextCapacity);
    const int length = model::writeFigureNumber(value, m_numbers, text);
    // Most numbers cannot hold the field separator: a grouped one is at
    // least "1,000.00" long.
    const bool mayHoldSeparator =
        m_numbers.decimal == m_separator || (m_numbers.thousands == m_separator && length >= 8);
    for (int i = 0; mayHoldSeparator && i < length; ++i) {
        if (text[i] == m_separator.unicode()) {
            const QString quoted = platform::quotedCsvField(QStringView(text, length));
            m_sink << quoted;
            return;
        }
    }
    m_sink.commit(length);
}

void CsvOutput::write(const OutputRow& row)
{
    bool first = true;
    for (const Column& column : m_columns) {
        if (!first)
            m_sink << m_separator;
        first = false;
        const Cell cell = rowCell(row, column);
        // Cells of any other kind write nothing, which leaves an empty field between the
        // separators.
        if (cell.kind == Cell::Kind::Text)
            field(*cell.text);
        else if (cell.kind == Cell::Kind::Number)
            number(*cell.number);
    }
    m_sink << QLatin1Char('\n');
}

} // namespace cli
