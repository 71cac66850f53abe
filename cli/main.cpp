// tessellon-calc: the window's Calculate for scripts and batches.
#include "cli/Batch.h"
#include "cli/Options.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"
#include "version/VersionInfo.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr int ExitRowFailed = 1;
constexpr int ExitUsage = 2;

const char* const ProgramName = "tessellon-calc";

int fail(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, qPrintable(message));
    return ExitUsage;
}

int runSingle(const cli::Options& options, cli::RowWriter& writer, const cli::RowSettings& settings)
{
    cli::OutputRow row;
    row.inputs = options.values;
    row.outcome = cli::calculateRow(row.inputs[0], row.inputs[1], row.inputs[2], row.inputs[3],
                                    settings.separators, settings.registration);
    writer.write(row);
    return row.outcome.failed() ? ExitRowFailed : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const cli::ParsedOptions parsed =
        cli::parseArguments(arguments, model::DefaultRulingLpi, model::DefaultSigmaMicrometres);
    if (!parsed.options)
        return fail(parsed.error + QStringLiteral(" (see --help)"));
    const cli::Options& options = *parsed.options;

    if (options.mode == cli::Options::Mode::Help) {
        std::fputs(qPrintable(cli::usageText(QString::fromLatin1(ProgramName))), stdout);
        return 0;
    }
    if (options.mode == cli::Options::Mode::Version) {
        // The same version block the window's About box shows.
        const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
        if (!version)
            return fail(QStringLiteral("the version information of this program cannot be read"));
        std::printf("%s %s\n", ProgramName, qPrintable(version->toString()));
        return 0;
    }

    // Numbers are read and written with "." unless the user's separators are
    // asked for; a "," decimal separator then moves CSV to ";" between fields.
    cli::RowSettings settings;
    settings.separators = options.userLocale ? platform::systemSeparators() : platform::PointSeparators;
    settings.fieldSeparator = settings.separators.decimal == QLatin1Char(',') ? ';' : ',';
    if (options.registration)
        settings.registration = cli::RegistrationRequest{options.rulingLpi, options.sigmaMicrometres};

    std::FILE* input = nullptr;
    if (options.mode == cli::Options::Mode::Batch) {
        if (options.batchPath == QLatin1String("-")) {
            input = stdin;
        } else {
            input = std::fopen(QFile::encodeName(options.batchPath).constData(), "rb");
            // A directory opens but cannot be read: say so before any output.
            struct stat status;
            if (input && fstat(fileno(input), &status) == 0 && S_ISDIR(status.st_mode)) {
                std::fclose(input);
                input = nullptr;
                errno = EISDIR;
            }
            if (!input)
                return fail(QStringLiteral("cannot read %1: %2")
                                .arg(options.batchPath, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }

    cli::OutputSink sink(stdout);
    cli::WriterSettings writerSettings;
    writerSettings.format = options.format;
    writerSettings.fieldSeparator = QLatin1Char(settings.fieldSeparator);
    writerSettings.batch = input != nullptr;
    writerSettings.registration = options.registration;
    const std::unique_ptr<cli::RowWriter> writer = cli::makeRowWriter(writerSettings, sink);

    writer->begin();
    int status = 0;
    QString readFailure;
    if (input) {
        const cli::BatchSummary summary = cli::runBatch(input, *writer, settings);
        if (summary.readError != 0)
            readFailure =
                QStringLiteral("cannot read %1: %2")
                    .arg(options.batchPath, QString::fromLocal8Bit(std::strerror(summary.readError)));
        status = summary.failedRows > 0 ? ExitRowFailed : 0;
        if (input != stdin)
            std::fclose(input);
    } else {
        status = runSingle(options, *writer, settings);
    }
    writer->end();
    if (!sink.flush())
        return fail(
            QStringLiteral("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!readFailure.isEmpty())
        return fail(readFailure);
    return status;
}
