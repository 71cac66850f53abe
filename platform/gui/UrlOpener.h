#pragma once

#include "platform/Installed.h"

#include <QString>
#include <QUrl>

namespace platform {

// Where the program's links go.  The program installs the DesktopUrlOpener at
// start-up; tests install one that records the addresses instead.  With none
// installed, opening an address is a programming error and aborts, so a test
// can never open a browser or a mail client by accident.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when nothing could open the address.
    virtual bool open(const QString& address) = 0;
};

// Hands the address text, as it is, to the installed opener; false when it
// could not be opened.
bool openAddress(const QString& address);

// Installs an opener for its lifetime and puts back the previous one.
using ScopedUrlOpener = Installed<UrlOpener>::Scope;

// What an address text opens as: a text with a scheme ("mailto:...",
// "https://...") keeps it; a bare host name such as "www.tessellon.example"
// becomes an http:// address, and one starting "ftp." an ftp:// address.
QUrl addressToUrl(const QString& address);

// Opens addresses with the desktop's handler for their scheme (the browser,
// the mail client).  No shell and no command line is built from the text.
// It does not wait for the handler; it fails when the desktop has no handler
// for the address or could not start it.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString& address) override;
};

} // namespace platform
