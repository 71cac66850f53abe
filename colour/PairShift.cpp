/*
 * Measures how far a same-angle pair's colour moves out of register. pairShift takes the colours
 * at the map's lowest and highest coverage and under Demichel, tabulates ΔE00 from register at
 * PairCoverageSteps + 1 even coverages, spreads each map point over its two nearest steps both
 * unweighted and by the register-error weights, and passes both histograms to meanAndP95.
 */
#include "colour/PairShift.h"

#include "colour/PairAreas.h"
#include "colour/PrintModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace colour {

namespace {

struct WeightedDifference {
    double difference;
    double weight;
};

// The weighted mean and the 95th percentile (the first difference at which
// the weights reach 95 % of their sum) of differences given per step.
std::pair<double, double> meanAndP95(const std::vector<double>& differences,
                                     const std::vector<double>& weights)
{
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    // Also catches NaN, which compares false.
    if (!(total > 0))
        return {0, 0};
    std::vector<WeightedDifference> steps;
    steps.reserve(differences.size());
    double mean = 0;
    for (std::size_t k = 0; k < differences.size(); ++k) {
        mean += differences[k] * weights[k];
        // Zero weights add nothing to the mean and are left out of the percentile.
        if (weights[k] > 0)
            steps.push_back({differences[k], weights[k]});
    }
    std::sort(steps.begin(), steps.end(), [](const WeightedDifference& a, const WeightedDifference& b) {
        return a.difference < b.difference;
    });
    double reached = 0;
    // Starts at the largest so that rounding that keeps the sum just under 95 % still yields a
    // value.
    double p95 = steps.empty() ? 0 : steps.back().difference;
    for (const WeightedDifference& step : steps) {
        reached += step.weight;
        // Differences 1, 2, 3 with weights 0.5, 0.4, 0.1 reach 0.5, 0.9, 1.0, so the P95 is 3; the
        // mean is 1.6.
        if (reached >= 0.95 * total) {
            p95 = step.difference;
            break;
        }
    }
    return {mean / total, p95};
}

} // namespace

PairShift pairShift(const PrintModel& model, const InkValues& coverages, Ink first, Ink second,
                    const std::vector<double>& map, int gridSize, const std::vector<double>& axisWeights)
{
    PairShift shift;
    const double a1 = std::clamp(coverages[int(first)], 0.0, 1.0);
    const double a2 = std::clamp(coverages[int(second)], 0.0, 1.0);
    auto colourAt = [&](double covered) {
        return labFromXyz(model.colourOfAreas(pairAreas(coverages, first, second, covered)));
    };
    const std::size_t points = std::size_t(gridSize) * std::size_t(gridSize);
    // Without a map the pair's bounds stand in: full overlap at max(a1, a2), dots beside each
    // other at min(1, a1 + a2).
    const double lowest = map.empty() ? std::max(a1, a2) : map[0] / 100;
    const double highest = map.size() < points
                               ? std::min(1.0, a1 + a2)
                               : *std::max_element(map.begin(), map.begin() + long(points)) / 100;
    shift.atRegister = colourAt(lowest);
    shift.beside = colourAt(highest);
    // colourOfCoverages clamps and applies Demichel to the same coverages.
    shift.rotated = labFromXyz(model.colourOfCoverages(coverages));
    shift.registerDisplay = displayColour(shift.atRegister);
    shift.besideDisplay = displayColour(shift.beside);
    shift.rotatedFromRegister = deltaE00(shift.atRegister, shift.rotated);
    // Without a full map and weights, the means, P95s and maximum stay 0.
    if (map.size() < points || axisWeights.size() < std::size_t(gridSize))
        return shift;

    std::vector<double> differences(PairCoverageSteps + 1);
    const double span = highest - lowest;
    for (int k = 0; k <= PairCoverageSteps; ++k)
        differences[std::size_t(k)] =
            deltaE00(shift.atRegister, colourAt(lowest + span * k / PairCoverageSteps));
    shift.maximum = *std::max_element(differences.begin(), differences.end());

    // Each point's weight goes to the two steps around its coverage, in
    // proportion to how near it lies to each.
    std::vector<double> uniform(PairCoverageSteps + 1, 0.0);
    std::vector<double> gaussian(PairCoverageSteps + 1, 0.0);
    for (int j = 0; j < gridSize; ++j) {
        const double rowWeight = axisWeights[std::size_t(j)];
        for (int i = 0; i < gridSize; ++i) {
            // The map holds percentages.
            const double covered = map[std::size_t(j) * std::size_t(gridSize) + std::size_t(i)] / 100;
            const double at =
                span > 0 ? std::clamp((covered - lowest) / span, 0.0, 1.0) * PairCoverageSteps : 0.0;
            const std::size_t below = std::min(std::size_t(at), std::size_t(PairCoverageSteps - 1));
            const double above = at - double(below);
            const double weight = rowWeight * axisWeights[std::size_t(i)];
            // The uniform histogram counts each point once, whatever its error weight.
            uniform[below] += 1 - above;
            uniform[below + 1] += above;
            gaussian[below] += weight * (1 - above);
            gaussian[below + 1] += weight * above;
        }
    }
    std::tie(shift.randomMean, shift.randomP95) = meanAndP95(differences, uniform);
    std::tie(shift.gaussianMean, shift.gaussianP95) = meanAndP95(differences, gaussian);
    return shift;
}

} // namespace colour
