/*
 * Sends each message-box request to the installed DialogPresenter; when none is installed,
 * Installed fails with the message below. Also builds the texts that every presenter shares: the
 * error box's full-stop rule, the unopened-address notice and the replace question.
 */
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    // Compares UTF-16 code units, so "Saved" becomes "Saved.", while "Saved." and "(none)" stay as
    // they are because "." and ")" do not sort after ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message) { presenter().showErrorBox(errorBoxText(message)); }

void ShowMessage(const QString& message) { presenter().showMessage(message); }

void showAddressNotOpened(const QString& address) { presenter().showAddressNotOpened(address); }

bool askToReplace(const QString& path) { return presenter().askToReplace(path); }

QString DialogPresenter::addressNotOpenedText(const QString& address)
{
    return QStringLiteral("This address could not be opened:\n\n") + address;
}

QString DialogPresenter::replaceQuestionText(const QString& path)
{
    // The save dialog's own words, but with the whole path: the name may have
    // gained its extension after the dialog closed.
    return QCoreApplication::translate("platform", "%1 already exists.\nDo you want to replace it?")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace platform
