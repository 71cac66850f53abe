#pragma once

#include "model/Coverage.h"

// The window's four input fields as the coverage model sees them: their
// bounds and the values they start with.  The main window's stored layout
// repeats these numbers; a test holds the two together.
namespace model {

// The four inputs in the order of the window's layout.
struct PlateValues {
    double density1 = 0;
    double dotGain1 = 0;
    double density2 = 0;
    double dotGain2 = 0;
};

// At start and after Reset.
inline constexpr PlateValues DefaultValues{40, 10, 60, 10};

// The dot gain check cuts a dot gain to its field's maximum.  A density is
// held to the coverage limit minus its dot gain instead of its field's
// maximum, and nothing holds either field to its minimum.
inline constexpr double DotGainMaxValue = 35;
inline constexpr double DensityMaxValue = 100;
inline constexpr double DensityMinValue = 1;

// The density limit at start and after Reset: the coverage limit minus the
// default dot gain (both plates start with the same one).
inline constexpr double InitialDensityLimit = CoverageLimit - DefaultValues.dotGain1;
static_assert(DefaultValues.dotGain1 == DefaultValues.dotGain2);

} // namespace model
