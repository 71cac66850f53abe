#include "model/Calculation.h"

#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

namespace model {

namespace {

// Every field of the plates, plate by plate, density before dot gain.
std::vector<PlateField> allFields(std::size_t plates)
{
    std::vector<PlateField> fields;
    for (std::size_t plate = 0; plate < plates; ++plate)
        fields.insert(fields.end(), {{plate, PlateField::Density}, {plate, PlateField::DotGain}});
    return fields;
}

// The step under way: which fields a failure there names.  Kept as a kind
// and a plate, so that a calculation that succeeds allocates no list.
struct Step {
    enum Kind { DotGain, Density, Plate, AllPlates };
    Kind kind = AllPlates;
    std::size_t plate = 0;

    std::vector<PlateField> fields(std::size_t plates) const
    {
        switch (kind) {
        case DotGain:
            return {{plate, PlateField::DotGain}};
        case Density:
            return {{plate, PlateField::Density}};
        case Plate:
            return {{plate, PlateField::Density}, {plate, PlateField::DotGain}};
        case AllPlates:
            break;
        }
        return allFields(plates);
    }
};

} // namespace

CalculationOutcome Calculate(const PlateTexts& texts, platform::Separators separators,
                             const RadiusFailureReporter& onRadiusFailure)
{
    using platform::textToFloat;
    using platform::toDouble;
    CalculationOutcome outcome;
    const std::size_t count = texts.size();
    // The step under way, for the failure's report.
    Step step;
    try {
        Calculation calculation;
        calculation.read.resize(count);
        calculation.inputs.resize(count);
        for (std::size_t plate = 0; plate < count; ++plate) {
            step = {Step::DotGain, plate};
            calculation.read[plate].dotGain = textToFloat(texts[plate].dotGain, separators);
            calculation.inputs[plate].dotGain = toDouble(calculation.read[plate].dotGain);
        }
        for (std::size_t plate = 0; plate < count; ++plate) {
            step = {Step::Density, plate};
            calculation.read[plate].density = textToFloat(texts[plate].density, separators);
            calculation.inputs[plate].density = toDouble(calculation.read[plate].density);
            // A plate's effective coverage is a step of its own, before the
            // next density is read: plate 1's overflow is the failure the
            // window shows before a bad density 2.  The last plate's is part
            // of the coverage of all.
            if (plate + 1 < count) {
                step = {Step::Plate, plate};
                CappedCoverage(calculation.inputs[plate].density, calculation.inputs[plate].dotGain);
            }
        }
        step = {Step::AllPlates, 0};
        calculation.coverage = CalculateCoverage(calculation.inputs, onRadiusFailure, DefaultCellPitch);
        outcome.calculation = std::move(calculation);
    } catch (const platform::AppError& error) {
        outcome.error = error;
        outcome.failedInputs = step.fields(count);
    }
    return outcome;
}

std::array<double, Swatches::Count> swatchPercentages(const Calculation& calculation)
{
    const CoverageResult& coverage = calculation.coverage;
    return {calculation.inputs.at(0).density,
            calculation.inputs.at(1).density,
            coverage.effective.at(0),
            coverage.effective.at(1),
            coverage.minimum,
            coverage.average,
            coverage.maximum};
}

} // namespace model
