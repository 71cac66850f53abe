#pragma once

#include "model/Coverage.h"
#include "model/Plate.h"
#include "model/PlateFields.h"
#include "numbers/AppError.h"
#include "numbers/Separators.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The main window's Calculate as one sequence, shared by the window and
// tessellon-calc: the plates' field texts in, the coverage figures or the
// first failure out.
namespace model {

// One plate's two field texts.
struct PlateText {
    QString density;
    QString dotGain;
};

// The plates' texts in the order of the plates; the window's layout is one
// such list of two.
using PlateTexts = std::vector<PlateText>;

// One plate's texts as converted, at the conversion's extended precision: the
// plate checks compare these with their limits.
struct PlateReading {
    long double density = 0;
    long double dotGain = 0;
};

// What one calculation read and worked out.
struct Calculation {
    std::vector<PlateReading> read; // for each plate
    Plates inputs;                  // the same, as the arithmetic takes them
    CoverageResult coverage;
};

// One input field of a plate.
struct PlateField {
    enum Field { Density, DotGain };
    std::size_t plate = 0; // from 0, in the order of the plates
    Field field = Density;
};

struct CalculationOutcome {
    std::optional<Calculation> calculation;  // nothing when a step failed
    std::optional<platform::AppError> error; // then the first failure: a text that is not a
                                             // number or a floating-point error
    // The inputs the failing step took, plate by plate, density before dot
    // gain: the one field whose text did not read, both fields of a plate
    // when its coverage failed, every field when the pair's did.
    std::vector<PlateField> failedInputs;

    bool failed() const { return !calculation; }
};

// Reads the texts and computes in the window's order: every dot gain, then
// each plate's density and its capped coverage, the last plate's within the
// coverage of all.  For the window's two plates: dot gain 1, dot gain 2,
// density 1, plate 1's capped coverage, density 2, then the coverage.  So a
// failure is the first the window meets: a bad dot gain 2 before a bad
// density 1, and plate 1's overflow before a bad density 2.  A dot radius
// that cannot be computed is no failure: it is reported through
// `onRadiusFailure` as it fails, and the plate counts as covering nothing.
CalculationOutcome Calculate(const PlateTexts& texts, platform::Separators separators,
                             const RadiusFailureReporter& onRadiusFailure = {});

// The window's seven swatches in the order it paints them.
struct Swatches {
    enum Index { Density1, Density2, Effective1, Effective2, Minimum, Average, Maximum, Count };
};

// The percentage each swatch shows: the densities of plates 1 and 2 as
// entered, their effective coverages and the pair's three results.
std::array<double, Swatches::Count> swatchPercentages(const Calculation& calculation);

} // namespace model
