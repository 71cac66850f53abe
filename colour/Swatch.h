#pragma once

#include "colour/Colorimetry.h"
#include "colour/ColourTypes.h"

#include <array>

namespace colour {

class PrintModel;

// What a print condition prints for four ink values, and how much ink it
// lays down.  Percentages are 0..100, the areas' shares 0..1.
struct Swatch {
    InkValues values{};    // as given: tone values, or effective coverages in percent
    InkValues coverages{}; // the effective coverages, 0..1
    Lab lab;
    DisplayColour display;
    double tac = 0;                            // the sum of the values
    double tacPrinted = 0;                     // the sum of the effective coverages
    std::array<double, InkCount + 1> layers{}; // the paper under 0..4 layers of ink, percent
    CombinationAreas areas{};                  // the share under each ink combination (Demichel)
};

// With `effective` the values are printed coverages already (as the
// registration analysis's tints are), which no tone curve changes.
Swatch predictSwatch(const PrintModel& model, const InkValues& values, bool effective);

} // namespace colour
