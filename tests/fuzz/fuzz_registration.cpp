// The registration analysis on any numbers: the lens area of two circles and
// the coverage at an offset must stay within their geometric bounds for every
// finite input, and the whole analysis must finish for any coverages, and
// for any dot shape and tints, with any positive ruling and register error.
// Only the program's own errors may come out (a bad tint, ruling or error).
// Every analysis that succeeds has ordered percentiles inside its extremes,
// finite figures, a rank from 0 to 100 and the exact mean a1 + a2 - a1*a2/100.
// Most inputs use a small grid; one in sixteen the window's.
#include "fuzz/FuzzInput.h"
#include "model/DotShape.h"
#include "model/Registration.h"
#include "numbers/AppError.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

constexpr double Pi = 3.14159265358979323846;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool finite(std::initializer_list<double> values)
{
    for (const double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

void analyse(FuzzInput& input)
{
    const auto r1 = input.take<double>();
    const auto r2 = input.take<double>();
    const auto d = input.take<double>();
    const double lens = model::lensArea(r1, r2, d);
    // Radii up to 1E100 keep the smaller circle's area finite.
    if (finite({r1, r2, d}) && r1 >= 0 && r2 >= 0 && d >= 0 && r1 < 1e100 && r2 < 1e100) {
        const double smaller = std::fmin(r1, r2);
        check(lens >= 0 && lens <= Pi * smaller * smaller * (1 + 1e-9) + 1e-300);
    }

    const auto effective1 = input.take<double>();
    const auto effective2 = input.take<double>();
    const auto dx = input.take<double>();
    const auto dy = input.take<double>();
    const double coverage = model::coverageAtOffset(effective1, effective2, dx, dy);
    if (finite({effective1, effective2, dx, dy}))
        check(coverage >= -1e-9 && coverage <= 100 + 1e-9);
    model::exactMeanCoverage(effective1, effective2);

    const auto average = input.take<double>();
    const auto ruling = input.take<double>();
    const auto sigma = input.take<double>();
    const int grid = input.take<std::uint8_t>() % 33; // small: the grid is squared
    model::analyseRegistration(effective1, effective2, average, ruling, sigma, grid);

    const auto shapeByte = input.take<std::uint8_t>();
    const model::DotShape shape = model::dotShapes()[shapeByte % model::DotShapeCount];
    const auto tint1 = input.take<double>();
    const auto tint2 = input.take<double>();
    const bool windowGrid = (shapeByte >> 4) == 0;
    const int shapeGrid = windowGrid ? model::DefaultRegistrationGrid : input.take<std::uint8_t>() % 65;
    const std::optional<double> rankAt = (shapeByte & 8) ? std::optional<double>(average) : std::nullopt;
    const model::RegistrationAnalysis a =
        model::analyseRegistration({shape, tint1, tint2, rankAt, ruling, sigma, shapeGrid});
    check(finite({a.mapMinimum, a.mapMaximum, a.exactMean, a.p5, a.p25, a.median, a.p75, a.p95,
                  a.gaussianMean, a.gaussianP5, a.gaussianP95, a.cellMicrometres}));
    const double ordered[] = {a.mapMinimum, a.p5, a.p25, a.median, a.p75, a.p95, a.mapMaximum};
    for (std::size_t k = 1; k < std::size(ordered); ++k)
        check(ordered[k - 1] <= ordered[k]);
    check(a.mapMinimum <= a.gaussianP5 && a.gaussianP5 <= a.gaussianP95 && a.gaussianP95 <= a.mapMaximum);
    check(a.mapMinimum <= a.gaussianMean && a.gaussianMean <= a.mapMaximum);
    check(a.midpointRank >= 0 && a.midpointRank <= 100);
    check(std::abs(a.exactMean - (tint1 + tint2 - tint1 * tint2 / 100)) < 1e-9);
    check(std::abs(a.mapMinimum - std::fmax(tint1, tint2)) < 1e-6);
    check(a.mapMaximum <= std::fmin(100.0, tint1 + tint2) + 1e-9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    try {
        analyse(input);
    } catch (const platform::AppError&) {
        // a ruling or register error the analysis refuses
    }
    return 0;
}
