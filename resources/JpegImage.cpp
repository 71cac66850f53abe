#include "resources/JpegImage.h"

#include "resources/JpegErrors.h"

#include <csetjmp>

namespace resources {

namespace {

struct Decoder {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
};

// The two steps below run libjpeg, which may jump back to their setjmp.  They
// are plain C in C++ syntax: no object with a destructor lives in their frames,
// and nothing set after setjmp is read after the jump.
bool readHeader(Decoder& d, const QByteArray& data)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    d.cinfo.out_color_space = JCS_RGB; // grey pictures too: libjpeg repeats the grey level
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

bool readPixels(Decoder& d, uchar* bits, qsizetype bytesPerLine)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(d.cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    // Reads on to the end marker, so that damage after the last row counts too.
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

class DecoderCleanup {
public:
    explicit DecoderCleanup(Decoder& d)
        : m_d(d)
    {
    }
    ~DecoderCleanup() { jpeg_destroy_decompress(&m_d.cinfo); }
    DecoderCleanup(const DecoderCleanup&) = delete;
    DecoderCleanup& operator=(const DecoderCleanup&) = delete;

private:
    Decoder& m_d;
};

QImage failure(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

QImage decodeJpeg(const QByteArray& data, QString* error)
{
    if (data.isEmpty())
        return failure(error, QStringLiteral("The JPEG image is empty"));

    Decoder d{};
    d.cinfo.err = useJpegErrorManager(d.err);
    // Destroying a decoder that was never created is harmless: its memory manager is still null.
    const DecoderCleanup cleanup(d);

    if (!readHeader(d, data))
        return failure(error, QString::fromLatin1(d.err.message));
    const JDIMENSION width = d.cinfo.output_width;
    const JDIMENSION height = d.cinfo.output_height;
    if (width > JDIMENSION(maxJpegSide) || height > JDIMENSION(maxJpegSide)) {
        return failure(error, QStringLiteral("The JPEG image is too large: %1 x %2 pixels, at most %3 x %3")
                                  .arg(width)
                                  .arg(height)
                                  .arg(maxJpegSide));
    }

    QImage image(int(width), int(height), QImage::Format_RGB888);
    if (image.isNull())
        return failure(error,
                       QStringLiteral("Not enough memory for a %1 x %2 JPEG image").arg(width).arg(height));
    if (!readPixels(d, image.bits(), image.bytesPerLine()))
        return failure(error, QString::fromLatin1(d.err.message));
    return image;
}

} // namespace resources
