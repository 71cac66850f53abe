#pragma once

#include "numbers/AppError.h"

#include <QString>

namespace platform {

// The windows' words for an error the model reports: the error box's text,
// translatable.  tessellon-calc has its own (cli/ErrorText).
QString errorMessage(const AppError& error);

} // namespace platform
