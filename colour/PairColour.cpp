/*
 * Builds the registration window's colour view of a same-angle pair. The PairShift figures come
 * from a map at tessellon-calc's grid; the shown analysis's own map then gets colours tabulated at
 * PairCoverageSteps + 1 even coverages between its first point and its maximum, a ΔE00 per point
 * read between the two nearest steps, and a mean colour under the register error from the same
 * interpolation weights.
 */
#include "colour/PairColour.h"

#include "colour/PairAreas.h"
#include "colour/PrintModel.h"

#include <algorithm>

namespace colour {

namespace {

const char* const InkNames[InkCount] = {"cyan", "magenta", "yellow", "black"};

} // namespace

PairColour pairColour(const PrintModel& model, const QString& condition, Ink first, Ink second,
                      const model::RegistrationRequest& request, const model::RegistrationAnalysis& analysis)
{
    PairColour colour;
    colour.condition = condition;
    colour.first = first;
    colour.second = second;
    colour.gridSize = analysis.gridSize;
    InkValues coverages{};
    // Tints are percentages, taken straight as coverages; every other ink stays at 0.
    coverages[int(first)] = request.tint1 / 100;
    coverages[int(second)] = request.tint2 / 100;
    // The figures on tessellon-calc's map, whatever the size of the one shown.
    model::RegistrationRequest figureRequest = request;
    figureRequest.gridSize = model::CalcRegistrationGrid;
    figureRequest.map = true;
    figureRequest.profiles = false; // the figures read the map alone, as tessellon-calc's do
    // A map already at the calc grid is reused and the second analysis is left empty; otherwise
    // the analysis runs again at that grid.
    const model::RegistrationAnalysis figureAnalysis = analysis.gridSize == model::CalcRegistrationGrid
                                                           ? model::RegistrationAnalysis()
                                                           : model::analyseRegistration(figureRequest);
    const model::RegistrationAnalysis& figureMap =
        analysis.gridSize == model::CalcRegistrationGrid ? analysis : figureAnalysis;
    colour.shift = pairShift(model, coverages, first, second, figureMap.map, figureMap.gridSize,
                             model::registerErrorWeights(figureRequest, figureMap.gridSize));
    const std::vector<double> axisWeights = model::registerErrorWeights(request, analysis.gridSize);
    colour.rotatedDisplay = displayColour(colour.shift.rotated);
    // These stay the register colour when the map is too small to average.
    colour.sigmaMean = colour.shift.atRegister;
    colour.sigmaMeanDisplay = colour.shift.registerDisplay;

    const int n = analysis.gridSize;
    const std::size_t points = std::size_t(n) * std::size_t(n);
    // A map or weights shorter than the grid leave differences and displays empty.
    if (analysis.map.size() < points || axisWeights.size() < std::size_t(n))
        return colour;
    const double lowest = analysis.map[0] / 100;
    const double highest = *std::max_element(analysis.map.begin(), analysis.map.begin() + long(points)) / 100;
    const double span = highest - lowest;
    std::vector<Xyz> colours(PairCoverageSteps + 1);
    std::vector<double> steps(PairCoverageSteps + 1);
    colour.displays.reserve(PairCoverageSteps + 1);
    for (int k = 0; k <= PairCoverageSteps; ++k) {
        const CombinationAreas areas =
            pairAreas(coverages, first, second, lowest + span * k / PairCoverageSteps);
        colours[std::size_t(k)] = model.colourOfAreas(areas);
        const Lab lab = labFromXyz(colours[std::size_t(k)]);
        // Every step is measured against the calc map's register colour, not this map's first
        // point.
        steps[std::size_t(k)] = deltaE00(colour.shift.atRegister, lab);
        colour.displays.push_back(displayColour(lab));
    }
    colour.largestDifference = *std::max_element(steps.begin(), steps.end());
    colour.differences.resize(points);
    // Each point reads the two steps around its coverage, in proportion to
    // how near it lies to each.
    std::vector<double> stepWeights(PairCoverageSteps + 1, 0.0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t p = std::size_t(j) * std::size_t(n) + std::size_t(i);
            // With 1024 steps, a point 40 % of the way through the span gives at = 409.6, so its
            // difference is 0.4 of step 409 plus 0.6 of step 410. A zero span puts every point at
            // step 0.
            const double at =
                span > 0 ? std::clamp((analysis.map[p] / 100 - lowest) / span, 0.0, 1.0) * PairCoverageSteps
                         : 0.0;
            const std::size_t below = std::min(std::size_t(at), std::size_t(PairCoverageSteps - 1));
            const double above = at - double(below);
            colour.differences[p] = steps[below] * (1 - above) + steps[below + 1] * above;
            // The two axes' weights multiply, one per offset direction.
            const double weight = axisWeights[std::size_t(i)] * axisWeights[std::size_t(j)];
            stepWeights[below] += weight * (1 - above);
            stepWeights[below + 1] += weight * above;
        }
    }
    Xyz mean;
    double total = 0;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        mean.x += colours[k].x * stepWeights[k];
        mean.y += colours[k].y * stepWeights[k];
        mean.z += colours[k].z * stepWeights[k];
        total += stepWeights[k];
    }
    // Averaging in XYZ mixes the colours as light; with no weight at all the register colour
    // stays.
    if (total > 0) {
        colour.sigmaMean = labFromXyz({mean.x / total, mean.y / total, mean.z / total});
        colour.sigmaMeanDisplay = displayColour(colour.sigmaMean);
    }
    return colour;
}

// Indexes the name table by the enum's value.
QString inkName(Ink ink) { return QString::fromLatin1(InkNames[int(ink)]); }

std::optional<Ink> inkFromName(const QString& name)
{
    for (int ink = 0; ink < InkCount; ++ink) {
        if (name.compare(QLatin1String(InkNames[ink]), Qt::CaseInsensitive) == 0)
            return Ink(ink);
    }
    return std::nullopt;
}

} // namespace colour
