// Both programs start from any working folder.  The loader must look for their
// libraries only where the system keeps them: a file in the current folder that
// bears a library's name is somebody else's, and loading it either stops the
// program before main or runs foreign code inside it.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestProgramLoading : public QObject {
    Q_OBJECT

private slots:
    void startsBesideFilesNamedLikeItsLibraries_data();
    void startsBesideFilesNamedLikeItsLibraries();
    void windowOpensUnderAnyDisplayScale_data();
    void windowOpensUnderAnyDisplayScale();
};

void TestProgramLoading::startsBesideFilesNamedLikeItsLibraries_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("library");
    const QString window = QStringLiteral(TESSELLON_PATH);
    const QString calc = QStringLiteral(TESSELLON_CALC_PATH);
    // Libraries the programs name themselves.  The search path that would find
    // these files is also the one FFTW is looked for on when the window opens it.
    QTest::newRow("window, JPEG") << window << QStringLiteral("libjpeg.so.62");
    QTest::newRow("window, Qt Core") << window << QStringLiteral("libQt6Core.so.6");
    QTest::newRow("window, C++ library") << window << QStringLiteral("libstdc++.so.6");
    QTest::newRow("calculator, Qt Core") << calc << QStringLiteral("libQt6Core.so.6");
    QTest::newRow("calculator, C++ library") << calc << QStringLiteral("libstdc++.so.6");
}

void TestProgramLoading::startsBesideFilesNamedLikeItsLibraries()
{
    QFETCH(QString, program);
    QFETCH(QString, library);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Not a library at all: a loader that opens it gives up on the program.
    QFile decoy(folder.filePath(library));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    QVERIFY(decoy.write("not a library\n") > 0);
    decoy.close();

    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // --version answers without a window; that the program starts at all is what counts.
    process.start(program, {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(20000));
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, errors.constData());
    QVERIFY(process.readAllStandardOutput().startsWith(QFileInfo(program).fileName().toUtf8()));
}

void TestProgramLoading::windowOpensUnderAnyDisplayScale_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("ignored"); // too small to paint in: said and dropped
    for (const char* scale : {"0", "nan", "1e-300", "-1"})
        QTest::newRow(scale) << QString::fromLatin1(scale) << true;
    QTest::newRow("1e300") << QStringLiteral("1e300") << false;
    QTest::newRow("0.5") << QStringLiteral("0.5") << false;
}

// A display scale the desktop should never give still opens the main window:
// placing it on a screen that spans the whole int range or none computes
// without overflow (which the sanitizer build stops the program for).
void TestProgramLoading::windowOpensUnderAnyDisplayScale()
{
    QFETCH(QString, scale);
    QFETCH(bool, ignored);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_PATH), QStringList());
    QVERIFY(process.waitForStarted());
    // Shown, activated and placed by then; still running is what counts.
    const bool stillRunning = !process.waitForFinished(3000);
    process.kill();
    process.waitForFinished();
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(stillRunning, errors.constData());
    QVERIFY2(!errors.contains("runtime error"), errors.constData());
    QCOMPARE(errors.contains("QT_SCALE_FACTOR '" + scale.toUtf8() + "' is not a display scale"), ignored);
}

QTEST_GUILESS_MAIN(TestProgramLoading)
#include "tst_programloading.moc"
