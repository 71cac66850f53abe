#pragma once

#include "numbers/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ErrorMessages.h"

#include <new>
#include <utility>

namespace platform {

// Every event handler runs inside this guard.  A failure that leaves the
// handler ends that handler only: its message goes to the standard error box
// and the program goes on.  A handler nested inside another (a change event
// raised by a handler's own write) reports its own error, and the outer
// handler continues.  No exception ever crosses Qt's event loop.
template <typename Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const AppError& error) {
        showErrorBox(errorMessage(error));
    } catch (const std::bad_alloc&) {
        showErrorBox(errorMessage(AppError(ErrorKind::OutOfMemory)));
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

} // namespace platform
