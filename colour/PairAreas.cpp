/*
 * Splits the paper among ink combinations for two inks at one angle: the pair's four shares follow
 * from its overlap coverage, and every other ink multiplies in by Demichel.
 */
#include "colour/PairAreas.h"

#include <algorithm>

namespace colour {

CombinationAreas pairAreas(const InkValues& coverages, Ink first, Ink second, double pairCoverage)
{
    const int i = int(first);
    const int j = int(second);
    const double a1 = std::clamp(coverages[i], 0.0, 1.0);
    const double a2 = std::clamp(coverages[j], 0.0, 1.0);
    // The map's coverage lies between these bounds but for rounding; held
    // there, no share can come out negative.
    const double covered = std::clamp(pairCoverage, std::max(a1, a2), std::min(1.0, a1 + a2));
    // With a1 = 0.4 and a2 = 0.3 the coverage is held to 0.4..0.7; at 0.6 the shares are paper
    // 0.4, first only 0.3, second only 0.2, both 0.1.
    const double shares[4] = {1 - covered, covered - a2, covered - a1, a1 + a2 - covered};

    CombinationAreas areas{};
    for (int combination = 0; combination < CombinationCount; ++combination) {
        // Bit 0 is the first ink and bit 1 the second, matching the order of the shares.
        const int pair = ((combination >> i) & 1) | (((combination >> j) & 1) << 1);
        double area = shares[pair];
        for (int ink = 0; ink < InkCount; ++ink) {
            if (ink == i || ink == j)
                continue;
            const double coverage = std::clamp(coverages[ink], 0.0, 1.0);
            area *= (combination >> ink) & 1 ? coverage : 1 - coverage;
        }
        areas[combination] = area;
    }
    return areas;
}

} // namespace colour
