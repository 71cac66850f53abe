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

QTEST_GUILESS_MAIN(TestProgramLoading)
#include "tst_programloading.moc"
