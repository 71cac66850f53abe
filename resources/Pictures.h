#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace resources {

// The About window's picture, decoded from the JPEG compiled into the
// program; a null image and a message in *error if it cannot be decoded.
QImage aboutPicture(QString* error = nullptr);

// The application icon, 32 x 32.
QIcon applicationIcon();

} // namespace resources
