#include "cli/CsvOutput.h"

#include "cli/OutputSink.h"
#include "numbers/CsvField.h"

namespace cli {

CsvOutput::CsvOutput(OutputSink& sink, QChar separator, bool registration, RowForm form)
    : m_sink(sink)
    , m_separator(separator)
    , m_registration(registration)
    , m_form(form)
{
}

void CsvOutput::begin()
{
    bool first = true;
    for (QLatin1String name : columnNames(m_registration, m_form)) {
        if (!first)
            m_sink << m_separator;
        m_sink << name;
        first = false;
    }
    m_sink << QLatin1Char('\n');
}

void CsvOutput::field(QStringView text)
{
    if (text.contains(QChar::Null)) {
        QString shown = text.toString();
        shown.replace(QChar::Null, QLatin1String("<U+0000>"));
        field(shown);
        return;
    }
    if (platform::csvFieldNeedsQuotes(text, m_separator))
        m_sink << platform::quotedCsvField(text);
    else
        m_sink << text;
}

void CsvOutput::write(const OutputRow& row)
{
    rowCells(row, m_registration, m_cells, m_form);
    bool first = true;
    char digits[16];
    for (const Cell& cell : m_cells) {
        if (!first)
            m_sink << m_separator;
        first = false;
        if (cell.kind == Cell::Kind::Text)
            field(*cell.text);
        else if (cell.kind == Cell::Kind::Integer)
            m_sink << integerText(cell.number, digits);
    }
    m_sink << QLatin1Char('\n');
}

} // namespace cli
