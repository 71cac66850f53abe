/*
 * Converts swatches, predictions and pair shifts into model::Figures, adding each value under its
 * Figure. Groups of figures are addressed by offset from their first member, so the code depends
 * on each ink, component, layer and combination figure following the one before it in the Figure
 * enumeration.
 */
#include "colour/ColourFigures.h"

namespace colour {

namespace {

using model::Figure;

// Figures that come one to an ink, or one to a combination, follow each other
// in the table of names in the colour model's order.
Figure nth(Figure first, int offset) { return Figure(int(first) + offset); }

// Adds ToneCyan through the next three figures, in Ink order.
void addTones(model::Figures& figures, const InkValues& tones)
{
    for (int ink = 0; ink < InkCount; ++ink)
        figures.add(nth(Figure::ToneCyan, ink), tones[std::size_t(ink)]);
}

} // namespace

// Offsets start at 1: the whole figure itself gets no value here, only the three components listed
// right after it.
void addLab(model::Figures& figures, Figure whole, const Lab& lab)
{
    figures.add(nth(whole, 1), lab.L);
    figures.add(nth(whole, 2), lab.a);
    figures.add(nth(whole, 3), lab.b);
}

double rgbNumber(const DisplayColour& display)
{
    // Expects 0..255 channels; red 255, green 128, blue 0 give 0xFF8000, which is 16744448.
    return double(display.red << 16 | display.green << 8 | display.blue);
}

model::Figures swatchFigures(const Swatch& swatch)
{
    model::Figures figures;
    addTones(figures, swatch.values);
    addLab(figures, Figure::Lab, swatch.lab);
    figures.add(Figure::Srgb, rgbNumber(swatch.display));
    figures.add(Figure::InGamut, swatch.display.inGamut ? 1 : 0);
    figures.add(Figure::Tac, swatch.tac);
    figures.add(Figure::TacPrinted, swatch.tacPrinted);
    // Layers has InkCount + 1 entries, for zero to four inks; combination areas are multiplied by
    // 100, so 0.25 is stored as 25.
    for (int layers = 0; layers <= InkCount; ++layers)
        figures.add(nth(Figure::Layers0, layers), swatch.layers[std::size_t(layers)]);
    for (int combination = 0; combination < CombinationCount; ++combination)
        figures.add(nth(Figure::AreaPaper, combination), swatch.areas[std::size_t(combination)] * 100);
    return figures;
}

model::Figures predictionFigures(const InkValues& tones, const Lab& lab, std::optional<double> de00)
{
    model::Figures figures;
    addTones(figures, tones);
    addLab(figures, Figure::Lab, lab);
    // ΔE00 is added only for a measured patch; otherwise the figure is left out rather than set to
    // zero.
    if (de00)
        figures.add(Figure::De00, *de00);
    return figures;
}

model::Figures pairFigures(double tint1, double tint2, const PairShift& shift)
{
    model::Figures figures;
    figures.add(Figure::Tint1, tint1);
    figures.add(Figure::Tint2, tint2);
    addLab(figures, Figure::LabRegister, shift.atRegister);
    addLab(figures, Figure::LabBeside, shift.beside);
    addLab(figures, Figure::LabRotated, shift.rotated);
    figures.add(Figure::SrgbRegister, rgbNumber(shift.registerDisplay));
    figures.add(Figure::SrgbBeside, rgbNumber(shift.besideDisplay));
    figures.add(Figure::De00RandomMean, shift.randomMean);
    figures.add(Figure::De00RandomP95, shift.randomP95);
    figures.add(Figure::De00GaussianMean, shift.gaussianMean);
    figures.add(Figure::De00GaussianP95, shift.gaussianP95);
    figures.add(Figure::De00Max, shift.maximum);
    figures.add(Figure::De00Rotated, shift.rotatedFromRegister);
    return figures;
}

} // namespace colour
