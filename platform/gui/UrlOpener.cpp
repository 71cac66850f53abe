#include "platform/gui/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

bool openAddress(const QString& address)
{
    return Installed<UrlOpener>::get("An address was opened with no URL opener installed").open(address);
}

QUrl addressToUrl(const QString& address)
{
    // Guesses the scheme of a bare host name the way a desktop shell does, and
    // keeps "host:port" a host rather than reading "host" as a scheme.
    return QUrl::fromUserInput(address);
}

bool DesktopUrlOpener::open(const QString& address)
{
    const QUrl url = addressToUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace platform
