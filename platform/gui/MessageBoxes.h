#pragma once

#include "platform/Dialogs.h"

#include <QMessageBox>

#include <memory>

namespace platform {

// The real, modal message boxes, centred on the screen and captioned with the
// application title.  Installed once at start-up.
class MessageBoxPresenter : public DialogPresenter {
public:
    void showErrorBox(const QString& text) override;
    void showMessage(const QString& text) override;
    void showAddressNotOpened(const QString& address) override;
    bool askToReplace(const QString& path) override;
};

// The boxes themselves, ready to exec(); separate so that their make-up can be
// checked without showing them.
std::unique_ptr<QMessageBox> makeErrorBox(const QString& text);
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text);
// A warning box whose text, the address included, can be selected and copied.
std::unique_ptr<QMessageBox> makeAddressNotOpenedBox(const QString& address);
// A warning box asking whether to replace an existing file: Yes or No, with
// No pressed by Enter and Escape alike.
std::unique_ptr<QMessageBox> makeReplaceBox(const QString& path);

} // namespace platform
