#include "cli/Batch.h"

#include "cli/CsvReader.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"

#include <QStringDecoder>

#include <cerrno>

#include <unistd.h>

namespace cli {

namespace {

QString problemMessage(const CsvRow& row, char fieldSeparator)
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
    if (row.fields.size() == 4)
        return {};
    const QString expected = QStringLiteral("expected 4 fields (density1,dotgain1,density2,dotgain2)");
    // One field holding the other separator is most likely a whole row written
    // with the other convention: say which way round it should be read.
    const char other = fieldSeparator == ',' ? ';' : ',';
    if (row.fields.size() == 1 && row.fields.front().find(other) != std::string::npos) {
        const QString advice = other == ';' ? QStringLiteral("use --locale or ','")
                                            : QStringLiteral("leave out --locale or use ';'");
        return QStringLiteral("%1, found 1 field; the fields seem to be separated by '%2': %3")
            .arg(expected, QString(QLatin1Char(other)), advice);
    }
    return QStringLiteral("%1, found %2").arg(expected).arg(row.fields.size());
}

bool beginsWithLetter(const QString& field)
{
    qsizetype at = 0;
    while (at < field.size() && field.at(at) == QLatin1Char(' '))
        ++at;
    if (at == field.size())
        return false;
    const QChar first = field.at(at);
    if (first.isHighSurrogate() && at + 1 < field.size() && field.at(at + 1).isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(first, field.at(at + 1)));
    return first.isLetter();
}

// Fields are UTF-8.  A U+FEFF inside a field is a character of it like any
// other (the number text then rejects it), so the decoder must not take one at
// the field's start for a byte-order mark.
class FieldDecoder {
public:
    // Names the columns rather than giving values: every field begins with a
    // letter (blanks before it aside).
    bool isHeader(const std::vector<std::string>& fields)
    {
        for (const std::string& field : fields) {
            assign(m_scratch, field);
            if (!beginsWithLetter(m_scratch))
                return false;
        }
        return true;
    }

    // Reuses the string's storage for the usual all-ASCII field.
    void assign(QString& target, const std::string& field)
    {
        for (const char c : field) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                target = m_decoder.decode(QByteArrayView(field.data(), qsizetype(field.size())));
                return;
            }
        }
        target.resize(qsizetype(field.size()));
        QChar* out = target.data();
        for (const char c : field)
            *out++ = QLatin1Char(c);
    }

private:
    QString m_scratch;
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

// Drops a UTF-8 byte-order mark at the very start of the input, however the
// input is cut; anywhere else the same bytes are text.
class LeadingMarkFilter {
public:
    template <typename Out>
    void feed(std::string_view piece, const Out& out)
    {
        if (!m_decided) {
            while (m_matched < Mark.size() && !piece.empty() && piece.front() == Mark[m_matched]) {
                ++m_matched;
                piece.remove_prefix(1);
            }
            if (m_matched == Mark.size()) {
                m_decided = true;
            } else if (!piece.empty()) {
                m_decided = true;
                out(Mark.substr(0, m_matched)); // the start of a mark, then something else
            } else {
                return; // all of it so far could be the mark
            }
        }
        if (!piece.empty())
            out(piece);
    }

    template <typename Out>
    void finish(const Out& out)
    {
        if (!m_decided && m_matched > 0)
            out(Mark.substr(0, m_matched));
        m_decided = true;
    }

private:
    static constexpr std::string_view Mark{"\xEF\xBB\xBF"};
    std::size_t m_matched = 0;
    bool m_decided = false;
};

} // namespace

int exitStatus(const BatchSummary& summary)
{
    if (summary.readError != 0 || summary.writeError != 0)
        return 2;
    return summary.failedRows > 0 ? 1 : 0;
}

InputRead readDescriptor(int fd)
{
    return [fd](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t count = ::read(fd, buffer, capacity);
            if (count >= 0 || errno != EINTR)
                return count;
        }
    };
}

BatchSummary runBatch(const InputRead& read, RowWriter& writer, OutputSink& sink, const RowSettings& settings,
                      const ProgressCallback& progress)
{
    BatchSummary summary;
    // A header goes out now: a reader on the other end may wait for it, and a
    // stream that fails already fails before any input is read.
    if (!sink.endRow()) {
        summary.writeError = sink.error();
        return summary;
    }

    CsvRowReader reader(settings.fieldSeparator);
    FieldDecoder decoder;
    bool firstRecord = true;
    OutputRow output;
    const CsvRowHandler onRow = [&](const CsvRow& row) {
        if (row.problem == CsvRow::Problem::None && row.fields.size() == 1 && row.fields.front().empty())
            return; // an empty line
        output.line = row.line;
        const qsizetype count = qsizetype(qMin<size_t>(row.fields.size(), 4));
        output.inputs.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            decoder.assign(output.inputs[i], row.fields[size_t(i)]);
        const bool header =
            firstRecord && row.problem == CsvRow::Problem::None && decoder.isHeader(row.fields);
        firstRecord = false;
        if (header)
            return;

        ++summary.rows;
        if (const QString problem = problemMessage(row, settings.fieldSeparator); !problem.isEmpty()) {
            output.outcome = RowOutcome();
            output.outcome.error = problem;
        } else {
            output.outcome = calculateRow(output.inputs[0], output.inputs[1], output.inputs[2],
                                          output.inputs[3], settings.separators, settings.registration);
        }
        if (output.outcome.failed())
            ++summary.failedRows;
        writer.write(output);
        if (!sink.endRow()) {
            summary.writeError = sink.error();
            reader.stop(); // nothing more can be answered
        }
        if (progress)
            progress(summary);
    };

    LeadingMarkFilter mark;
    const auto toReader = [&](std::string_view piece) { reader.feed(piece, onRow); };
    char buffer[64 * 1024];
    while (!reader.stopped()) {
        const std::ptrdiff_t count = read(buffer, sizeof buffer);
        if (count < 0) {
            summary.readError = errno != 0 ? errno : EIO;
            break;
        }
        if (count == 0)
            break;
        mark.feed(std::string_view(buffer, std::size_t(count)), toReader);
    }
    if (!reader.stopped()) {
        mark.finish(toReader);
        reader.finish(onRow);
    }
    return summary;
}

} // namespace cli
