/*
 * Checks one settings record against the closed ranges for ruling, register error and grid size,
 * and names the first setting that falls outside.
 */
#include "model/AnalysisSettings.h"

#include "model/PressUnits.h"

namespace model {

namespace {

// NaN compares false either way, so it lies in no range.
template <typename Number>
bool within(Number value, Number minimum, Number maximum)
{
    return value >= minimum && value <= maximum;
}

} // namespace

std::optional<SettingsProblem> validate(const AnalysisSettings& settings)
{
    // The order is ruling, then sigma, then grid, so only the earliest bad setting is reported: a
    // NaN ruling with grid 4 gives RulingOutOfRange.
    if (!within(settings.rulingLpi, MinimumRulingLpi, MaximumRulingLpi))
        return SettingsProblem::RulingOutOfRange;
    if (!within(settings.sigmaMicrometres, MinimumSigmaMicrometres, MaximumSigmaMicrometres))
        return SettingsProblem::SigmaOutOfRange;
    if (!within(settings.gridSize, MinimumRegistrationGrid, MaximumRegistrationGrid))
        return SettingsProblem::GridOutOfRange;
    return std::nullopt;
}

} // namespace model
