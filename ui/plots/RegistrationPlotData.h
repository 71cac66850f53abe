#pragma once

#include "colour/PairColour.h"
#include "model/Registration.h"

#include <memory>

namespace plots {

// What the registration window's views draw: one analysis, shared without
// copying its map, and the three figures it is read against: the main
// window's minimum, "Average" and maximum when the analysis is of its plates
// in its round dots; for another shape the map's own extremes beside the
// main window's round-dot "Average"; else (tints typed in the window) the
// map's own extremes and their midpoint.
struct RegistrationPlotData {
    std::shared_ptr<const model::RegistrationAnalysis> analysis;
    double minimum = 0;
    double average = 0;
    double maximum = 0;
    bool fromMainWindow = true;
    // The main window's "Average" is of round dots, the analysis of another shape.
    bool roundDotAverage = false;
    // The colour of the pair when the plates' inks are chosen, and whether
    // the map shows its ΔE00 from perfect register instead of the coverage.
    std::shared_ptr<const colour::PairColour> colour = nullptr;
    bool colourShift = false;
    // Or the map painted in the colours the pair prints at each offset.
    bool predictedColours = false;
};

} // namespace plots
