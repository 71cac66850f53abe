#pragma once

#include "numbers/AppError.h"

#include <QString>

// tessellon-calc's words for the model's errors, plain and untranslated, as
// they go into a row's error or onto standard error.  The windows have their
// own (platform/ErrorMessages).
namespace cli {

// Memory ran out: written as it is, since making words would need memory.
inline constexpr const char* OutOfMemoryText = "memory ran out; the output ends after the last complete row";

// The error as a sentence of its own: a row that failed without a field to
// name, or a check of the window's that failed.
QString errorText(const platform::AppError& error);

// Why a field's text failed, after the field's name and text:
// "density1 '1e999': floating point overflow".
QString failureReason(platform::ErrorKind kind);

} // namespace cli
