#pragma once

#include "model/Coverage.h"
#include "model/Plate.h"

#include <array>

// The window's four input fields as the coverage model sees them: their
// bounds and the values they start with.  The main window's stored layout
// repeats these numbers; a test holds the two together.
namespace model {

// The window's two plates at start and after Reset.
inline constexpr std::array<Plate, 2> DefaultPlates{{{40, 10}, {60, 10}}};

// The dot gain check cuts a dot gain to its field's maximum.  A density is
// held to the coverage limit minus its dot gain instead of its field's
// maximum, and nothing holds either field to its minimum.
inline constexpr double DotGainMaxValue = 35;
inline constexpr double DensityMaxValue = 100;
inline constexpr double DensityMinValue = 1;

// The density limit at start and after Reset: the coverage limit minus the
// default dot gain (both plates start with the same one).
inline constexpr double InitialDensityLimit = CoverageLimit - DefaultPlates[0].dotGain;
static_assert(DefaultPlates[0].dotGain == DefaultPlates[1].dotGain);

} // namespace model
