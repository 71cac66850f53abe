#include "model/Calculation.h"

#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

namespace model {

namespace {

// The steps of a calculation, in the window's order.
enum class Step { DotGain1, DotGain2, Density1, Plate1, Density2, Pair };

std::vector<Figure> inputsOf(Step step)
{
    switch (step) {
    case Step::DotGain1:
        return {Figure::DotGain1};
    case Step::DotGain2:
        return {Figure::DotGain2};
    case Step::Density1:
        return {Figure::Density1};
    case Step::Plate1:
        return {Figure::Density1, Figure::DotGain1};
    case Step::Density2:
        return {Figure::Density2};
    case Step::Pair:
        break;
    }
    return {Figure::Density1, Figure::DotGain1, Figure::Density2, Figure::DotGain2};
}

} // namespace

CalculationOutcome Calculate(const PlateTexts& texts, platform::Separators separators,
                             const RadiusFailureReporter& onRadiusFailure)
{
    using platform::textToFloat;
    using platform::toDouble;
    CalculationOutcome outcome;
    Step step = Step::DotGain1;
    try {
        Calculation calculation;
        auto& [density1, dotGain1, density2, dotGain2] = calculation.read;
        PlateValues& inputs = calculation.inputs;
        dotGain1 = textToFloat(texts.dotGain1, separators);
        inputs.dotGain1 = toDouble(dotGain1);
        step = Step::DotGain2;
        dotGain2 = textToFloat(texts.dotGain2, separators);
        inputs.dotGain2 = toDouble(dotGain2);
        step = Step::Density1;
        density1 = textToFloat(texts.density1, separators);
        inputs.density1 = toDouble(density1);
        // Plate 1's effective coverage is a step of its own, before density 2
        // is read: its overflow is the failure the window shows first.
        step = Step::Plate1;
        CappedCoverage(inputs.density1, inputs.dotGain1);
        step = Step::Density2;
        density2 = textToFloat(texts.density2, separators);
        inputs.density2 = toDouble(density2);
        step = Step::Pair;
        calculation.coverage = CalculateCoverage(inputs.density1, inputs.dotGain1, inputs.density2,
                                                 inputs.dotGain2, onRadiusFailure, DefaultCellPitch);
        outcome.calculation = calculation;
    } catch (const platform::AppError& error) {
        outcome.error = error;
        outcome.failedInputs = inputsOf(step);
    }
    return outcome;
}

std::array<double, Swatches::Count> swatchPercentages(const Calculation& calculation)
{
    const CoverageResult& coverage = calculation.coverage;
    return {calculation.inputs.density1,
            calculation.inputs.density2,
            coverage.effective1,
            coverage.effective2,
            coverage.minimum,
            coverage.average,
            coverage.maximum};
}

} // namespace model
