#pragma once

#include <QByteArray>
#include <QString>

namespace assets {

// The About picture's file is a baseline JFIF of exactly this many bytes.
constexpr qsizetype aboutJpegSize = 5000;

struct AboutJpeg {
    QByteArray bytes;     // empty when no quality fits
    int quality = 0;      // the libjpeg quality used
    int paddingBytes = 0; // bytes of the COM segment that pads the file to its size
};

// Encodes the About picture at the highest quality whose file fits, and pads
// it to the exact size with a comment segment in front of the tables.
AboutJpeg makeAboutJpeg();

// The icon as a PNG with its 256-colour palette.
QByteArray makeIconPng();

// Writes about.jpg and tessellon.png into an existing directory.
bool writeAssets(const QString& directory, QString* error);

} // namespace assets
