#pragma once

#include <QByteArray>
#include <QList>

// The marker segments of a JPEG file from the start-of-image marker up to and
// including the first start-of-scan header, read the way a decoder reads them.
// Tests use it to check a file's make-up and to find the bytes to damage.
struct JpegSegment {
    int marker = 0; // the byte after 0xFF, e.g. 0xC0 for a baseline frame header
    int offset = 0; // of the 0xFF
    int length = 0; // the segment's length field (0 for SOI), counting itself

    // Offset of the first byte after the length field.
    int dataOffset() const { return offset + 4; }
};

inline QList<JpegSegment> jpegSegments(const QByteArray& jpeg)
{
    auto byteAt = [&](int i) { return int(uchar(jpeg.at(i))); };
    QList<JpegSegment> segments;
    if (jpeg.size() < 2 || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return segments;
    segments.append({0xD8, 0, 0});
    int pos = 2;
    while (pos + 4 <= jpeg.size() && byteAt(pos) == 0xFF) {
        const JpegSegment segment{byteAt(pos + 1), pos, byteAt(pos + 2) << 8 | byteAt(pos + 3)};
        if (segment.length < 2)
            break;
        segments.append(segment);
        if (segment.marker == 0xDA)
            break;
        pos += 2 + segment.length;
    }
    return segments;
}

// The first segment with the given marker, or a segment with offset -1.
inline JpegSegment findJpegSegment(const QByteArray& jpeg, int marker)
{
    for (const JpegSegment& segment : jpegSegments(jpeg)) {
        if (segment.marker == marker)
            return segment;
    }
    return {marker, -1, 0};
}
