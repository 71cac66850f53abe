/*
 * Passes the program's save and open questions to the installed FileDialogs implementation; with
 * none installed the program aborts. DesktopFileDialogs answers them with Qt's dialogs, running a
 * configured QFileDialog modally to save and using Qt's static dialog to open.
 */
#include "platform/gui/FileDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace platform {

QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter)
{
    return Installed<FileDialogs>::get("no file dialogs installed")
        .saveFileName(parent, caption, suggestedName, filter);
}

QString openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return Installed<FileDialogs>::get("no file dialogs installed").openFileName(parent, caption, filter);
}

QString filterExtension(const QString& filter)
{
    // The first *.ext pattern in the filter gives the extension: Text files (*.txt *.log) gives
    // txt, and a filter with none gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& caption,
                                            const QString& suggestedName, const QString& filter)
{
    // Given a file's path, the dialog opens in its folder with its name typed.
    auto dialog = std::make_unique<QFileDialog>(parent, caption, suggestedName, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user choose a name that does not exist yet; clearing DontConfirmOverwrite
    // makes the dialog ask before it replaces an existing file.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(filterExtension(filter));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

QString DesktopFileDialogs::saveFileName(QWidget* parent, const QString& caption,
                                         const QString& suggestedName, const QString& filter)
{
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(parent, caption, suggestedName, filter);
    // A cancelled dialog gives an empty string, as does an accepted one with no selection, through
    // value(0).
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

} // namespace platform

namespace platform {

QString DesktopFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

} // namespace platform
