/*
 * Reads the pictures compiled into the program: the About JPEG through decodeJpeg, which reports
 * damage in *error, and the icon through QIcon.
 */
#include "resources/Pictures.h"

#include "resources/JpegImage.h"

#include <QFile>

namespace resources {

QImage aboutPicture(QString* error)
{
    QFile file(QStringLiteral(":/about.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return resources::decodeJpeg(file.readAll(), error);
}

QIcon applicationIcon() { return QIcon(QStringLiteral(":/tessellon.png")); }

} // namespace resources
