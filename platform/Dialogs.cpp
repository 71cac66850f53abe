#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace platform {

namespace {

DialogPresenter*& installedPresenter()
{
    static DialogPresenter* presenter = nullptr;
    return presenter;
}

DialogPresenter& presenter()
{
    DialogPresenter* installed = installedPresenter();
    if (!installed)
        qFatal("A message box was shown with no dialog presenter installed");
    return *installed;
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

ScopedDialogPresenter::ScopedDialogPresenter(DialogPresenter& presenter)
    : m_previous(installedPresenter())
{
    installedPresenter() = &presenter;
}

ScopedDialogPresenter::~ScopedDialogPresenter() { installedPresenter() = m_previous; }

} // namespace platform
