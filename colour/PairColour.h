#pragma once

#include "colour/PairShift.h"
#include "model/Registration.h"

#include <QString>

#include <optional>
#include <vector>

namespace colour {

class PrintModel;

// The colour of the registration analysis's pair as the registration window
// shows it: how far the colour moves over the offsets (PairShift), and ΔE00
// from the colour at perfect register at every point of the analysis's map,
// for the map drawn in colour differences.
struct PairColour {
    QString condition; // the print condition's name
    Ink first = Ink::Cyan;
    Ink second = Ink::Magenta;
    PairShift shift;
    // The colour a press with the register error prints on average: the
    // colours of the offsets, each weighted as the normal error weights it,
    // averaged as light (in XYZ).
    Lab sigmaMean;
    DisplayColour sigmaMeanDisplay;
    DisplayColour rotatedDisplay;
    int gridSize = 0;
    std::vector<double> differences; // ΔE00 at offset (i, j) as differences[j * gridSize + i]
    double largestDifference = 0;
    // The display colour at evenly spaced coverages from the shown map's
    // least (first) to its most (last), for the map painted in the colours
    // themselves.
    std::vector<DisplayColour> displays;
};

// The pair's colour over the analysis made for `request`, both inks printing
// at its tints and no other ink.  The figures (PairShift) come from the map
// tessellon-calc analyses, model::CalcRegistrationGrid points across, made
// here when `analysis` is finer; the differences and the mean colour under
// the register error from `analysis`.  The inks must differ.
PairColour pairColour(const PrintModel& model, const QString& condition, Ink first, Ink second,
                      const model::RegistrationRequest& request, const model::RegistrationAnalysis& analysis);

// The ink as tessellon-calc's --inks names it: "cyan", "magenta", "yellow", "black".
QString inkName(Ink ink);
// The ink so named (case does not matter), or none.
std::optional<Ink> inkFromName(const QString& name);

} // namespace colour
