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

// The window's icon is 32 x 32; launchers and high-density screens get the
// larger ones, installed as hicolor/<side>x<side>/apps/tessellon.png.
constexpr int windowIconSide = 32;
constexpr int launcherIconSides[] = {48, 64, 128, 256};

// The file an icon of that side is kept in: tessellon.png for the window's,
// tessellon-<side>.png for the others.
QString iconFileName(int side);

// The icon as a PNG with its 256-colour palette.
QByteArray makeIconPng(int side = windowIconSide);

// Writes about.jpg and every icon size into an existing directory.
bool writeAssets(const QString& directory, QString* error);

} // namespace assets
