#pragma once

#include "model/Coverage.h"
#include "model/FigureNames.h"
#include "model/PlateFields.h"
#include "numbers/AppError.h"
#include "numbers/Separators.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The main window's Calculate as one sequence, shared by the window and
// tessellon-calc: the four field texts in, the coverage figures or the first
// failure out.
namespace model {

// The four field texts in the order of the window's layout.
struct PlateTexts {
    QString density1;
    QString dotGain1;
    QString density2;
    QString dotGain2;
};

// What one calculation read and worked out.
struct Calculation {
    // The texts as converted, at the conversion's extended precision: the
    // plate checks compare these with their limits.
    std::array<long double, 4> read{}; // density 1, dot gain 1, density 2, dot gain 2
    PlateValues inputs;                // the same, as the arithmetic takes them
    CoverageResult coverage;
};

struct CalculationOutcome {
    std::optional<Calculation> calculation;  // nothing when a step failed
    std::optional<platform::AppError> error; // then the first failure: a text that is not a
                                             // number or a floating-point error
    // The inputs the failing step took, in the order of Figure: the one
    // field whose text did not read, both fields of plate 1 when its
    // coverage failed, all four when the pair's did.
    std::vector<Figure> failedInputs;

    bool failed() const { return !calculation; }
};

// Reads the texts and computes in the window's order: dot gain 1, dot gain 2,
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

// The percentage each swatch shows: the densities as entered, the effective
// coverages and the three results.
std::array<double, Swatches::Count> swatchPercentages(const Calculation& calculation);

} // namespace model
