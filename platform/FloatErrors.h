#pragma once

#include "platform/AppError.h"

#include <cstdint>

namespace platform {

// The three floating-point failures that are errors; underflow and inexact
// results pass silently.
class FloatingPointError : public AppError {
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };

    explicit FloatingPointError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Clears the floating-point status flags on construction; check() raises the
// first error the arithmetic since then has flagged (invalid operation, then
// division by zero, then overflow).  Results should pass through toDouble or
// a named variable before check() so that the arithmetic has really happened.
class FloatErrorScope {
public:
    FloatErrorScope();
    void check() const;
};

// Stores an extended value into a double: a value the double cannot hold is an
// overflow, never an infinity; a NaN is an invalid operation.
double toDouble(long double value);

// Rounds to the nearest 64-bit integer, ties to even; a value outside that
// range (or not a number) is an invalid operation.
std::int64_t roundHalfEven(long double value);

} // namespace platform
