#pragma once

#include "colour/ColourTypes.h"
#include "colour/PairShift.h"
#include "colour/Swatch.h"
#include "model/Figures.h"

#include <optional>

// The colour model's answers as figures: numbers in the order their outputs
// list them, each written by its figure's form wherever it is shown, so that
// tessellon-calc and the registration window agree to the last digit.
namespace colour {

// The three components of `lab` as the parts of `whole` (Figure::Lab,
// Figure::LabRegister, ...), which the table of names lists right after it.
void addLab(model::Figures& figures, model::Figure whole, const Lab& lab);

// A display colour as the number an Rgb figure holds, 0xRRGGBB.
double rgbNumber(const DisplayColour& display);

// The four inks' values, CIELAB, the display colour, whether it is in
// gamut, both total area coverages, the layers and each combination's area.
model::Figures swatchFigures(const Swatch& swatch);

// A predicted patch: its four values, CIELAB and, where the patch was
// measured, ΔE00 from the measurement.
model::Figures predictionFigures(const InkValues& tones, const Lab& lab, std::optional<double> de00);

// The pair's tints (percent), its colours and how far they move.
model::Figures pairFigures(double tint1, double tint2, const PairShift& shift);

} // namespace colour
