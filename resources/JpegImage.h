#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace resources {

// The largest picture decodeJpeg accepts, in either direction; it refuses a
// larger one before allocating anything for its pixels.
constexpr int maxJpegSide = 8192;

// Decodes a baseline or progressive JFIF image, colour or grey, into
// Format_RGB888.  A corrupt, truncated, empty or oversized image yields a null
// QImage and a message in *error (left alone on success).  libjpeg prints
// nothing and never ends the program: every libjpeg error and every warning
// (damaged data, a premature end of the file) ends the decode with its message.
QImage decodeJpeg(const QByteArray& data, QString* error = nullptr);

} // namespace resources
