#pragma once

#include "platform/gui/UrlOpener.h"

#include <QStringList>

#include <utility>

// Records the addresses the code under test would open, in order, instead of
// starting a browser or a mail client.  Tests that use it link tessellon_platform_gui.
class RecordingUrlOpener : public platform::UrlOpener {
public:
    RecordingUrlOpener()
        : m_scope(*this)
    {
    }

    // Records the address and answers `succeeds`.
    bool open(const QString& address) override
    {
        opened << address;
        return succeeds;
    }

    // Returns what was opened since the last call and forgets it.
    QStringList take() { return std::exchange(opened, {}); }

    QStringList opened;
    // False stands for a desktop with no mail client or browser.
    bool succeeds = true;

private:
    platform::ScopedUrlOpener m_scope;
};
