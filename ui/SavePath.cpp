#include "ui/SavePath.h"

#include "platform/Dialogs.h"
#include "platform/gui/FileDialogs.h"
#include "ui/RegistrationExport.h"

#include <QFileInfo>

namespace ui {

QString chooseSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                       const QString& filter, const QString& extension)
{
    const QString answer = platform::saveFileName(parent, caption, suggestedName, filter);
    if (answer.isEmpty())
        return {};
    const QString path = withExtension(answer, extension);
    // The dialog asked about the name it returned, not about this one.
    if (path != answer && QFileInfo::exists(path) && !platform::askToReplace(path))
        return {};
    return path;
}

} // namespace ui
