/*
 * Splits CSV bytes into records incrementally: feed may be given pieces split at any byte, with
 * the quote state, line count and pending "\r" carried between calls. Each completed record goes
 * to the handler with the line it started on and any problem found. finish flushes a last record
 * that has no line break after it. A record over the byte limit is read to its end but reported as
 * TooLong with no fields.
 */
#include "cli/CsvReader.h"

namespace cli {

CsvRowReader::CsvRowReader(char separator, std::size_t maxRecordBytes)
    : m_separator(separator)
    , m_maxRecordBytes(maxRecordBytes)
{
}

void CsvRowReader::append(char c)
{
    if (!m_tooLong)
        m_fields.back().push_back(c);
}

void CsvRowReader::countByte()
{
    // After the limit, fields are cleared and nothing more is stored until the next record starts,
    // where m_tooLong is reset.
    if (++m_recordBytes > m_maxRecordBytes && !m_tooLong) {
        m_tooLong = true; // keep reading to the record's end, storing nothing
        m_fields.clear();
    }
}

void CsvRowReader::endField()
{
    if (!m_tooLong)
        m_fields.emplace_back();
    m_state = State::FieldStart;
}

void CsvRowReader::endRecord(const CsvRowHandler& onRow, CsvRow::Problem problem)
{
    // TooLong overrides any other problem the record had.
    if (m_tooLong) {
        problem = CsvRow::Problem::TooLong;
        m_fields.clear();
    } else if (problem == CsvRow::Problem::None && m_textAfterQuote) {
        problem = CsvRow::Problem::TextAfterQuote;
    }
    onRow(CsvRow{m_fields, m_recordLine, problem});
    m_recordStarted = false;
    m_state = State::FieldStart;
}

void CsvRowReader::feed(std::string_view piece, const CsvRowHandler& onRow)
{
    for (const char c : piece) {
        if (m_stopped)
            return;
        const bool afterCarriageReturn = m_afterCarriageReturn;
        m_afterCarriageReturn = c == '\r';
        const bool lineBreak = c == '\n' || c == '\r';
        // A "\n" is skipped only when it directly follows a "\r", even across two feed calls.
        if (c == '\n' && afterCarriageReturn) {
            // The second half of "\r\n": its line was counted at the '\r', and
            // outside quotes its record ended there too; inside quotes it is
            // text, and counts towards the record's size like any other byte.
            if (m_recordStarted) {
                countByte();
                append(c);
            }
            continue;
        }
        if (lineBreak)
            ++m_line;

        if (!m_recordStarted) {
            m_recordStarted = true;
            // When the record's first byte is itself a line break, m_line has already moved on, so
            // one is taken off. An empty line therefore reports its own line with one empty field.
            m_recordLine = lineBreak ? m_line - 1 : m_line;
            m_fields.clear();
            m_fields.emplace_back();
            m_recordBytes = 0;
            m_textAfterQuote = false;
            m_tooLong = false;
        }
        countByte();

        switch (m_state) {
        case State::FieldStart:
            if (c == '"') {
                m_state = State::Quoted;
                break;
            }
            // A byte that is not a quote at the start of a field is handled exactly as inside an
            // unquoted field.
            [[fallthrough]];
        case State::Unquoted:
            if (c == m_separator)
                endField();
            else if (lineBreak)
                endRecord(onRow, CsvRow::Problem::None);
            else {
                append(c);
                m_state = State::Unquoted;
            }
            break;
        // Inside quotes, separators and line breaks are kept as text; line breaks still advance
        // m_line.
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else
                append(c);
            break;
        case State::QuoteInQuoted:
            // A doubled quote inside quotes gives one literal quote.
            if (c == '"') {
                append(c);
                m_state = State::Quoted;
            } else if (c == m_separator) {
                endField();
            } else if (lineBreak) {
                endRecord(onRow, CsvRow::Problem::None);
            } else {
                // Text after a closing quote is kept and marked: "ab"c becomes abc with
                // TextAfterQuote.
                m_textAfterQuote = true;
                append(c);
                m_state = State::Unquoted;
            }
            break;
        }
    }
}

void CsvRowReader::finish(const CsvRowHandler& onRow)
{
    if (m_recordStarted && !m_stopped)
        endRecord(onRow,
                  m_state == State::Quoted ? CsvRow::Problem::UnterminatedQuote : CsvRow::Problem::None);
    // This is cleared so that, if bytes are fed again, a leading "\n" is not taken as the second
    // half of an old "\r\n".
    m_afterCarriageReturn = false;
}

void readCsv(std::string_view text, char separator, const CsvRowHandler& onRow, std::size_t maxRecordBytes)
{
    CsvRowReader reader(separator, maxRecordBytes);
    reader.feed(text, onRow);
    reader.finish(onRow);
}

} // namespace cli
