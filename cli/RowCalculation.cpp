#include "cli/RowCalculation.h"

#include "model/Coverage.h"
#include "model/PlateChecks.h"
#include "model/Registration.h"
#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

#include <QStringList>

namespace cli {

namespace {

// The fields' maxima as the window's layout stores them.  Only the dot gain's
// is checked; a density is held to 78.5 minus its dot gain instead.
constexpr long double DensityMaxValue = 100;
constexpr long double DotGainMaxValue = 35;

// A field of the window as its plate checks see it: a text that the checks
// read and may replace.
class TextField : public model::NumericField {
public:
    // `value` is the text already converted, so the checks' repeated reads
    // of an unchanged text cost nothing.
    TextField(const QString& text, long double value, long double maxValue, platform::Separators separators)
        : m_text(text)
        , m_value(value)
        , m_maxValue(maxValue)
        , m_separators(separators)
    {
    }

    long double value() const override { return m_value; }
    // As in the window, writing the text a field already shows changes
    // nothing: a density that equals its limit's text may still read as a
    // hair above the limit, and is "cut" to the same text.
    void writeText(const QString& text) override
    {
        if (text == m_text)
            return;
        m_text = text;
        m_value = platform::textToFloat(m_text, m_separators);
        m_cut = true;
    }
    long double maxValue() const override { return m_maxValue; }

    bool wasCut() const { return m_cut; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
    long double m_value;
    long double m_maxValue;
    platform::Separators m_separators;
    bool m_cut = false;
};

// Runs each plate's dot gain check, which cuts the dot gain to 35, sets the
// density limit from it and cuts the density to that limit: where the window
// ends up once the user has left both fields of a plate.
QStringList plateCheckNotes(const QString (&texts)[4], const long double (&values)[4],
                            platform::Separators separators)
{
    QStringList notes;
    TextField fields[] = {{texts[0], values[0], DensityMaxValue, separators},
                          {texts[1], values[1], DotGainMaxValue, separators},
                          {texts[2], values[2], DensityMaxValue, separators},
                          {texts[3], values[3], DotGainMaxValue, separators}};
    for (int plate = 1; plate <= 2; ++plate) {
        TextField& density = fields[2 * (plate - 1)];
        TextField& dotGain = fields[2 * (plate - 1) + 1];
        try {
            model::PlateChecks checks(density, dotGain);
            checks.verifyDotGain();
        } catch (const platform::AppError& error) {
            notes
                << QStringLiteral("the window's check of plate %1 fails: %2").arg(plate).arg(error.message());
            continue;
        }
        if (dotGain.wasCut())
            notes << QStringLiteral("window cuts dot gain %1 to %2").arg(plate).arg(dotGain.text());
        if (density.wasCut())
            notes << QStringLiteral("window cuts density %1 to %2").arg(plate).arg(density.text());
    }
    return notes;
}

int greyLevel(double percentage) { return static_cast<int>(model::GetGreyColour(percentage) & 0xFFu); }

} // namespace

RowOutcome calculateRow(const QString& density1, const QString& dotGain1, const QString& density2,
                        const QString& dotGain2, platform::Separators separators,
                        const std::optional<RegistrationRequest>& registration)
{
    // The checks write their cut values in the current separators.
    const platform::ScopedSeparators scopedSeparators(separators);
    RowOutcome outcome;
    long double read[4] = {}; // density 1, dot gain 1, density 2, dot gain 2 as converted
    try {
        read[1] = platform::textToFloat(dotGain1, separators);
        const double dotGain1Value = platform::toDouble(read[1]);
        read[3] = platform::textToFloat(dotGain2, separators);
        const double dotGain2Value = platform::toDouble(read[3]);
        read[0] = platform::textToFloat(density1, separators);
        const double density1Value = platform::toDouble(read[0]);
        // Plate 1's coverage is worked out before density 2 is read, so its
        // overflow comes before density 2's conversion error.
        model::CappedCoverage(density1Value, dotGain1Value);
        read[2] = platform::textToFloat(density2, separators);
        const double density2Value = platform::toDouble(read[2]);

        int radiusFailures = 0;
        const model::CoverageResult result = model::CalculateCoverage(
            density1Value, dotGain1Value, density2Value, dotGain2Value, [&] { ++radiusFailures; });
        if (radiusFailures > 0) {
            const bool both = radiusFailures > 1;
            const int plate = result.effective1 < 0 ? 1 : 2;
            outcome.note = both ? QStringLiteral("Error in calculation of R value for plates 1 and 2")
                                : QStringLiteral("Error in calculation of R value for plate %1").arg(plate);
        }
        outcome.maximum = platform::formatResult(result.maximum, separators);
        outcome.minimum = platform::formatResult(result.minimum, separators);
        outcome.average = platform::formatResult(result.average, separators);
        outcome.effective1 = platform::floatToText(result.effective1, separators);
        outcome.effective2 = platform::floatToText(result.effective2, separators);

        outcome.randomMean = platform::formatResult(
            model::exactMeanCoverage(result.effective1, result.effective2), separators);
        if (registration) {
            const model::RegistrationAnalysis analysis =
                model::analyseRegistration(result.effective1, result.effective2, result.average,
                                           registration->rulingLpi, registration->sigmaMicrometres);
            auto text = [&](double value) { return platform::formatResult(value, separators); };
            outcome.registration = RegistrationFigures{text(analysis.p5),           text(analysis.p25),
                                                       text(analysis.median),       text(analysis.p75),
                                                       text(analysis.p95),          analysis.midpointRank,
                                                       text(analysis.gaussianMean), text(analysis.gaussianP5),
                                                       text(analysis.gaussianP95),  *registration};
        }
        // The swatches, each of which may fail on its own (a grey level
        // beyond the integer range), as in the window.
        const double swatchValues[] = {density1Value,  density2Value,  result.effective1, result.effective2,
                                       result.minimum, result.average, result.maximum};
        for (int swatch = 0; swatch < RowOutcome::SwatchCount; ++swatch)
            outcome.grey[swatch] = greyLevel(swatchValues[swatch]);
    } catch (const platform::AppError& error) {
        outcome.error = error.message();
        return outcome;
    }

    QStringList notes = plateCheckNotes({density1, dotGain1, density2, dotGain2}, read, separators);
    if (!outcome.note.isEmpty())
        notes.prepend(outcome.note);
    outcome.note = notes.join(QStringLiteral("; "));
    return outcome;
}

} // namespace cli
