#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace platform {

namespace {

DialogPresenter& presenter()
{
    return Installed<DialogPresenter>::get("A message box was shown with no dialog presenter installed");
}

} // namespace

QString applicationTitle() { return QCoreApplication::applicationName(); }

void setApplicationTitle(const QString& title) { QCoreApplication::setApplicationName(title); }

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message) { presenter().showErrorBox(errorBoxText(message)); }

void ShowMessage(const QString& message) { presenter().showMessage(message); }

void showAddressNotOpened(const QString& address) { presenter().showAddressNotOpened(address); }

QString DialogPresenter::addressNotOpenedText(const QString& address)
{
    return QStringLiteral("This address could not be opened:\n\n") + address;
}

} // namespace platform
