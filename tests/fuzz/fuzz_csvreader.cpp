// tessellon-calc's CSV row reader on any bytes, cut into pieces of any size,
// then the whole batch path (rows, calculation, CSV output) on the same bytes.
// The records must not depend on how the input is cut, a record never holds
// more than the byte limit, and every record line number lies on the input.
#include "cli/Batch.h"
#include "cli/CsvReader.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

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

void runBatch(std::string_view text, char separator)
{
    std::string input(text);
    std::FILE* in =
        input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(input.data(), input.size(), "rb");
    char* output = nullptr;
    size_t outputSize = 0;
    std::FILE* out = open_memstream(&output, &outputSize);
    check(in && out);
    {
        cli::OutputSink sink(out);
        cli::RowSettings settings;
        settings.separators = separator == ';' ? platform::Separators{QLatin1Char(','), QLatin1Char('.')}
                                               : platform::Separators{QLatin1Char('.'), QLatin1Char(',')};
        settings.fieldSeparator = separator;
        cli::WriterSettings writerSettings;
        writerSettings.fieldSeparator = QLatin1Char(separator);
        writerSettings.batch = true;
        const auto writer = cli::makeRowWriter(writerSettings, sink);
        writer->begin();
        const cli::BatchSummary summary = cli::runBatch(in, *writer, settings);
        check(summary.failedRows <= summary.rows && summary.readError == 0);
        writer->end();
    }
    std::fclose(in);
    std::fclose(out);
    std::free(output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.take<std::uint8_t>();
    const char separator = (choice & 1) ? ';' : ',';
    const std::size_t pieceSize = 1 + (choice >> 1) % 16;
    const std::string_view text(reinterpret_cast<const char*>(input.rest()), input.restSize());
    std::int64_t lines = 1;
    for (const char c : text)
        lines += c == '\n' || c == '\r';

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
        runBatch(text, separator);
    return 0;
}
