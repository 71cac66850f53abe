#include "numbers/Separators.h"
#include "platform/Dialogs.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/UrlOpener.h"
#include "resources/Pictures.h"
#include "ui/Main.h"
#include "version/VersionInfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char* const ProgramName = "tessellon";

// 0: the question was answered; 2: it could not be (a bad option, an output
// that failed, a version that cannot be read), as tessellon-calc does.
constexpr int ExitCannotAnswer = 2;

int fail(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, qPrintable(message));
    return ExitCannotAnswer;
}

// A text that did not reach standard output in full (a full disk, a closed
// pipe) is a failure, not an answer.
int writeAnswer(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size())
        || std::fflush(stdout) != 0) {
        const int error = errno;
        return fail(QStringLiteral("cannot write to standard output: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    }
    return 0;
}

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help on the terminal and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the program's version and exit.")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Opens the window that gives the coverage of two overprinted halftone plates.\n"
                           "Qt's own options (-platform, -style, -reverse, ...) are accepted too.\n"
                           "tessellon-calc computes the same figures on the command line."));
        // Qt's options are words after one dash: "-reverse" is not -r -e -v ...
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
};

// Answers --help and --version on the terminal before any window system is
// touched, so that they work on a machine without a display.  Nothing when
// the arguments ask for the window.
std::optional<int> answerOnTerminal(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt; // the usual start: nothing to read, nothing to pay for
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // Qt's own options are unknown here; the window's application takes them
    // off before the remaining arguments are checked.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(options.help))
        return writeAnswer(parser.helpText());
    if (parser.isSet(options.version)) {
        // The same version block the About window shows.
        const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
        if (!version)
            return fail(QStringLiteral("the version information of this program cannot be read"));
        return writeAnswer(QStringLiteral("%1 %2\n").arg(QLatin1String(ProgramName), version->toString()));
    }
    return std::nullopt;
}

// What is left once the application has taken Qt's options: the window takes
// no arguments, so anything left is a mistake worth saying before it opens.
std::optional<int> refuseLeftoverArguments()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() <= 1)
        return std::nullopt;
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"));
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1' (see --help)")
                        .arg(parser.positionalArguments().constFirst()));
    return std::nullopt;
}

// A display scale below this leaves a window too few pixels to paint in.
constexpr double MinimumScaleFactor = 0.1;

// A display scale that leaves no pixels (0, a tiny one, "nan") makes the
// toolkit's own painting fail on windows of no size.  No desktop sets one, so
// it is dropped with a word and the windows open at the screen's own scale.
void dropUnusableScaleFactor()
{
    const QString text = qEnvironmentVariable("QT_SCALE_FACTOR");
    bool isNumber = false;
    const double factor = text.toDouble(&isNumber);
    if (!isNumber || factor >= MinimumScaleFactor)
        return; // a usable scale, or text the toolkit ignores itself
    std::fprintf(stderr, "%s: QT_SCALE_FACTOR '%s' is not a display scale from %g up; it is ignored\n",
                 ProgramName, qPrintable(text), MinimumScaleFactor);
    qunsetenv("QT_SCALE_FACTOR");
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = answerOnTerminal(argc, argv))
        return *answered;

    dropUnusableScaleFactor();
    QApplication app(argc, argv);
    if (const std::optional<int> refused = refuseLeftoverArguments())
        return *refused;
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    // Where QSettings keeps what the windows remember between runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    app.setWindowIcon(resources::applicationIcon());
    platform::MessageBoxPresenter messageBoxes;
    platform::ScopedDialogPresenter dialogs(messageBoxes);
    platform::DesktopFileDialogs fileDialogs;
    platform::ScopedFileDialogs fileDialogScope(fileDialogs);
    platform::DesktopUrlOpener desktopOpener;
    platform::ScopedUrlOpener opener(desktopOpener);

    TMainFrm mainWindow;
    mainWindow.show();
    return app.exec();
}
