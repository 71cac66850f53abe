#pragma once

#include "model/PlateFields.h"
#include "numbers/Separators.h"

#include <QString>

// Keeps one plate's inputs inside the range where the coverage model holds:
// its dot gain at or below the dot gain field's maximum, and its density at or
// below the coverage limit minus that dot gain.  Fields are corrected by
// rewriting their text; nothing is bounded from below.
namespace model {

// One numeric input field as the checks see it.
class NumericField {
public:
    virtual ~NumericField() = default;
    // The text converted to a number; a text that is not a number raises the
    // conversion error.
    virtual long double value() const = 0;
    // Replaces the text.  A real change raises the field's change event before
    // this returns, so a check that corrects its own field runs again, nested.
    virtual void writeText(const QString& text) = 0;
    virtual long double maxValue() const = 0;
};

class PlateChecks {
public:
    PlateChecks(NumericField& density, NumericField& dotGain);

    double densityLimit() const { return m_densityLimit; }
    void resetDensityLimit() { m_densityLimit = InitialDensityLimit; }

    // Cuts the dot gain to its field's maximum, recomputes the density limit
    // from it, then checks the density.  A cut value is written with
    // `separators`, the ones the fields read their texts with.
    void verifyDotGain(platform::Separators separators);
    // Cuts the density to the current limit.
    void verifyDensity(platform::Separators separators);

private:
    NumericField& m_density;
    NumericField& m_dotGain;
    double m_densityLimit = InitialDensityLimit;
};

} // namespace model
