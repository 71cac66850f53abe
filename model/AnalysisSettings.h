#pragma once

#include "model/DotShape.h"
#include "model/Registration.h"

#include <optional>

// Everything the registration analysis takes beside the plates: one record
// that the command line, the registration window and the remembered settings
// fill in, and one check that all three go through, so that they accept and
// refuse the same values.
namespace model {

struct AnalysisSettings {
    double rulingLpi = DefaultRulingLpi;
    double sigmaMicrometres = DefaultSigmaMicrometres; // 0: a press in perfect register
    DotShape shape = DotShape::SimpleDot;
    // The map's points along each side; see RegistrationRequest::gridSize.
    int gridSize = DefaultRegistrationGrid;
};

// Why a setting cannot be used.  The words are the caller's: the window and
// tessellon-calc each state the setting's range in their own way.
enum class SettingsProblem {
    RulingOutOfRange, // not a number from MinimumRulingLpi to MaximumRulingLpi (PressUnits.h)
    SigmaOutOfRange,  // not a number from MinimumSigmaMicrometres to MaximumSigmaMicrometres
    GridOutOfRange,   // not from MinimumRegistrationGrid to MaximumRegistrationGrid points
};

// The map sizes the analysis takes (it rounds them to an even number).
inline constexpr int MinimumRegistrationGrid = 8;
inline constexpr int MaximumRegistrationGrid = 8192;

// The first setting that cannot be used, or nothing when all can.  Every
// range is closed; a value that is not a number (NaN, an infinity) lies in
// none.  A caller that changes one setting of a usable record learns from
// this whether that one is usable.
std::optional<SettingsProblem> validate(const AnalysisSettings& settings);

} // namespace model
