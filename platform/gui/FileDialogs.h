#pragma once

#include "platform/Installed.h"

#include <QString>

class QWidget;

namespace platform {

// Where the program asks the user for a file to save to.  The program installs
// the desktop's save dialog at start-up; tests install one that answers with a
// path of their choosing.  With none installed, asking is a programming error
// and aborts, so a test never hangs on a modal file dialog.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or an empty text when the user cancelled.  filter is in
    // QFileDialog's form ("PNG image (*.png)").
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                 const QString& filter) = 0;
};

// Asks the installed file dialogs.
QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter);

// Installs file dialogs for their lifetime and puts back the previous ones.
using ScopedFileDialogs = Installed<FileDialogs>::Scope;

// The desktop's own save dialog (QFileDialog::getSaveFileName), modal.
class DesktopFileDialogs : public FileDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override;
};

} // namespace platform
