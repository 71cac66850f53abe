#include "cli/Batch.h"

#include "cli/CsvReader.h"
#include "cli/ExitStatus.h"
#include "cli/InputText.h"
#include "cli/OutputSink.h"
#include "cli/RowPipeline.h"
#include "cli/RowWriter.h"
#include "model/RasterRegistration.h"
#include "numbers/AppError.h"

#include <QStringDecoder>

#include <cerrno>
#include <system_error>

#include <poll.h>
#include <unistd.h>

namespace cli {

namespace {

// The fields a row may have, and how the message names them.
struct RowLayout {
    std::size_t least;
    std::size_t most;
    const char* names;
};

RowLayout rowLayout(const RowSettings& settings)
{
    if (settings.form == RowForm::Tints)
        return {2, 3, "tint1,tint2[,shape]"};
    if (settings.registration)
        return {4, 5, "density1,dotgain1,density2,dotgain2[,shape]"};
    return {4, 4, "density1,dotgain1,density2,dotgain2"};
}

QString problemMessage(const CsvRow& row, const RowSettings& settings)
{
    const char fieldSeparator = settings.fieldSeparator;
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
    const RowLayout layout = rowLayout(settings);
    if (row.fields.size() >= layout.least && row.fields.size() <= layout.most)
        return {};
    const QString expected =
        layout.least == layout.most
            ? QStringLiteral("expected %1 fields (%2)").arg(layout.least).arg(QLatin1String(layout.names))
            : QStringLiteral("expected %1 or %2 fields (%3)")
                  .arg(layout.least)
                  .arg(layout.most)
                  .arg(QLatin1String(layout.names));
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
        // Copied as it is checked: a byte beyond ASCII starts over with the decoder.
        target.resize(qsizetype(field.size()));
        QChar* out = target.data();
        for (const char c : field) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                target = m_decoder.decode(QByteArrayView(field.data(), qsizetype(field.size())));
                return;
            }
            *out++ = QLatin1Char(c);
        }
    }

private:
    QString m_scratch;
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

// A row of the right number of fields worked out; its shape field, where it
// has one, the first thing checked.
RowOutcome calculate(const QStringList& inputs, const RowSettings& settings)
{
    const qsizetype shapeField = settings.form == RowForm::Tints ? 2 : 4;
    std::optional<model::AnalysisSettings> request = settings.registration;
    if (request && inputs.size() > shapeField) {
        RowOutcome failed;
        request = withRowShape(*request, inputs[shapeField], failed.error);
        if (!request)
            return failed;
    }
    if (settings.form == RowForm::Tints)
        return calculateTints(inputs[0], inputs[1], settings.separators, request.value_or(calcSettings()));
    return calculateRow(inputs[0], inputs[1], inputs[2], inputs[3], settings.separators, request);
}

// Each row computed on the reading thread as soon as it is read.
class RowsInTurn {
public:
    explicit RowsInTurn(const RowSettings& settings)
        : m_settings(settings)
    {
    }

    // `deliver` writes the row out; false stops the batch.
    template <typename Deliver>
    void add(OutputRow& row, bool computed, const Deliver& deliver)
    {
        if (!computed)
            row.outcome = calculate(row.inputs, m_settings);
        deliver(row);
    }
    template <typename Deliver>
    void flush(const Deliver&)
    {
    }
    // The next row's fields may go into the same strings.
    static bool reusesRows() { return true; }

private:
    const RowSettings& m_settings;
};

// A worker thread readied for the rows' analysis before any row is read;
// a library that cannot be loaded is each row's error, as without threads.
void prepareThread(const RowSettings& settings)
{
    try {
        model::prepareRasterRegistration(settings.registration->gridSize);
    } catch (const platform::AppError&) {
    }
}

// Rows computed on worker threads, one a core, and written in input order.
// At most a few rows a worker wait to be written, so memory stays flat
// however long the batch.
class RowsInParallel {
public:
    RowsInParallel(const RowSettings& settings, int workers)
        : m_pipeline(
            workers, [&settings](const QStringList& inputs) { return calculate(inputs, settings); },
            [&settings] { prepareThread(settings); })
        , m_window(std::size_t(workers) * RowsPerWorker)
    {
    }

    template <typename Deliver>
    void add(OutputRow& row, bool computed, const Deliver& deliver)
    {
        m_pipeline.submit(std::move(row), computed);
        // The rows done so far go out now; a full window waits for the oldest.
        while (!m_pipeline.empty() && (m_pipeline.frontDone() || m_pipeline.pending() >= m_window)) {
            if (!deliver(m_pipeline.takeFront())) {
                m_pipeline.discard();
                return;
            }
        }
    }
    // Everything submitted goes out before the batch waits for more input.
    template <typename Deliver>
    void flush(const Deliver& deliver)
    {
        while (!m_pipeline.empty()) {
            if (!deliver(m_pipeline.takeFront())) {
                m_pipeline.discard();
                return;
            }
        }
    }
    static bool reusesRows() { return false; }

private:
    static constexpr std::size_t RowsPerWorker = 8;
    RowPipeline m_pipeline;
    std::size_t m_window;
};

