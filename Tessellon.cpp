#include "platform/Dialogs.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/UrlOpener.h"
#include "resources/Pictures.h"
#include "ui/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    // Where QSettings keeps what the windows remember between runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    app.setWindowIcon(resources::applicationIcon());
    platform::MessageBoxPresenter messageBoxes;
    platform::ScopedDialogPresenter dialogs(messageBoxes);
    platform::DesktopFileDialogs fileDialogs;
    platform::ScopedFileDialogs fileDialogScope(fileDialogs);
    platform::DesktopUrlOpener desktopOpener;
    platform::ScopedUrlOpener opener(desktopOpener);

    TMainFrm mainWindow;
    mainWindow.show();
    return app.exec();
}
