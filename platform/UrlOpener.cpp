#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

namespace {

UrlOpener*& installedOpener()
{
    static UrlOpener* opener = nullptr;
    return opener;
}

} // namespace

void openAddress(const QString& address)
{
    UrlOpener* opener = installedOpener();
    if (!opener)
        qFatal("An address was opened with no URL opener installed");
    opener->open(address);
}

ScopedUrlOpener::ScopedUrlOpener(UrlOpener& opener)
    : m_previous(installedOpener())
{
    installedOpener() = &opener;
}

ScopedUrlOpener::~ScopedUrlOpener() { installedOpener() = m_previous; }

QUrl addressToUrl(const QString& address)
{
    // Guesses the scheme of a bare host name the way a desktop shell does, and
    // keeps "host:port" a host rather than reading "host" as a scheme.
    return QUrl::fromUserInput(address);
}

void DesktopUrlOpener::open(const QString& address)
{
    const QUrl url = addressToUrl(address);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace platform
