#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One record of the input as the reader found it.
struct CsvRow {
    enum class Problem {
        None,
        // A quoted field ended and something other than a separator or the
        // line break followed it ("a"b); the field keeps what came after.
        TextAfterQuote,
        // The input ended inside a quoted field.
        UnterminatedQuote,
        // The record ran over the reader's byte limit; its fields are dropped.
        TooLong,
    };

    const std::vector<std::string>& fields;
    std::int64_t line = 0; // where the record starts, counting from 1
    Problem problem = Problem::None;
};

using CsvRowHandler = std::function<void(const CsvRow&)>;

// Splits comma-separated (or semicolon-separated) text into records, as it
// arrives, in pieces of any size.  Fields may be quoted with '"', a doubled
// '"' inside standing for one; a quoted field may hold separators and line
// breaks.  A record ends at "\n", "\r\n" or a lone "\r"; a final record needs
// no line break.  An empty line is a record with one empty field.
//
// It does no input or output and keeps only the record being read, never
// more than maxRecordBytes of it, so memory does not grow with the input.
// The records, and the split into them, do not depend on how the input is cut
// into pieces.
class CsvRowReader {
public:
    static constexpr std::size_t DefaultMaxRecordBytes = 64 * 1024;

    explicit CsvRowReader(char separator, std::size_t maxRecordBytes = DefaultMaxRecordBytes);

    // Reads the next piece of the input, calling onRow for each record it completes.
    void feed(std::string_view piece, const CsvRowHandler& onRow);
    // The end of the input: completes a record that has no line break.
    void finish(const CsvRowHandler& onRow);
    // Called from onRow: no further record is read, from this piece or any
    // later one, and finish() completes nothing.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    void endField();
    void endRecord(const CsvRowHandler& onRow, CsvRow::Problem problem);
    void append(char c);
    void countByte();

    char m_separator;
    std::size_t m_maxRecordBytes;
    State m_state = State::FieldStart;
    std::vector<std::string> m_fields; // the current record; its capacity is reused
    std::size_t m_recordBytes = 0;
    bool m_recordStarted = false;
    bool m_textAfterQuote = false;
    bool m_tooLong = false;
    bool m_afterCarriageReturn = false;
    bool m_stopped = false;
    std::int64_t m_line = 1;       // the line the next character is on
    std::int64_t m_recordLine = 1; // the line the current record started on
};

// The input as records, all at once; for tests and the fuzz target.
void readCsv(std::string_view text, char separator, const CsvRowHandler& onRow,
             std::size_t maxRecordBytes = CsvRowReader::DefaultMaxRecordBytes);

} // namespace cli
