#include "model/AnalysisSettings.h"

#include "model/PressUnits.h"

namespace model {

namespace {

// The grid sizes the analysis rounds to an even number (Registration.h).
constexpr int MinimumGrid = 8;
constexpr int MaximumGrid = 8192;

} // namespace

std::optional<SettingsProblem> validate(const AnalysisSettings& settings)
{
    if (!checkRuling(settings.rulingLpi, RulingUnit::LinesPerInch).usable())
        return SettingsProblem::RulingOutOfRange;
    if (!checkSigma(settings.sigmaMicrometres, SigmaUnit::Micrometres).usable())
        return SettingsProblem::SigmaOutOfRange;
    if (settings.gridSize < MinimumGrid || settings.gridSize > MaximumGrid)
        return SettingsProblem::GridOutOfRange;
    return std::nullopt;
}

} // namespace model
