/*
 * Turns each error kind into a short fixed English name, the one AppError::what() gives for a log.
 */
#include "numbers/AppError.h"

namespace platform {

const char* errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::NotANumber:
        return "not a number";
    case ErrorKind::InvalidOperation:
        return "invalid floating point operation";
    case ErrorKind::DivisionByZero:
        return "floating point division by zero";
    case ErrorKind::Overflow:
        return "floating point overflow";
    case ErrorKind::TintOutOfRange:
        return "tint out of range";
    case ErrorKind::RulingOutOfRange:
        return "screen ruling out of range";
    case ErrorKind::RegisterErrorOutOfRange:
        return "register error out of range";
    case ErrorKind::LibraryMissing:
        return "library missing";
    case ErrorKind::LibraryIncomplete:
        return "library incomplete";
    case ErrorKind::TransformUnplanned:
        return "transform cannot be planned";
    case ErrorKind::VersionUnreadable:
        return "version information unreadable";
    case ErrorKind::DotRadiusFailed:
        return "dot radius cannot be computed";
    // OutOfMemory leaves the switch and takes the final return, which also answers any value
    // outside the listed kinds, so a string is always returned.
    case ErrorKind::OutOfMemory:
        break;
    }
    return "out of memory";
}

// The names are string literals, so the pointer outlives the exception and nothing here can throw.
const char* AppError::what() const noexcept { return errorKindName(m_kind); }

} // namespace platform
