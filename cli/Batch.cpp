#include "cli/Batch.h"

#include "cli/CsvReader.h"
#include "cli/RowWriter.h"
#include "numbers/AppError.h"
#include "numbers/NumberText.h"

#include <cerrno>

namespace cli {

namespace {

QString problemMessage(const CsvRow& row)
{
    switch (row.problem) {
    case CsvRow::Problem::TextAfterQuote:
        return QStringLiteral("text after the closing quote of a field");
    case CsvRow::Problem::UnterminatedQuote:
        return QStringLiteral("a quoted field is not closed before the end of the input");
    case CsvRow::Problem::TooLong:
        return QStringLiteral("row longer than %1 bytes").arg(CsvRowReader::DefaultMaxRecordBytes);
    case CsvRow::Problem::None:
        break;
    }
    if (row.fields.size() != 4)
        return QStringLiteral("expected 4 fields (density1,dotgain1,density2,dotgain2), found %1")
            .arg(row.fields.size());
    return {};
}

// Reuses the string's storage for the usual all-ASCII field.
void assignField(QString& target, const std::string& field)
{
    for (const char c : field) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            target = QString::fromUtf8(field.data(), qsizetype(field.size()));
            return;
        }
    }
    target.resize(qsizetype(field.size()));
    QChar* out = target.data();
    for (const char c : field)
        *out++ = QLatin1Char(c);
}

bool isNumber(const QString& text, platform::Separators separators)
{
    try {
        platform::textToFloat(text, separators);
        return true;
    } catch (const platform::ConversionError&) {
        return false;
    }
}

} // namespace

BatchSummary runBatch(std::FILE* input, RowWriter& writer, const RowSettings& settings)
{
    BatchSummary summary;
    bool firstRecord = true;
    OutputRow output;
    const CsvRowHandler onRow = [&](const CsvRow& row) {
        if (row.problem == CsvRow::Problem::None && row.fields.size() == 1 && row.fields.front().empty())
            return; // an empty line
        output.line = row.line;
        const qsizetype count = qsizetype(qMin<size_t>(row.fields.size(), 4));
        output.inputs.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            assignField(output.inputs[i], row.fields[size_t(i)]);
        if (firstRecord && row.problem == CsvRow::Problem::None) {
            firstRecord = false;
            bool anyNumber = false;
            for (const QString& field : output.inputs)
                anyNumber = anyNumber || isNumber(field, settings.separators);
            if (!anyNumber)
                return; // the header
        }
        firstRecord = false;

        ++summary.rows;
        if (const QString problem = problemMessage(row); !problem.isEmpty()) {
            output.outcome = RowOutcome();
            output.outcome.error = problem;
        } else {
            output.outcome = calculateRow(output.inputs[0], output.inputs[1], output.inputs[2],
                                          output.inputs[3], settings.separators, settings.registration);
        }
        if (output.outcome.failed())
            ++summary.failedRows;
        writer.write(output);
    };

    CsvRowReader reader(settings.fieldSeparator);
    char buffer[64 * 1024];
    for (;;) {
        const size_t read = std::fread(buffer, 1, sizeof buffer, input);
        if (read > 0)
            reader.feed(std::string_view(buffer, read), onRow);
        if (read < sizeof buffer) {
            if (std::ferror(input))
                summary.readError = errno != 0 ? errno : EIO;
            break;
        }
    }
    reader.finish(onRow);
    return summary;
}

} // namespace cli
