#include "numbers/FloatErrors.h"

#include <cfenv>
#include <cmath>

namespace platform {

namespace {

constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

} // namespace

// Testing the flags is cheap; clearing and setting them rewrites the x87
// environment, so it is done only when an error flag is really raised, which
// the program's arithmetic almost never does.
FloatErrorScope::FloatErrorScope()
    : m_saved(std::fetestexcept(ErrorFlags))
{
    if (m_saved != 0)
        std::feclearexcept(m_saved);
}

FloatErrorScope::~FloatErrorScope()
{
    const int raised = std::fetestexcept(ErrorFlags);
    if (raised == m_saved)
        return;
    if (const int extra = raised & ~m_saved)
        std::feclearexcept(extra);
    if (const int missing = m_saved & ~raised)
        std::feraiseexcept(missing);
}

void FloatErrorScope::check() const
{
    // glibc's fetestexcept reads both the x87 and the SSE status words.
    const int raised = std::fetestexcept(ErrorFlags);
    if (raised == 0)
        return;
    std::feclearexcept(raised);
    if (raised & FE_INVALID)
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    if (raised & FE_DIVBYZERO)
        throw FloatingPointError(FloatingPointError::Kind::DivisionByZero);
    throw FloatingPointError(FloatingPointError::Kind::Overflow);
}

double toDouble(long double value)
{
    if (std::isnan(value))
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    if (std::isinf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return stored;
}

std::int64_t roundHalfEven(long double value)
{
    // 2^63 is exact in an extended value; the range check comes before the
    // conversion, which would be undefined outside it.
    constexpr long double limit = 9223372036854775808.0L;
    // Default mode: nearest, ties to even.  rintl may raise "inexact", which
    // passes silently, and is much faster than nearbyintl, which saves and
    // restores the whole floating-point environment to avoid that flag.
    const long double rounded = std::rintl(value);
    if (!(rounded >= -limit && rounded < limit))
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    return static_cast<std::int64_t>(rounded);
}

} // namespace platform
