// The registration analysis on any numbers: the lens area of two circles and
// the coverage at an offset must stay within their geometric bounds for every
// finite input, and the whole analysis on a small grid must finish for any
// coverages and any positive ruling and register error.  Only the program's
// own errors and the analysis's refusal of a bad ruling or error may come out.
#include "fuzz/FuzzInput.h"
#include "model/Registration.h"
#include "numbers/AppError.h"

#include <cmath>
#include <cstdlib>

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
