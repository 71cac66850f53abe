// The coverage calculation on any four doubles (infinities, NaN, huge and
// negative values included), with the swatch colours of every figure.  Only
// the program's own errors may come out; inside the range the plate checks
// keep the inputs in, the figures must make sense.
#include "fuzz/FuzzInput.h"
#include "model/Coverage.h"
#include "numbers/AppError.h"

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool inRange(double coverage) { return coverage >= 0 && coverage <= model::CoverageLimit; }

void calculate(double density1, double dotGain1, double density2, double dotGain2)
{
    for (const double value : {density1, dotGain1, density2, dotGain2})
        model::GetGreyColour(value);
    const double effective1 = model::CappedCoverage(density1, dotGain1);
    model::DotRadius(effective1);

    int failedRadii = 0;
    const model::CoverageResult result =
        model::CalculateCoverage({{density1, dotGain1}, {density2, dotGain2}}, [&] { ++failedRadii; });
    check(failedRadii <= 2);
    for (const double figure : {result.minimum, result.average, result.maximum})
        model::GetGreyColour(figure);

    // Two plates within the limit: no failure, and 0 <= min <= avg <= max <= 100.
    if (inRange(result.effective[0]) && inRange(result.effective[1])) {
        const double slack = 1e-9;
        check(failedRadii == 0);
        check(result.minimum >= -slack);
        check(result.minimum <= result.average + slack);
        check(result.average <= result.maximum + slack);
        check(result.maximum <= 100 + slack);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto density1 = input.take<double>();
    const auto dotGain1 = input.take<double>();
    const auto density2 = input.take<double>();
    const auto dotGain2 = input.take<double>();
    try {
        calculate(density1, dotGain1, density2, dotGain2);
    } catch (const platform::AppError&) {
        // the floating-point errors the window reports; anything else ends the run
    }
    return 0;
}