template <typename Rows>
BatchSummary runRows(Rows& rows, const InputRead& read, RowWriter& writer, OutputSink& sink,
                     const RowSettings& settings, const ProgressCallback& progress, const InputReady& ready)
{
    BatchSummary summary;
    // A header goes out now: a reader on the other end may wait for it, and a
    // stream that fails already fails before any input is read.
    if (!sink.endRow() || !sink.beforeWaiting()) {
        summary.writeError = sink.error();
        return summary;
    }

    CsvRowReader reader(settings.fieldSeparator);
    const RowLayout layout = rowLayout(settings);
    FieldDecoder decoder;
    bool firstRecord = true;
    OutputRow output;
    const auto deliver = [&](const OutputRow& row) {
        if (summary.writeError != 0)
            return false;
        ++summary.rows;
        if (row.outcome.failed())
            ++summary.failedRows;
        writer.write(row);
        if (!sink.endRow() || (!ready && !sink.beforeWaiting())) {
            summary.writeError = sink.error();
            reader.stop(); // nothing more can be answered
        }
        if (progress)
            progress(summary);
        return summary.writeError == 0;
    };
    const CsvRowHandler onRow = [&](const CsvRow& row) {
        if (row.problem == CsvRow::Problem::None && row.fields.size() == 1 && row.fields.front().empty())
            return; // an empty line
        if (!Rows::reusesRows())
            output = OutputRow();
        output.line = row.line;
        const qsizetype count = qsizetype(qMin<size_t>(row.fields.size(), layout.most));
        output.inputs.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            decoder.assign(output.inputs[i], row.fields[size_t(i)]);
        const bool header =
            firstRecord && row.problem == CsvRow::Problem::None && decoder.isHeader(row.fields);
        firstRecord = false;
        if (header)
            return;

        // Emptied in place: a new outcome would set up every figure's slot.
        output.outcome.figures.clear();
        output.outcome.note.clear();
        output.outcome.error.clear();
        const QString problem = problemMessage(row, settings);
        if (!problem.isEmpty())
            output.outcome.error = problem;
        rows.add(output, !problem.isEmpty(), deliver);
    };

    InputText text;
    const InputText::Out toReader = [&](std::string_view piece) { reader.feed(piece, onRow); };
    char buffer[64 * 1024];
    while (!reader.stopped()) {
        // The next read may wait: whoever sent the rows so far gets their answers first.
        rows.flush(deliver);
        if (reader.stopped())
            break;
        if ((!ready || !ready()) && !sink.beforeWaiting()) {
            summary.writeError = sink.error();
            reader.stop();
            break;
        }
        const std::ptrdiff_t count = read(buffer, sizeof buffer);
        if (count < 0) {
            summary.readError = errno != 0 ? errno : EIO;
            break;
        }
        if (count == 0)
            break;
        text.feed(std::string_view(buffer, std::size_t(count)), toReader);
    }
    if (!reader.stopped()) {
        text.finish(toReader);
        reader.finish(onRow);
    }
    rows.flush(deliver);
    return summary;
}

} // namespace

int exitStatus(const BatchSummary& summary)
{
    if (summary.readError != 0)
        return exitStatus(RunEnd::UnreadableInput);
    if (summary.writeError != 0)
        return exitStatus(RunEnd::FailedOutput);
    return exitStatus(summary.failedRows > 0 ? RunEnd::RowFailed : RunEnd::Computed);
}

InputReady readyDescriptor(int fd)
{
    return [fd] {
        pollfd input{fd, POLLIN, 0};
        int found;
        do
            found = ::poll(&input, 1, 0);
        while (found < 0 && errno == EINTR);
        // An error or a hang-up is for the read to report, at once.
        return found != 0;
    };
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
                      const ProgressCallback& progress, const InputReady& ready)
{
    // A plain row costs less than handing it to another thread; the
    // registration analysis costs a thousand times more.
    const int workers = settings.workers > 0 ? settings.workers : RowPipeline::usefulWorkers();
    if (settings.registration && workers > 1) {
        std::optional<RowsInParallel> rows;
        try {
            rows.emplace(settings, workers);
        } catch (const std::system_error&) {
            // Not one thread could be started: the rows are computed here.
        }
        if (rows)
            return runRows(*rows, read, writer, sink, settings, progress, ready);
    }
    RowsInTurn rows(settings);
    return runRows(rows, read, writer, sink, settings, progress, ready);
}

} // namespace cli
