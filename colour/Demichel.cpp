/*
 * Computes Demichel's combination areas, where a combination is a bit mask with bit k set when ink
 * k prints (cyan from bit 0, then magenta, yellow and black), and counts and names combinations.
 */
#include "colour/Demichel.h"

namespace colour {

CombinationAreas demichelAreas(const InkValues& coverages)
{
    CombinationAreas areas;
    for (int combination = 0; combination < CombinationCount; ++combination) {
        double area = 1;
        // Combination 5 (cyan and yellow) gets c · (1 − m) · y · (1 − k).
        for (int ink = 0; ink < InkCount; ++ink)
            area *= (combination >> ink) & 1 ? coverages[ink] : 1 - coverages[ink];
        areas[combination] = area;
    }
    return areas;
}

std::array<double, InkCount + 1> layerShares(const CombinationAreas& areas)
{
    std::array<double, InkCount + 1> shares{};
    for (int combination = 0; combination < CombinationCount; ++combination)
        shares[inkCount(combination)] += areas[combination];
    return shares;
}

const char* combinationKey(int combination)
{
    static const char* const keys[CombinationCount] = {
        "paper", "c", "m", "cm", "y", "cy", "my", "cmy", "k", "ck", "mk", "cmk", "yk", "cyk", "myk", "cmyk",
    };
    // The mask keeps any index inside the table: 17 reads "c".
    return keys[combination & (CombinationCount - 1)];
}

int inkCount(int combination)
{
    int count = 0;
    for (int ink = 0; ink < InkCount; ++ink)
        count += (combination >> ink) & 1;
    return count;
}

} // namespace colour
