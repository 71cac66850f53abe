// The program's own command line: --help and --version answer on the
// terminal without opening a window (also where there is no display at all),
// a failed write of the answer is an error, and arguments the window does not
// take are refused before it opens.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

const QString program = QStringLiteral(TESSELLON_PATH);

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// `display`: "offscreen" runs on Qt's offscreen platform; "none" asks for the
// X11 platform with no display to connect to, which aborts any program that
// starts the window system.
Run runProgram(const QStringList& arguments, const QString& display, const QString& outputFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       display == QLatin1String("none") ? QStringLiteral("xcb") : display);
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    // A program that opened its window instead of answering never ends by itself.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("still running after 20 s")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void failedWriteIsAnError();
    void refusedArguments_data();
    void refusedArguments();
};

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected"); // "help", or the exact version line

    const QString version = QStringLiteral("tessellon " TESSELLON_VERSION "\n");
    for (const QString& display : {QStringLiteral("offscreen"), QStringLiteral("none")}) {
        const auto tag = [&](const char* what) {
            return QStringLiteral("%1, display %2").arg(QLatin1String(what), display).toUtf8();
        };
        QTest::newRow(tag("--help").constData()) << QStringList{"--help"} << display << "help";
        QTest::newRow(tag("-h").constData()) << QStringList{"-h"} << display << "help";
        QTest::newRow(tag("--version").constData()) << QStringList{"--version"} << display << version;
        QTest::newRow(tag("-v").constData()) << QStringList{"-v"} << display << version;
        QTest::newRow(tag("help wins over version").constData())
            << QStringList{"--version", "--help"} << display << "help";
        QTest::newRow(tag("after a Qt option").constData())
            << QStringList{"-platform", "offscreen", "--version"} << display << version;
        QTest::newRow(tag("beside an unknown option").constData())
            << QStringList{"--bogus", "--help"} << display << "help";
        // One dash and a word is one of Qt's options, not -r -e -v -e ...
        QTest::newRow(tag("-reverse is not -v").constData())
            << QStringList{"-reverse", "-h"} << display << "help";
    }
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, expected);
    const Run run = runProgram(arguments, display);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    if (expected != QLatin1String("help")) {
        QCOMPARE(run.out, expected);
        return;
    }
    QVERIFY2(run.out.startsWith(QLatin1String("Usage: ")), qPrintable(run.out));
    for (const char* option : {"-h, --help", "-v, --version", "tessellon-calc"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
    QVERIFY(run.out.endsWith(QLatin1Char('\n')));
}

// A full disk takes the answer: the caller must not take the exit for success.
void TestCommandLine::failedWriteIsAnError()
{
    for (const char* option : {"--help", "--version"}) {
        const Run run =
            runProgram({QString::fromLatin1(option)}, QStringLiteral("none"), QStringLiteral("/dev/full"));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err,
                 QStringLiteral("tessellon: cannot write to standard output: No space left on device\n"));
    }
}

// Checked once the application has taken Qt's own options, so these need a
// platform to start on; refused before the window shows, so the program ends.
void TestCommandLine::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << "tessellon: Unknown option 'bogus'. (see --help)\n";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << "tessellon: Unknown option 'x'. (see --help)\n";
    QTest::newRow("a file name") << QStringList{"plates.csv"}
                                 << "tessellon: unexpected argument 'plates.csv' (see --help)\n";
    QTest::newRow("after a Qt option")
        << QStringList{"-reverse", "40"} << "tessellon: unexpected argument '40' (see --help)\n";
}

void TestCommandLine::refusedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runProgram(arguments, QStringLiteral("offscreen"));
    // Qt may say something of its own set-up before.
    QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
