/*
 * Runs the asset generator once into a temporary directory and checks that it rebuilds the
 * committed about picture and icons byte for byte. It then checks the committed files themselves:
 * the JPEG's segment layout and frame header, and that every icon is a 256-colour indexed image of
 * its size. Last, it checks that the files compiled into the Qt resources match the sources and
 * that the resource loaders return the expected picture and icon sizes.
 */
#include "resources/Pictures.h"
#include "resources/generator/AssetFiles.h"
#include "support/JpegSegments.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A compile definition giving the source resources directory.
const QString sourceDir = QStringLiteral(TESSELLON_RESOURCES_DIR);

// A file that cannot be opened and an empty file both yield an empty array, so callers check for
// emptiness before comparing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void generatorReproducesCommittedFiles_data();
    void generatorReproducesCommittedFiles();
    void aboutPictureIsBaselineJfif();
    void iconHas256ColourPalette_data();
    void iconHas256ColourPalette();
    void filesAreCompiledIn_data();
    void filesAreCompiledIn();
    void picturesLoadFromResources();

private:
    // Filled once in initTestCase and removed with the test object, so every data row compares
    // against the same generated set.
    QTemporaryDir m_generated;
};

void TestAssets::initTestCase()
{
    QVERIFY(m_generated.isValid());
    QString error;
    QVERIFY2(assets::writeAssets(m_generated.path(), &error), qPrintable(error));
}

void TestAssets::generatorReproducesCommittedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("About picture") << "about.jpg";
    QTest::newRow("icon") << "tessellon.png";
    for (int side : assets::launcherIconSides)
        QTest::addRow("icon %d", side) << assets::iconFileName(side);
}

void TestAssets::generatorReproducesCommittedFiles()
{
    QFETCH(QString, name);
    // Requiring non-empty committed data stops two missing files from comparing equal.
    const QByteArray committed = readAll(sourceDir + '/' + name);
    QVERIFY(!committed.isEmpty());
    QVERIFY2(readAll(m_generated.filePath(name)) == committed,
             "the generator no longer makes the committed file; run the tessellon_update_assets target");
}

void TestAssets::aboutPictureIsBaselineJfif()
{
    const QByteArray jpeg = readAll(sourceDir + "/about.jpg");
    QCOMPARE(jpeg.size(), 5000);
    // The file must end with the JPEG end-of-image marker.
    QVERIFY(jpeg.endsWith("\xFF\xD9"));

    const QList<JpegSegment> segments = jpegSegments(jpeg);
    QVERIFY(segments.size() >= 3);
    // Start-of-image first, then the APP0 segment whose data opens with the JFIF identifier and
    // its NUL, and start-of-scan last.
    QCOMPARE(segments.at(0).marker, 0xD8);
    QCOMPARE(segments.at(1).marker, 0xE0);
    QCOMPARE(jpeg.mid(segments.at(1).dataOffset(), 5), QByteArray("JFIF\0", 5));
    QCOMPARE(segments.last().marker, 0xDA);

    // Exactly one frame header, and it is the baseline one (SOF0): no
    // extended, progressive, lossless or arithmetic-coded frame.
    QList<int> frames;
    for (const JpegSegment& segment : segments) {
        // 0xC0 to 0xCF are frame markers except 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
        // (arithmetic conditioning), which are left out.
        const bool isFrame = segment.marker >= 0xC0 && segment.marker <= 0xCF && segment.marker != 0xC4
                             && segment.marker != 0xC8 && segment.marker != 0xCC;
        if (isFrame)
            frames << segment.marker;
    }
    QCOMPARE(frames, QList<int>{0xC0});

    const JpegSegment frame = findJpegSegment(jpeg, 0xC0);
    // Offsets count from the segment's data start; height and width are two big-endian bytes each,
    // so 0x00 then 0x80 gives 128.
    auto byteAt = [&](int i) { return int(uchar(jpeg.at(frame.dataOffset() + i))); };
    QCOMPARE(byteAt(0), 8);                    // sample precision
    QCOMPARE(byteAt(1) << 8 | byteAt(2), 128); // height
    QCOMPARE(byteAt(3) << 8 | byteAt(4), 128); // width
    QCOMPARE(byteAt(5), 3);                    // components
}

void TestAssets::iconHas256ColourPalette_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("window icon") << 32;
    for (int side : assets::launcherIconSides)
        QTest::addRow("icon %d", side) << side;
}

void TestAssets::iconHas256ColourPalette()
{
    QFETCH(int, side);
    const QImage icon(sourceDir + '/' + assets::iconFileName(side));
    QCOMPARE(icon.size(), QSize(side, side));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QCOMPARE(icon.colorCount(), 256);
}

void TestAssets::filesAreCompiledIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("About picture") << "about.jpg";
    QTest::newRow("icon") << "tessellon.png";
}

void TestAssets::filesAreCompiledIn()
{
    QFETCH(QString, name);
    // The ":/" prefix reads through the Qt resource system, so a match shows the linked copy
    // equals the source file.
    const QByteArray compiled = readAll(":/" + name);
    QVERIFY2(!compiled.isEmpty(), "the resource object was not linked in");
    QVERIFY(compiled == readAll(sourceDir + '/' + name));
}

void TestAssets::picturesLoadFromResources()
{
    QString error;
    const QImage picture = resources::aboutPicture(&error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QCOMPARE(picture.size(), QSize(128, 128));

    const QIcon icon = resources::applicationIcon();
    // The application icon must offer exactly one size, 32 by 32.
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
