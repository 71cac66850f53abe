#include "platform/gui/MessageBoxes.h"

namespace platform {

namespace {

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& text)
{
    // No parent: application modal and centred on the screen.  With OK as the
    // only button, Enter and Escape both press it.
    auto box = std::make_unique<QMessageBox>(icon, applicationTitle(), text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> makeErrorBox(const QString& text)
{
    return makeBox(QMessageBox::Critical, text);
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text)
{
    return makeBox(QMessageBox::NoIcon, text);
}

std::unique_ptr<QMessageBox> makeAddressNotOpenedBox(const QString& address)
{
    auto box = makeBox(QMessageBox::Warning, DialogPresenter::addressNotOpenedText(address));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

std::unique_ptr<QMessageBox> makeReplaceBox(const QString& path)
{
    auto box = makeBox(QMessageBox::Warning, DialogPresenter::replaceQuestionText(path));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Replacing loses the file: a hasty Enter must not do it.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

void MessageBoxPresenter::showErrorBox(const QString& text) { makeErrorBox(text)->exec(); }

void MessageBoxPresenter::showMessage(const QString& text) { makeMessageBox(text)->exec(); }

void MessageBoxPresenter::showAddressNotOpened(const QString& address)
{
    makeAddressNotOpenedBox(address)->exec();
}

bool MessageBoxPresenter::askToReplace(const QString& path)
{
    return makeReplaceBox(path)->exec() == QMessageBox::Yes;
}

} // namespace platform
