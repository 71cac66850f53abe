#pragma once

#include "platform/Installed.h"

#include <QString>

namespace platform {

// Where the program's two kinds of message boxes go.  The program installs the
// real, modal boxes at start-up; tests install a presenter that records what
// would have been shown.  With none installed a box is a programming error and
// aborts, so a test fails instead of hanging on a modal dialog.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // The standard error box: application title, stop icon, one "OK".
    virtual void showErrorBox(const QString& text) = 0;
    // The plain message box: application title, no icon, one "OK".
    virtual void showMessage(const QString& text) = 0;
    // Says that an address could not be opened and shows it so that the user
    // can copy it.  Without a box of its own, a plain message box says it.
    virtual void showAddressNotOpened(const QString& address) { showMessage(addressNotOpenedText(address)); }
    // Asks whether the existing file at `path` may be replaced: true for
    // "Yes"; "No", the default, keeps the file.
    virtual bool askToReplace(const QString& path) = 0;

    static QString addressNotOpenedText(const QString& address);
    static QString replaceQuestionText(const QString& path);
};

// The application title, set once at start-up and read wherever it is shown.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Reports an error message in the standard error box, after the full-stop rule.
void showErrorBox(const QString& message);
void ShowMessage(const QString& message);
// Reports a mail or web address that nothing on this desktop could open.
void showAddressNotOpened(const QString& address);
// Asks whether the existing file at `path` may be replaced.
bool askToReplace(const QString& path);

// The error box adds a full stop to a non-empty message whose last character
// sorts after "." (so not after ".", a blank, "!", ")", "," or "-").
QString errorBoxText(const QString& message);

// Installs a presenter for its lifetime and puts back the previous one.
using ScopedDialogPresenter = Installed<DialogPresenter>::Scope;

} // namespace platform
