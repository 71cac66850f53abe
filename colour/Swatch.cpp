/*
 * Predicts a swatch for four ink values: they become effective coverages, then Demichel areas,
 * which the model turns into XYZ, then Lab and a display colour; the ink totals and layer shares
 * are added.
 */
#include "colour/Swatch.h"

#include "colour/Demichel.h"
#include "colour/PrintModel.h"

#include <algorithm>

namespace colour {

Swatch predictSwatch(const PrintModel& model, const InkValues& values, bool effective)
{
    Swatch swatch;
    swatch.values = values;
    // With effective set, a value of 40 is a coverage of 0.4, and values outside 0..100 clamp to 0
    // or 1.
    if (effective) {
        for (int ink = 0; ink < InkCount; ++ink)
            swatch.coverages[ink] = std::clamp(values[ink] / 100.0, 0.0, 1.0);
    } else {
        swatch.coverages = model.effectiveCoverages(values);
    }
    swatch.areas = demichelAreas(swatch.coverages);
    swatch.lab = labFromXyz(model.colourOfAreas(swatch.areas));
    swatch.display = displayColour(swatch.lab);
    for (int ink = 0; ink < InkCount; ++ink) {
        swatch.tac += values[ink];
        swatch.tacPrinted += swatch.coverages[ink] * 100.0;
    }
    const auto shares = layerShares(swatch.areas);
    for (std::size_t layers = 0; layers < shares.size(); ++layers)
        swatch.layers[layers] = shares[layers] * 100.0;
    return swatch;
}

} // namespace colour
