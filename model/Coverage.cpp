#include "model/Coverage.h"

#include "numbers/FloatErrors.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

constexpr long double PiExtended = 3.14159265358979323846264338327950288L;

// Each plate-2 dot overlaps four plate-1 dots, and one cell holds one dot of each.
constexpr long double LensesPerCell = 4.0L;

// Kept extended: as the double -2.55, 70 % would give grey level 77 instead of 76.
constexpr long double GreySlope = -2.55L;
constexpr long double GreyBase = 255.0L;

long double square(long double x) { return x * x; }

long double arcCos(long double x) { return std::atan2(std::sqrt(1.0L - x * x), x); }

// Area common to two overlapping circles whose common chord lies at a1 and a2
// from their centres.
long double lensAreaAtChord(double r1, double r2, double a1, double a2)
{
    return square(r1) * arcCos(a1 / static_cast<long double>(r1))
           + square(r2) * arcCos(a2 / static_cast<long double>(r2)) - a1 * std::sqrt(square(r1) - square(a1))
           - a2 * std::sqrt(square(r2) - square(a2));
}

// Percent of a cell covered by a dot of radius r.
long double dotCoverage(double radius, double cellPitch)
{
    return PiExtended * square(radius) / square(cellPitch) * 100.0L;
}

} // namespace

double CappedCoverage(double density, double dotGain)
{
    if (static_cast<long double>(density) + dotGain > CoverageLimit)
        return CoverageLimit;
    if (density == 0)
        return 0;
    return platform::toDouble(static_cast<long double>(density) + dotGain);
}

std::optional<double> DotRadius(double coverage, double cellPitch)
{
    if (coverage < 0) // the square root of a negative coverage
        return std::nullopt;
    try {
        platform::FloatErrorScope scope;
        const double radius = platform::toDouble(std::sqrt(coverage / PiExtended) * (cellPitch / 10.0L));
        scope.check();
        return radius;
    } catch (const platform::FloatingPointError&) {
        return std::nullopt;
    }
}

namespace {

double radiusOrNone(double coverage, double cellPitch, const RadiusFailureReporter& onRadiusFailure)
{
    const std::optional<double> radius = DotRadius(coverage, cellPitch);
    if (!radius && onRadiusFailure)
        onRadiusFailure();
    return radius.value_or(0.0);
}

} // namespace

CoverageResult CalculateCoverage(const Plates& plates, const RadiusFailureReporter& onRadiusFailure,
                                 double cellPitch)
{
    platform::FloatErrorScope scope;
    CoverageResult result;
    const double d = platform::toDouble(cellPitch / std::sqrt(2.0L)); // plate-1 dot to nearest plate-2 dot

    // Every plate's coverage before any radius: a failed radius is reported
    // only once every coverage has been computed.
    result.effective.reserve(plates.size());
    for (const Plate& plate : plates)
        result.effective.push_back(CappedCoverage(plate.density, plate.dotGain));
    result.radius.reserve(plates.size());
    for (const double effective : result.effective)
        result.radius.push_back(radiusOrNone(effective, cellPitch, onRadiusFailure));
    const double r1 = result.radius.size() > 0 ? result.radius[0] : 0.0;
    const double r2 = result.radius.size() > 1 ? result.radius[1] : 0.0;

    // Distances from each dot's centre to the common chord of the two circles.
    const double a1 = platform::toDouble((square(d) + square(r1) - square(r2)) / (2.0L * d));
    const double a2 = platform::toDouble((square(d) + square(r2) - square(r1)) / (2.0L * d));
    // Dots apart or just touching share nothing.  Within the coverage limit a
    // dot never lies inside another, and the four lenses around a plate-2 dot
    // lie in four distinct plate-1 dots, so they never overlap each other.
    result.lensArea =
        static_cast<long double>(r1) + r2 > d ? platform::toDouble(lensAreaAtChord(r1, r2, a1, a2)) : 0.0;

    result.maximum = platform::toDouble(
        (PiExtended * square(r1) + PiExtended * square(r2) - LensesPerCell * result.lensArea)
        / square(cellPitch) * 100.0L);
    const double c1 = platform::toDouble(dotCoverage(r1, cellPitch));
    const double c2 = platform::toDouble(dotCoverage(r2, cellPitch));
    result.minimum = c2 > c1 ? c2 : c1;
    result.average = platform::toDouble((static_cast<long double>(result.maximum) + result.minimum) / 2.0L);
    scope.check();
    return result;
}

namespace {

long double greyValue(double percentage) { return GreyBase + percentage * GreySlope; }

} // namespace

std::uint32_t GetGreyColour(double percentage)
{
    const std::int64_t level = platform::roundHalfEven(greyValue(percentage));
    const std::uint32_t grey = static_cast<std::uint32_t>(level) & 0xFFu;
    return grey * 0x010101u;
}

ClampedGrey ClampedGreyLevel(double percentage)
{
    const long double value = greyValue(percentage);
    // Held before rounding, so no value is too large to round; 255.5 would
    // round to 256.
    const long double held = std::clamp(value, 0.0L, 255.0L);
    return {static_cast<int>(platform::roundHalfEven(held)), value < -0.5L || value >= 255.5L};
}

} // namespace model
