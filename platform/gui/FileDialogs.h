#pragma once

#include "platform/Installed.h"

#include <QString>

#include <memory>

class QFileDialog;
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
    // QFileDialog's form ("PNG image (*.png)").  A file that exists under the
    // name returned has been confirmed for replacing by the dialog itself.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                 const QString& filter) = 0;
    // The file chosen to open, or an empty text when the user cancelled.
    // Dialogs that never open files answer as a cancel.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter)
    {
        Q_UNUSED(parent);
        Q_UNUSED(caption);
        Q_UNUSED(filter);
        return {};
    }
};

// Asks the installed file dialogs.
QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter);

QString openFileName(QWidget* parent, const QString& caption, const QString& filter);

// Installs file dialogs for their lifetime and puts back the previous ones.
using ScopedFileDialogs = Installed<FileDialogs>::Scope;

// The desktop's own save dialog, modal.
class DesktopFileDialogs : public FileDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
};

// The save dialog, ready to exec(); separate so that its make-up can be checked
// without showing it.  It adds the filter's extension to a name typed without
// one before it asks whether an existing file may be replaced, so the question
// is about the file that will be written.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const QString& caption,
                                            const QString& suggestedName, const QString& filter);

// The extension of the filter's first pattern ("png" for "PNG image (*.png)"),
// or none.
QString filterExtension(const QString& filter);

} // namespace platform
