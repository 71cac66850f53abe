#pragma once

#include "colour/Colorimetry.h"
#include "colour/ColourTypes.h"

#include <vector>

namespace colour {

class PrintModel;

// The colour at an offset depends on the pair's coverage there alone (the
// areas are linear in it), so ΔE00 is computed at this many coverages between
// the map's extremes and read off between them for each point of the map.  A
// step is below a thousandth of the range, far below what ΔE00 resolves.
inline constexpr int PairCoverageSteps = 1024;

// How far the colour of a same-angle pair moves when the plates land out of
// register: the colour at every offset of the registration analysis's map
// against the colour at perfect register (dots on dots, the map's first
// point).
struct PairShift {
    Lab atRegister;
    Lab beside;  // at the map's largest coverage: the dots beside each other
    Lab rotated; // the same coverages at different screen angles (Demichel)
    DisplayColour registerDisplay;
    DisplayColour besideDisplay;
    // ΔE00 from the colour at perfect register.
    double randomMean = 0; // over all offsets, each equally likely
    double randomP95 = 0;
    double gaussianMean = 0; // over the offsets weighted by the register error
    double gaussianP95 = 0;
    double maximum = 0; // over all offsets
    double rotatedFromRegister = 0;
};

// The map holds the pair's covered percentage at offset (i, j) of an n x n
// grid (map[j * n + i]), dot-on-dot at (0, 0); `axisWeights` (n values) the
// register error's weight of each offset along one axis, the same in both.
// `coverages` are the effective coverages (0..1) of every ink, the pair's
// included.
PairShift pairShift(const PrintModel& model, const InkValues& coverages, Ink first, Ink second,
                    const std::vector<double>& map, int gridSize, const std::vector<double>& axisWeights);

} // namespace colour
