/*
 * Sorts its own copy of the differences, then takes count, mean, maximum and an interpolated 95th
 * percentile; an empty list returns the all-zero summary.
 */
#include "colour/Accuracy.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace colour {

DifferenceSummary summarise(std::vector<double> differences)
{
    DifferenceSummary summary;
    if (differences.empty())
        return summary;
    std::sort(differences.begin(), differences.end());
    summary.count = int(differences.size());
    summary.mean = std::accumulate(differences.begin(), differences.end(), 0.0) / double(differences.size());
    summary.maximum = differences.back();
    // With 11 values the rank is 9.5, so p95 lies halfway between sorted[9] and sorted[10]; with
    // one value, high is clamped to 0.
    const double rank = 0.95 * double(differences.size() - 1);
    const std::size_t low = std::size_t(std::floor(rank));
    const std::size_t high = std::min(low + 1, differences.size() - 1);
    summary.p95 = differences[low] + (rank - double(low)) * (differences[high] - differences[low]);
    return summary;
}

} // namespace colour
