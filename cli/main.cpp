// tessellon-calc: the window's Calculate for scripts and batches.
#include "cli/ArgumentText.h"
#include "cli/Batch.h"
#include "cli/BatchProgress.h"
#include "cli/ColourRun.h"
#include "cli/Options.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"
#include "version/VersionInfo.h"

#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ExitRowFailed = 1;
constexpr int ExitUsage = 2;

const char* const ProgramName = "tessellon-calc";

int fail(const QString& message)
{
    // File names in the message come out as the command line gave them.
    std::fprintf(stderr, "%s: %s\n", ProgramName, cli::argumentBytes(message).constData());
    return ExitUsage;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

int failedOutput(const cli::OutputSink& sink)
{
    return fail(QStringLiteral("cannot write the output: %1").arg(systemError(sink.error())));
}

// Help and version texts: a text that cannot be written is an error like a row.
int writeText(const QString& text)
{
    cli::OutputSink sink(stdout);
    sink << text;
    return sink.flush() ? 0 : failedOutput(sink);
}

int runSingle(const cli::Options& options, cli::RowWriter& writer, const cli::RowSettings& settings)
{
    cli::OutputRow row;
    row.inputs = options.values;
    if (settings.form == cli::RowForm::Tints)
        row.outcome = cli::calculateTints(row.inputs[0], row.inputs[1], settings.separators,
                                          settings.registration.value_or(cli::calcSettings()));
    else
        row.outcome = cli::calculateRow(row.inputs[0], row.inputs[1], row.inputs[2], row.inputs[3],
                                        settings.separators, settings.registration);
    writer.write(row);
    return row.outcome.failed() ? ExitRowFailed : 0;
}

// Ends a run that cannot go on: the rows finished so far go out whole, the
// one being written is dropped, and the message names the cause.  Nothing
// here may need memory of its own.
int stopRun(std::optional<cli::OutputSink>& sink, const char* message, const char* detail = nullptr)
{
    if (sink) {
        try {
            sink->dropUnfinishedRow();
            sink->flush();
        } catch (const std::bad_alloc&) {
            // The rows that did not go out are lost; the message still says why.
        }
    }
    std::fprintf(stderr, "%s: %s%s%s\n", ProgramName, message, detail ? ": " : "", detail ? detail : "");
    return ExitUsage;
}

int run(int argc, char* argv[], std::optional<cli::OutputSink>& sink);

} // namespace

int main(int argc, char* argv[])
{
    // A registration row allocates and frees the same few arrays of up to a
    // megabyte again and again: kept in the heap, not handed back to the
    // system and faulted in afresh for every row, they cost a third less.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The output lives out here so that a run stopped by an exception still
    // writes the rows it finished.
    std::optional<cli::OutputSink> sink;
    try {
        return run(argc, argv, sink);
    } catch (const std::bad_alloc&) {
        return stopRun(sink, "memory ran out; the output ends after the last complete row");
    } catch (const std::system_error& error) {
        return stopRun(sink, "the system refused a resource the program needs", error.what());
    } catch (const std::exception& error) {
        return stopRun(sink, "internal error", error.what());
    }
}

namespace {

int run(int argc, char* argv[], std::optional<cli::OutputSink>& output)
{
    // The output sink gathers whole rows into large blocks itself: each goes
    // out in one write, not cut into the C library's smaller ones.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << cli::argumentText(argv[i]);

    const cli::ParsedOptions parsed = cli::parseArguments(arguments, cli::calcSettings());
    if (!parsed.options)
        return fail(parsed.error + QStringLiteral(" (see --help)"));
    const cli::Options& options = *parsed.options;

    if (options.mode == cli::Options::Mode::Help)
        return writeText(cli::usageText(QString::fromLatin1(ProgramName)));
    if (options.mode == cli::Options::Mode::Version) {
        // The same version block the window's About box shows.
        const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
        if (!version)
            return fail(QStringLiteral("the version information of this program cannot be read"));
        return writeText(QStringLiteral("%1 %2\n").arg(QLatin1String(ProgramName), version->toString()));
    }

    // Numbers are read and written with "." unless the user's separators are
    // asked for; a "," decimal separator then moves CSV to ";" between fields.
    const platform::Separators separators =
        options.userLocale ? platform::systemSeparators() : platform::PointSeparators;
    if (options.colour.asked()) {
        cli::OutputSink& sink = output.emplace(stdout, cli::OutputSink::flushingFor(stdout));
        const cli::ColourRunResult result = cli::runColour(options, separators, sink);
        if (!result.error.isEmpty())
            return fail(result.error);
        return sink.flush() ? result.status : failedOutput(sink);
    }
    cli::RowSettings settings;
    settings.separators = separators;
    settings.fieldSeparator = settings.separators.decimal == QLatin1Char(',') ? ';' : ',';
    if (options.registration)
        settings.registration = options.analysis;
    settings.form = options.tints ? cli::RowForm::Tints : cli::RowForm::Plates;

    int input = -1;
    if (options.mode == cli::Options::Mode::Batch) {
        if (options.batchPath == QLatin1String("-")) {
            input = STDIN_FILENO;
        } else {
            input = open(cli::argumentBytes(options.batchPath).constData(), O_RDONLY | O_CLOEXEC);
            // A directory opens but cannot be read: say so before any output.
            struct stat status;
            if (input >= 0 && fstat(input, &status) == 0 && S_ISDIR(status.st_mode)) {
                close(input);
                input = -1;
                errno = EISDIR;
            }
            if (input < 0)
                return fail(QStringLiteral("cannot read %1: %2").arg(options.batchPath, systemError(errno)));
        }
    }

    // Someone reading from a pipe or a terminal gets the rows computed so far
    // whenever the program would wait for input; a file gets large writes.
    cli::OutputSink& sink = output.emplace(stdout, cli::OutputSink::flushingFor(stdout));
    cli::WriterSettings writerSettings;
    writerSettings.format = options.format;
    writerSettings.fieldSeparator = QLatin1Char(settings.fieldSeparator);
    writerSettings.batch = input >= 0;
    writerSettings.registration = options.registration;
    writerSettings.form = settings.form;
    const std::unique_ptr<cli::RowWriter> writer = cli::makeRowWriter(writerSettings, sink);

    writer->begin();
    int status = 0;
    if (input >= 0) {
        std::optional<cli::BatchProgress> progress;
        if (cli::BatchProgress::wanted(stdout, stderr))
            progress.emplace(stderr, QString::fromLatin1(ProgramName));
        const cli::BatchSummary summary = cli::runBatch(
            cli::readDescriptor(input), *writer, sink, settings,
            progress ? [&](const cli::BatchSummary& s) { progress->update(s); } : cli::ProgressCallback(),
            cli::readyDescriptor(input));
        if (progress)
            progress->finish(summary);
        if (input != STDIN_FILENO)
            close(input);
        // The batch stopped at a failed write; what it read stays unanswered.
        if (summary.writeError != 0)
            return failedOutput(sink);
        if (summary.readError != 0) {
            writer->end();
            sink.flush();
            return fail(
                QStringLiteral("cannot read %1: %2").arg(options.batchPath, systemError(summary.readError)));
        }
        status = cli::exitStatus(summary);
    } else {
        status = runSingle(options, *writer, settings);
    }
    writer->end();
    if (!sink.flush())
        return failedOutput(sink);
    return status;
}

} // namespace
