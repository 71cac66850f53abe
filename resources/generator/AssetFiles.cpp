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
    for (int quality = 100; quality >= 1; --quality) {
        const qsizetype bare = encodeJpeg(picture, quality).size();
        if (bare == aboutJpegSize)
            return {encodeJpeg(picture, quality), quality, 0};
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

QByteArray makeIconPng()
{
    QImage icon = drawIcon();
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
    const QByteArray icon = makeIconPng();
    if (icon.isEmpty()) {
        *error = QStringLiteral("The icon could not be encoded as PNG");
        return false;
    }
    return writeFile(dir.filePath(QStringLiteral("about.jpg")), about.bytes, error)
           && writeFile(dir.filePath(QStringLiteral("tessellon.png")), icon, error);
}

} // namespace assets
