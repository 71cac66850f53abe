/*
 * Checks that resources::decodeJpeg turns JPEG data into RGB888 images close to their sources: the
 * bundled about picture, and encoder output in progressive, grey and odd-sized layouts. It also
 * checks that damaged, cut-short or oversized data is refused with a null image and a message. The
 * damaged cases are spliced into copies of the about picture at the frame and scan segments that
 * findJpegSegment locates. During each refusal, StderrCapture sends the process's standard error
 * to a temporary file so the test can require that nothing was printed.
 */
#include "resources/JpegImage.h"
#include "resources/generator/Halftone.h"
#include "resources/generator/JpegEncoder.h"
#include "support/JpegSegments.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Collects what is written to the process's standard error while it lives, so
// that a test can show that libjpeg printed nothing.
class StderrCapture {
public:
    StderrCapture()
        : m_file(std::tmpfile())
    {
        // Flushing first keeps text buffered before the capture out of it; the duplicate kept in
        // m_saved is what restore puts back.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Standard error is restored before reading, so nothing written later joins the capture. The
    // file is rewound because the redirected writes left its position at the end. Afterwards the
    // destructor's restore returns at once.
    QByteArray take()
    {
        restore();
        QFile file;
        std::rewind(m_file);
        file.open(m_file, QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    void restore()
    {
        // m_saved at -1 marks the redirection as already undone, which makes a second call
        // harmless.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file;
    // -1 while standard error is not redirected.
    int m_saved = -1;
};

QByteArray aboutJpeg()
{
    QFile file(QStringLiteral(":/about.jpg"));
    // An empty array when the resource cannot be opened, which decodesAboutPicture then reports as
    // a size mismatch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mean absolute difference per channel between two pictures of the same size.
double meanDifference(const QImage& a, const QImage& b)
{
    // Both pictures are converted so every pixel is three bytes. Reading only 3 × width bytes per
    // row skips any line padding. The pictures must be the same size, since only x's dimensions
    // bound the loops.
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < 3 * x.width(); ++i)
            sum += qAbs(int(p[i]) - int(q[i]));
    }
    // Example: for 128 × 128 pictures the sum is divided by 49152.
    return double(sum) / (3.0 * x.width() * x.height());
}

QByteArray patched(QByteArray jpeg, int offset, const QByteArray& bytes)
{
    // jpeg is taken by value, so the caller's array stays untouched. Replacing with the same
    // length overwrites bytes without moving the rest of the file.
    return jpeg.replace(offset, bytes.size(), bytes);
}

QByteArray bigEndian16(int value)
{
    // Example: 8193 gives the bytes 0x20 and 0x01.
    QByteArray bytes(2, '\0');
    bytes[0] = char(value >> 8);
    bytes[1] = char(value & 0xFF);
    return bytes;
}

} // namespace

class TestJpegImage : public QObject {
    Q_OBJECT

private slots:
    void decodesAboutPicture();
    void decodesOtherLayouts_data();
    void decodesOtherLayouts();
    void refusesDamagedImages_data();
    void refusesDamagedImages();
};

void TestJpegImage::decodesAboutPicture()
{
    const QByteArray jpeg = aboutJpeg();
    // The exact size pins down which resource is being decoded.
    QCOMPARE(jpeg.size(), 5000);
    // The sentinel shows that a successful decode leaves the error string as it was.
    QString error = QStringLiteral("untouched");
    const QImage image = resources::decodeJpeg(jpeg, &error);
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(image.size(), QSize(128, 128));
    QCOMPARE(image.format(), QImage::Format_RGB888);

    // Close to the picture it was made from, as close as 5000 bytes allow
    // (about 15 per channel, mostly the halved colour resolution along the
    // dots' edges): a blank, mirrored or red-blue swapped picture differs by 30
    // or more.
    const QImage drawn = assets::drawAboutPicture();
    QImage blank(drawn.size(), QImage::Format_RGB888);
    blank.fill(Qt::white);
    QVERIFY(meanDifference(drawn, blank) > 30);
    QVERIFY(meanDifference(drawn, drawn.mirrored(true, false)) > 30);
    QVERIFY(meanDifference(drawn, drawn.rgbSwapped()) > 30);
    QVERIFY2(meanDifference(image, drawn) < 20, qPrintable(QString::number(meanDifference(image, drawn))));
}

void TestJpegImage::decodesOtherLayouts_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<assets::JpegScan>("scan");
    QTest::addColumn<double>("tolerance"); // mean difference per channel at quality 95
    const QImage colour = assets::drawAboutPicture();
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    // An odd width leaves padding at the end of each QImage line.
    const QRect odd(5, 9, 37, 21);
    // Colour loses more: its chroma is stored at half resolution.
    QTest::newRow("colour, progressive") << colour << assets::JpegScan::Progressive << 10.0;
    QTest::newRow("colour, 37 x 21") << colour.copy(odd) << assets::JpegScan::Baseline << 10.0;
    QTest::newRow("grey, baseline") << grey << assets::JpegScan::Baseline << 3.0;
    QTest::newRow("grey, progressive") << grey << assets::JpegScan::Progressive << 3.0;
    QTest::newRow("grey, 37 x 21") << grey.copy(odd) << assets::JpegScan::Baseline << 3.0;
}

void TestJpegImage::decodesOtherLayouts()
{
    QFETCH(QImage, source);
    QFETCH(assets::JpegScan, scan);
    QFETCH(double, tolerance);
    const QByteArray jpeg = assets::encodeJpeg(source, 95, scan);
    // Baseline and progressive frames carry different frame markers, so finding the expected one
    // shows the encoder wrote the layout asked for.
    const int frameMarker = scan == assets::JpegScan::Progressive ? 0xC2 : 0xC0;
    QVERIFY(findJpegSegment(jpeg, frameMarker).offset > 0);

    QString error;
    const QImage image = resources::decodeJpeg(jpeg, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), source.size());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QVERIFY2(meanDifference(image, source) < tolerance,
             qPrintable(QString::number(meanDifference(image, source))));
    // A grey source must come back with equal red, green and blue in every pixel.
    if (source.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            }
        }
    }
}

