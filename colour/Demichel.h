#pragma once

#include "colour/ColourTypes.h"

namespace colour {

// Demichel's areas: inks screened independently of each other (at different
// angles) cover each ink combination in the product of their coverages and of
// the others' uncovered shares.  Coverages are fractions 0..1.
CombinationAreas demichelAreas(const InkValues& coverages);

// The share of the paper under 0, 1, 2, 3 and 4 layers of ink.
std::array<double, InkCount + 1> layerShares(const CombinationAreas& areas);

// "paper", "c", "m", "cm", ... "cmyk": the combination's inks in CMYK order.
const char* combinationKey(int combination);

// The number of inks in a combination.
int inkCount(int combination);

} // namespace colour
