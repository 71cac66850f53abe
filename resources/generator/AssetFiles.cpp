/*
 * Builds the program's picture files and writes them into a directory. makeAboutJpeg tries
 * qualities from 100 downward and takes the first encoding that fits aboutJpegSize, padding any
 * shortfall with a COM segment. writeAssets writes that file, then the window icon and each
 * launcher icon as PNG, and stops at the first failure with a message in *error. Each file goes
 * through QSaveFile, so a failed write leaves no partial file under its name.
 */
#include "resources/generator/AssetFiles.h"

#include "resources/generator/Halftone.h"
#include "resources/generator/JpegEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace assets {

namespace {

// A COM segment is its marker and a two-byte length before the text.
constexpr int commentOverhead = 4;

// Cuts the fixed text to size or pads it with spaces, so the result is always exactly size bytes;
// for size 0 it is empty.
QByteArray paddingComment(int size)
{
    QByteArray text("Tessellon: two halftone lattices of the same ruling, overprinted.");
    text.truncate(size);
    return text.leftJustified(size, ' ');
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

AboutJpeg makeAboutJpeg()
{
    const QImage picture = drawAboutPicture();
    // Example: if every quality above 90 is too large and 90 encodes to 4950 bytes, quality 90 is
    // padded with 50 bytes, a 4-byte segment header and 46 bytes of text.
    for (int quality = 100; quality >= 1; --quality) {
        const qsizetype bare = encodeJpeg(picture, quality).size();
        if (bare == aboutJpegSize)
            return {encodeJpeg(picture, quality), quality, 0};
        // A shortfall of 1 to 3 bytes cannot hold a segment, so the search goes on to a lower
        // quality.
        if (bare > 0 && bare + commentOverhead <= aboutJpegSize) {
            // The comment shifts the rest of the file and changes nothing in it.
            const int padding = int(aboutJpegSize - bare);
            QByteArray bytes =
                encodeJpeg(picture, quality, JpegScan::Baseline, paddingComment(padding - commentOverhead));
            if (bytes.size() != aboutJpegSize)
                return {};
            return {bytes, quality, padding};
        }
    }
    return {};
}

QString iconFileName(int side)
{
    return side == windowIconSide ? QStringLiteral("tessellon.png")
                                  : QStringLiteral("tessellon-%1.png").arg(side);
}

QByteArray makeIconPng(int side)
{
    QImage icon = drawIcon(side);
    // Fixed at 96 dpi: QImage would otherwise take the screen's resolution, if any.
    icon.setDotsPerMeterX(3780);
    icon.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool writeAssets(const QString& directory, QString* error)
{
    const QDir dir(directory);
    const AboutJpeg about = makeAboutJpeg();
    if (about.bytes.isEmpty()) {
        *error = QStringLiteral("The About picture does not fit in %1 bytes").arg(aboutJpegSize);
        return false;
    }
    if (!writeFile(dir.filePath(QStringLiteral("about.jpg")), about.bytes, error))
        return false;
    QList<int> sides{windowIconSide};
    for (int side : launcherIconSides)
        sides << side;
    for (int side : sides) {
        const QByteArray icon = makeIconPng(side);
        if (icon.isEmpty()) {
            *error = QStringLiteral("The %1-pixel icon could not be encoded as PNG").arg(side);
            return false;
        }
        if (!writeFile(dir.filePath(iconFileName(side)), icon, error))
            return false;
    }
    return true;
}

} // namespace assets
