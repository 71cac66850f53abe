// tessellon-calc's CSV row reader on any bytes, cut into pieces of any size,
// then the whole batch path (rows, calculation, CSV output) on the same bytes.
// The records must not depend on how the input is cut, a record never holds
// more than the byte limit, and every record line number lies on the input;
// the batch answers each row once, with an error exactly where it is due.
#include "cli/CsvReader.h"
#include "cli/InputText.h"
#include "fuzz/BatchHarness.h"
#include "fuzz/FuzzInput.h"
#include "numbers/AppError.h"
#include "numbers/NumberText.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::check;

struct Record {
    std::vector<std::string> fields;
    std::int64_t line = 0;
    cli::CsvRow::Problem problem = cli::CsvRow::Problem::None;

    bool operator==(const Record& other) const
    {
        return fields == other.fields && line == other.line && problem == other.problem;
    }
};

constexpr std::size_t MaxRecordBytes = 64; // small, so that long records are met

cli::CsvRowHandler collect(std::vector<Record>& records, std::int64_t lines)
{
    return [&records, lines](const cli::CsvRow& row) {
        std::size_t bytes = 0;
        for (const std::string& field : row.fields)
            bytes += field.size();
        check(bytes <= MaxRecordBytes);
        check(row.problem != cli::CsvRow::Problem::TooLong || row.fields.empty());
        check(row.line >= 1 && row.line <= lines);
        check(records.empty() || row.line > records.back().line);
        records.push_back({row.fields, row.line, row.problem});
    };
}

// A header's field: its first character after blanks is a letter.
bool beginsWithLetter(const QString& field)
{
    qsizetype at = 0;
    while (at < field.size() && field[at] == QLatin1Char(' '))
        ++at;
    if (at == field.size())
        return false;
    const char32_t first = QStringView(field).mid(at).toUcs4().value(0);
    return QChar::isLetter(first);
}

// The batch path on the same bytes, its CSV output read back: one output row
// for each input record that is a row (not an empty line, not the header),
// and an error in it exactly where a field is bad or the calculation failed.
void checkBatch(std::string_view text, char separator)
{
    fuzz::BatchRequest request;
    request.separator = separator;
    const fuzz::BatchResult result = fuzz::runBatch(text, request);
    check(!result.outputFailed && result.summary.writeError == 0 && result.summary.readError == 0);
    check(result.summary.failedRows <= result.summary.rows);

    // What the batch should make of the records: the text as the batch reads
    // it, after a byte-order mark at the start (UTF-8's dropped, UTF-16's
    // converted).
    std::string body;
    cli::InputText input;
    const cli::InputText::Out append = [&body](std::string_view piece) { body.append(piece); };
    input.feed(text, append);
    input.finish(append);
    const platform::Separators separators = separator == ';'
                                                ? platform::Separators{QLatin1Char(','), QLatin1Char('.')}
                                                : platform::Separators{QLatin1Char('.'), QLatin1Char(',')};
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    std::vector<bool> badRows;
    bool first = true;
    cli::readCsv(body, separator, [&](const cli::CsvRow& row) {
        if (row.problem == cli::CsvRow::Problem::None && row.fields.size() == 1 && row.fields[0].empty())
            return;
        QStringList fields;
        for (const std::string& field : row.fields)
            fields << decoder.decode(QByteArrayView(field.data(), qsizetype(field.size())));
        const bool header = first && row.problem == cli::CsvRow::Problem::None
                            && std::all_of(fields.begin(), fields.end(), beginsWithLetter);
        first = false;
        if (header)
            return;
        bool bad = row.problem != cli::CsvRow::Problem::None || fields.size() != 4;
        for (const QString& field : fields) {
            try {
                platform::textToFloat(field, separators);
            } catch (const platform::ConversionError&) {
                bad = true;
            }
        }
        badRows.push_back(bad);
    });
    check(std::int64_t(badRows.size()) == result.summary.rows);

    std::vector<std::vector<std::string>> output;
    cli::readCsv(result.output, separator, [&](const cli::CsvRow& row) {
        check(row.problem == cli::CsvRow::Problem::None);
        output.push_back(row.fields);
    });
    check(output.size() == badRows.size() + 1); // the header first
    std::int64_t failed = 0;
    for (std::size_t i = 0; i < badRows.size(); ++i) {
        const std::vector<std::string>& fields = output[i + 1];
        check(fields.size() == output[0].size());
        const std::string& error = fields.back();
        failed += !error.empty();
        if (badRows[i]) {
            check(!error.empty());
        } else {
            // Only the calculation itself may fail a row of four numbers.
            check(error.find(": not a valid floating point value") == std::string::npos);
            check(error.rfind("expected 4 fields", 0) != 0);
        }
    }
    check(failed == result.summary.failedRows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.take<std::uint8_t>();
    const char separator = (choice & 1) ? ';' : ',';
    const std::size_t pieceSize = 1 + (choice >> 1) % 16;
    const std::string_view text(reinterpret_cast<const char*>(input.rest()), input.restSize());
    // "\r\n" is one line break, as are a lone "\r" and a lone "\n".
    std::int64_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines += text[i] == '\n' ? (i == 0 || text[i - 1] != '\r') : text[i] == '\r';

    std::vector<Record> whole;
    cli::readCsv(text, separator, collect(whole, lines), MaxRecordBytes);

    std::vector<Record> pieces;
    cli::CsvRowReader reader(separator, MaxRecordBytes);
    const cli::CsvRowHandler onRow = collect(pieces, lines);
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        reader.feed(text.substr(at, pieceSize), onRow);
    reader.finish(onRow);
    check(pieces == whole);

    if (text.size() <= 4096)
        checkBatch(text, separator);
    return 0;
}
