#pragma once

#include "numbers/AppError.h"

#include <cfenv>
#include <cstdint>

namespace platform {

// The three floating-point failures that are errors; underflow and inexact
// results pass silently.
class FloatingPointError : public AppError {
public:
    // InvalidOperation, DivisionByZero or Overflow.
    using Kind = ErrorKind;

    explicit FloatingPointError(Kind kind)
        : AppError(kind)
    {
    }
};

// Watches the three error flags (invalid operation, division by zero,
// overflow) over a stretch of arithmetic: construction saves those raised so
// far and clears them; check() raises the first error flagged since then
// (invalid operation, then division by zero, then overflow); destruction puts
// the saved ones back, so a scope opened inside another leaves the outer
// one's flags as they were.  Underflow and inexact, which pass silently, are
// left alone.  Results should pass through toDouble or a named variable before
// check() so that the arithmetic has really happened.
class FloatErrorScope {
public:
    FloatErrorScope();
    ~FloatErrorScope();
    FloatErrorScope(const FloatErrorScope&) = delete;
    FloatErrorScope& operator=(const FloatErrorScope&) = delete;
    void check() const;

private:
    int m_saved; // the error flags raised before the scope
};

// Stores an extended value into a double: a value the double cannot hold is an
// overflow, never an infinity; a NaN is an invalid operation.
double toDouble(long double value);

// Rounds to the nearest 64-bit integer, ties to even; a value outside that
// range (or not a number) is an invalid operation.
std::int64_t roundHalfEven(long double value);

} // namespace platform
