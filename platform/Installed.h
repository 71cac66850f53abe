#pragma once

#include <QtGlobal>

#include <utility>

namespace platform {

// The one implementation of a seam that the whole program uses, such as the
// message boxes or the link opener.  The program installs the real one at
// start-up; tests install one that records instead.  Using a seam with nothing
// installed is a programming error and aborts, so a test fails instead of
// hanging on a modal box or opening a browser.
template <typename Service>
class Installed {
public:
    // The installed implementation; `missing` is the message to abort with
    // when there is none.
    static Service& get(const char* missing)
    {
        if (!s_service)
            qFatal("%s", missing);
        return *s_service;
    }

    // The installed implementation, or null for a seam with a default of its own.
    static Service* find() { return s_service; }

    // Installs an implementation for its lifetime and puts back the previous one.
    class Scope {
    public:
        explicit Scope(Service& service)
            : m_previous(std::exchange(s_service, &service))
        {
        }
        ~Scope() { s_service = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Service* m_previous;
    };

private:
    static inline Service* s_service = nullptr;
};

} // namespace platform