void TestJpegImage::refusesDamagedImages_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");

    const QByteArray jpeg = aboutJpeg();
    const JpegSegment frame = findJpegSegment(jpeg, 0xC0);
    const JpegSegment scan = findJpegSegment(jpeg, 0xDA);
    // The first byte after the scan header: the marker's offset plus its two bytes plus the
    // segment length.
    const int scanData = scan.offset + 2 + scan.length;
    QVERIFY(frame.offset > 0 && scan.offset > 0);

    QTest::newRow("empty") << QByteArray() << "empty";
    // A fixed seed gives the same noise on every run, so failures repeat.
    QRandomGenerator random(20050617);
    QByteArray noise(5000, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    // The first byte is set to something other than 0xFF, so the noise never opens with a marker.
    noise[0] = 0x12;
    QTest::newRow("random bytes") << noise << "Not a JPEG file";
    QTest::newRow("random bytes after the start marker")
        << QByteArray("\xFF\xD8", 2) + noise << "Corrupt JPEG data";

    // A file cut short anywhere, down to a missing end marker, is refused:
    // libjpeg would fill in the rest as grey and only warn.
    const struct {
        const char* tag;
        int size;
    } cuts[] = {
        {"cut after the start marker", 2},
        {"cut inside the JFIF header", 12},
        {"cut inside the frame header", frame.offset + 6},
        {"cut at the start of the scan", scanData},
        {"cut in the middle of the scan", (scanData + 5000) / 2},
        {"cut ten bytes before the end", 4990},
        {"cut before the end marker", 4998},
        {"cut inside the end marker", 4999},
    };
    // Each cut keeps only a prefix of the 5000-byte file. Example: the middle-of-scan cut keeps
    // (scanData + 5000) / 2 bytes.
    for (const auto& cut : cuts)
        QTest::newRow(cut.tag) << jpeg.left(cut.size) << "Premature end of JPEG file";

    QTest::newRow("start marker damaged") << patched(jpeg, 1, QByteArray(1, '\0')) << "Not a JPEG file";
    QTest::newRow("12-bit precision") << patched(jpeg, frame.dataOffset(), "\x0C") << "precision 12";
    QTest::newRow("zero width") << patched(jpeg, frame.dataOffset() + 3, bigEndian16(0))
                                << "Empty JPEG image";
    QTest::newRow("unknown component in the scan")
        << patched(jpeg, scan.dataOffset() + 1, "\x09") << "component";
    QTest::newRow("frame header length too short")
        << patched(jpeg, frame.offset + 2, bigEndian16(3)) << "Bogus marker length";

    // Writes the height, then the width, starting one byte into the frame data, just after the
    // precision byte.
    auto declaring = [&](int width, int height) {
        return patched(jpeg, frame.dataOffset() + 1, bigEndian16(height) + bigEndian16(width));
    };
    // Just past 8192 in either direction is refused, along with far larger sizes.
    QTest::newRow("8193 pixels wide") << declaring(8193, 128) << "too large";
    QTest::newRow("8193 pixels high") << declaring(128, 8193) << "too large";
    QTest::newRow("20000 x 20000") << declaring(20000, 20000) << "too large";
    // libjpeg's own limit comes first here.
    QTest::newRow("65535 x 65535") << declaring(65535, 65535) << "Maximum supported image dimension";
}

void TestJpegImage::refusesDamagedImages()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);

    // Both decodes run while the capture is active, so either one printing would fail the test.
    StderrCapture capture;
    QString error;
    const QImage image = resources::decodeJpeg(data, &error);
    // The second call shows that refusal does not depend on being given somewhere to write the
    // message.
    const bool refusedWithoutMessagePointer = resources::decodeJpeg(data).isNull();
    const QByteArray printed = capture.take();

    QVERIFY(image.isNull());
    QVERIFY(refusedWithoutMessagePointer);
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(message), qPrintable(error));
    // libjpeg and the decoder must both stay silent on standard error.
    QCOMPARE(printed, QByteArray());
}

QTEST_GUILESS_MAIN(TestJpegImage)
#include "tst_jpegimage.moc"
