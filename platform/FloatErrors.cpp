#include "platform/FloatErrors.h"

#include <cfenv>
#include <cmath>

namespace platform {

namespace {

QString messageFor(FloatingPointError::Kind kind)
{
    switch (kind) {
    case FloatingPointError::Kind::InvalidOperation:
        return QStringLiteral("Invalid floating point operation");
    case FloatingPointError::Kind::DivisionByZero:
        return QStringLiteral("Floating point division by zero");
    case FloatingPointError::Kind::Overflow:
        // Overflow, and any value outside the three kinds, falls through to the message after the
        // switch.
        break;
    }
    return QStringLiteral("Floating point overflow");
}

} // namespace

FloatingPointError::FloatingPointError(Kind kind)
    : AppError(messageFor(kind))
    , m_kind(kind)
{
}

FloatErrorScope::FloatErrorScope()
{
    std::fegetexceptflag(&m_saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

FloatErrorScope::~FloatErrorScope() { std::fesetexceptflag(&m_saved, FE_ALL_EXCEPT); }

void FloatErrorScope::check() const
{
    // glibc's fetestexcept reads both the x87 and the SSE status words.
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // Clearing every flag here means a second check() reports only arithmetic done after this one.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_INVALID)
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    if (raised & FE_DIVBYZERO)
        throw FloatingPointError(FloatingPointError::Kind::DivisionByZero);
    if (raised & FE_OVERFLOW)
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
}

double toDouble(long double value)
{
    if (std::isnan(value))
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    if (std::isinf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    const double stored = static_cast<double>(value);
    // A finite extended value too large for a double, such as 1e400L, comes out of the cast as
    // infinity and is caught here.
    if (std::isinf(stored))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return stored;
}

std::int64_t roundHalfEven(long double value)
{
    // 2^63 is exact in an extended value; the range check comes before the
    // conversion, which would be undefined outside it.
    constexpr long double limit = 9223372036854775808.0L;
    const long double rounded = std::nearbyintl(value); // default mode: nearest, ties to even
    // The negated range test also rejects a NaN, for which both comparisons are false; 2.5 rounds
    // to 2 and 3.5 to 4.
    if (!(rounded >= -limit && rounded < limit))
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    return static_cast<std::int64_t>(rounded);
}

} // namespace platform
