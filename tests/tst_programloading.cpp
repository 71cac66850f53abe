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

#include <elf.h>

#include <cstring>

class TestProgramLoading : public QObject {
    Q_OBJECT

private slots:
    void startsBesideFilesNamedLikeItsLibraries_data();
    void startsBesideFilesNamedLikeItsLibraries();
    void windowOpensUnderAnyDisplayScale_data();
    void windowOpensUnderAnyDisplayScale();
    void namedLibraries_data();
    void namedLibraries();
    void colourWithoutLittleCms_data();
    void colourWithoutLittleCms();
};

namespace {

// The libraries an ELF executable names for the loader (its DT_NEEDED
// entries), read from its dynamic section.
QStringList neededLibraries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    auto fits = [&](quint64 offset, quint64 size) {
        return offset <= quint64(bytes.size()) && size <= quint64(bytes.size()) - offset;
    };
    Elf64_Ehdr header;
    if (!fits(0, sizeof header))
        return {};
    std::memcpy(&header, bytes.constData(), sizeof header);
    QStringList needed;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        const quint64 at = header.e_shoff + quint64(i) * header.e_shentsize;
        if (!fits(at, sizeof section))
            return {};
        std::memcpy(&section, bytes.constData() + at, sizeof section);
        if (section.sh_type != SHT_DYNAMIC)
            continue;
        Elf64_Shdr strings;
        const quint64 stringsAt = header.e_shoff + quint64(section.sh_link) * header.e_shentsize;
        if (!fits(stringsAt, sizeof strings) || !fits(section.sh_offset, section.sh_size))
            return {};
        std::memcpy(&strings, bytes.constData() + stringsAt, sizeof strings);
        for (quint64 entry = 0; entry + sizeof(Elf64_Dyn) <= section.sh_size; entry += sizeof(Elf64_Dyn)) {
            Elf64_Dyn dynamic;
            std::memcpy(&dynamic, bytes.constData() + section.sh_offset + entry, sizeof dynamic);
            if (dynamic.d_tag == DT_NEEDED && fits(strings.sh_offset + dynamic.d_un.d_val, 1))
                needed << QString::fromLatin1(bytes.constData() + strings.sh_offset + dynamic.d_un.d_val);
        }
    }
    return needed;
}

} // namespace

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
    QTest::newRow("calculator, Little CMS") << calc << QStringLiteral("liblcms2.so.2");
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

void TestProgramLoading::namedLibraries_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("named");
    const QString window = QStringLiteral(TESSELLON_PATH);
    const QString calc = QStringLiteral(TESSELLON_CALC_PATH);
    // The window never touches colour at start-up, so the loader must not
    // load Little CMS for it; both programs open it, as the window opens FFTW,
    // when colour is first asked for.
    QTest::newRow("window, Little CMS") << window << QStringLiteral("liblcms2.so.2") << false;
    QTest::newRow("window, FFTW") << window << QStringLiteral("libfftw3.so.3") << false;
    QTest::newRow("calculator, Little CMS") << calc << QStringLiteral("liblcms2.so.2") << false;
    QTest::newRow("calculator, Qt Core") << calc << QStringLiteral("libQt6Core.so.6") << true;
}

void TestProgramLoading::namedLibraries()
{
    QFETCH(QString, program);
    QFETCH(QString, library);
    QFETCH(bool, named);
    const QStringList needed = neededLibraries(program);
    QVERIFY2(!needed.isEmpty(), qPrintable(program));
    QCOMPARE(needed.contains(library), named);
}

void TestProgramLoading::colourWithoutLittleCms_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("not installed") << QStringLiteral("liblcms2-missing.so.2");
    // A library that loads but is not Little CMS: its functions are missing.
    QTest::newRow("another library") << QStringLiteral("libm.so.6");
}

// Without Little CMS tessellon-calc still answers everything but colour, and
// a colour request ends with status 2 and a message naming the package.
void TestProgramLoading::colourWithoutLittleCms()
{
    QFETCH(QString, library);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSELLON_LCMS"), library);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_CALC_PATH),
                  {QStringLiteral("--condition"), QStringLiteral("FOGRA39L"), QStringLiteral("--cmyk"),
                   QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("20")});
    QVERIFY(process.waitForFinished(20000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY2(errors.contains(QLatin1String("need Little CMS 2")), qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("apt install liblcms2-2")), qPrintable(errors));
    QVERIFY2(errors.contains(library), qPrintable(errors));

    process.start(QStringLiteral(TESSELLON_CALC_PATH),
                  {QStringLiteral("50"), QStringLiteral("0.2"), QStringLiteral("50"), QStringLiteral("0.2")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestProgramLoading)
#include "tst_programloading.moc"
