#pragma once

#include "colour/ColourTypes.h"

namespace colour {

// The ink combinations' shares of the paper when two inks print at the same
// angle and ruling: which paper lies under both, one or neither depends on
// where the dots of one plate land against the other's, not on chance.  At a
// register offset the pair covers `pairCoverage` (0..1, from the registration
// analysis's overlap map) of the paper with coverages a1 and a2, so
//   both inks: a1 + a2 - coverage,  only the first: coverage - a2,
//   only the second: coverage - a1,  paper: 1 - coverage.
// Every other ink (its entry in `coverages`; the pair's own entries give a1
// and a2) joins at its own angle, by Demichel.  The first and second ink must
// differ.
CombinationAreas pairAreas(const InkValues& coverages, Ink first, Ink second, double pairCoverage);

} // namespace colour
