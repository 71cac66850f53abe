#include "resources/generator/JpegEncoder.h"

#include "resources/JpegErrors.h"

#include <csetjmp>
#include <cstdlib>

#include <jerror.h>

namespace assets {

namespace {

// A growing malloc'ed buffer.  Our own rather than jpeg_mem_dest, whose
// buffer pointer goes stale when libjpeg gives up halfway.
struct Destination {
    jpeg_destination_mgr pub; // first, so that libjpeg's pointer to it points to the whole
    JOCTET* data;
    std::size_t capacity;
};

void grow(j_compress_ptr cinfo, std::size_t used)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    const std::size_t capacity = dest->capacity == 0 ? 16384 : 2 * dest->capacity;
    auto* data = static_cast<JOCTET*>(std::realloc(dest->data, capacity));
    if (!data)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    dest->data = data;
    dest->capacity = capacity;
    dest->pub.next_output_byte = data + used;
    dest->pub.free_in_buffer = capacity - used;
}

void initDestination(j_compress_ptr cinfo) { grow(cinfo, 0); }

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    // libjpeg calls this with the whole buffer full.
    grow(cinfo, reinterpret_cast<Destination*>(cinfo->dest)->capacity);
    return TRUE;
}

void termDestination(j_compress_ptr) {}

struct Encoder {
    jpeg_compress_struct cinfo;
    resources::JpegErrorManager err;
    Destination dest;
};

// Plain C between setjmp and the libjpeg calls that may jump back: no object
// with a destructor lives in this frame.
bool compress(Encoder& e, const QImage& image, int quality, JpegScan scan,
              const std::optional<QByteArray>& comment)
{
    if (setjmp(e.err.jump))
        return false;
    jpeg_create_compress(&e.cinfo);
    e.dest.pub.init_destination = initDestination;
    e.dest.pub.empty_output_buffer = emptyOutputBuffer;
    e.dest.pub.term_destination = termDestination;
    e.cinfo.dest = &e.dest.pub;

    const bool grey = image.format() == QImage::Format_Grayscale8;
    e.cinfo.image_width = JDIMENSION(image.width());
    e.cinfo.image_height = JDIMENSION(image.height());
    e.cinfo.input_components = grey ? 1 : 3;
    e.cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    e.cinfo.dct_method = JDCT_ISLOW;
    e.cinfo.optimize_coding = TRUE;
    if (scan == JpegScan::Progressive)
        jpeg_simple_progression(&e.cinfo);

    jpeg_start_compress(&e.cinfo, TRUE);
    if (comment) {
        jpeg_write_marker(&e.cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment->constData()),
                          unsigned(comment->size()));
    }
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(e.cinfo.next_scanline)));
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality, JpegScan scan,
                      const std::optional<QByteArray>& comment)
{
    const QImage pixels =
        image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_RGB888);
    // A COM segment's length field counts its own two bytes and holds at most 65535.
    if (pixels.isNull() || (comment && comment->size() > 65533))
        return {};

    Encoder e{};
    e.cinfo.err = resources::useJpegErrorManager(e.err);
    const bool done = compress(e, pixels, quality, scan, comment);
    jpeg_destroy_compress(&e.cinfo);

    QByteArray bytes;
    if (done) {
        const std::size_t size = e.dest.capacity - e.dest.pub.free_in_buffer;
        bytes = QByteArray(reinterpret_cast<const char*>(e.dest.data), qsizetype(size));
    }
    std::free(e.dest.data);
    return bytes;
}

} // namespace assets
