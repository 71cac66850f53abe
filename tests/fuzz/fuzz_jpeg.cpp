// The About picture's JPEG decoder on arbitrary bytes: it must fail with a
// message or give an image within the size it promises, and never crash,
// leak, print or end the program.
#include "resources/JpegImage.h"

#include <QByteArray>
#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const QImage image = resources::decodeJpeg(bytes, &error);
    if (image.isNull() == error.isEmpty())
        std::abort(); // a failure always says why, a success never does
    if (!image.isNull()
        && (image.width() > resources::maxJpegSide || image.height() > resources::maxJpegSide
            || image.format() != QImage::Format_RGB888))
        std::abort();
    return 0;
}
