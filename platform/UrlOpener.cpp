#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

void openAddress(const QString& address)
{
    Installed<UrlOpener>::get("An address was opened with no URL opener installed").open(address);
}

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
