#include "platform/gui/FileDialogs.h"

#include <QFileDialog>

namespace platform {

QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter)
{
    return Installed<FileDialogs>::get("no file dialogs installed")
        .saveFileName(parent, caption, suggestedName, filter);
}

QString DesktopFileDialogs::saveFileName(QWidget* parent, const QString& caption,
                                         const QString& suggestedName, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}

} // namespace platform
