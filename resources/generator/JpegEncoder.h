#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace assets {

enum class JpegScan { Baseline, Progressive };

// Encodes an image as JFIF with libjpeg: grey when the image is
// Format_Grayscale8, YCbCr otherwise.  The output depends only on the pixels
// and the arguments (integer DCT, optimised Huffman tables).  A comment, even
// an empty one, goes into a COM segment between the JFIF header and the tables.
// Returns an empty array when libjpeg fails.
QByteArray encodeJpeg(const QImage& image, int quality, JpegScan scan = JpegScan::Baseline,
                      const std::optional<QByteArray>& comment = {});

} // namespace assets
