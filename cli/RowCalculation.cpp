#include "cli/RowCalculation.h"

#include "cli/ErrorText.h"
#include "cli/Options.h"
#include "model/AnalysisFigures.h"
#include "model/Calculation.h"
#include "model/Coverage.h"
#include "model/FigureNames.h"
#include "model/PlateChecks.h"
#include "model/PlateFields.h"
#include "model/Registration.h"
#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"
#include "numbers/QuotedText.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace cli {

namespace {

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

// The row's note: its parts joined by "; ", put together in one string, as
// most rows have none and the others one or two.
class Notes {
public:
    // A part of the note, written as the pieces given.
    void add(std::initializer_list<QStringView> pieces)
    {
        if (!m_text.isEmpty())
            m_text += QLatin1String("; ");
        for (const QStringView piece : pieces)
            m_text += piece;
    }
    void add(const QString& part) { add({QStringView(part)}); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Runs each plate's dot gain check, which cuts the dot gain to its maximum,
// sets the density limit from it and cuts the density to that limit: where
// the window ends up once the user has left both fields of a plate.
void addPlateCheckNotes(Notes& notes, const model::PlateTexts& texts,
                        const std::vector<model::PlateReading>& read, platform::Separators separators)
{
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const int plate = int(index) + 1;
        TextField density(texts[index].density, read[index].density, model::DensityMaxValue, separators);
        TextField dotGain(texts[index].dotGain, read[index].dotGain, model::DotGainMaxValue, separators);
        try {
            model::PlateChecks checks(density, dotGain);
            checks.verifyDotGain(separators);
        } catch (const platform::AppError& error) {
            notes.add(
                QStringLiteral("the window's check of plate %1 fails: %2").arg(plate).arg(errorText(error)));
            continue;
        }
        // Put together without arg(), which costs more than the row's arithmetic.
        char digits[12];
        const int length = int(std::to_chars(digits, digits + sizeof digits, plate).ptr - digits);
        char16_t wide[12];
        std::copy(digits, digits + length, wide);
        const QStringView number(wide, length);
        if (dotGain.wasCut())
            notes.add({u"window cuts dot gain ", number, u" to ", dotGain.text()});
        if (density.wasCut())
            notes.add({u"window cuts density ", number, u" to ", density.text()});
    }
}

// The window's fields swallow the minus key.
void addNegativeValueNotes(Notes& notes, const model::Plates& inputs)
{
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        const std::pair<double, const char*> values[] = {{inputs[index].density, "density %1"},
                                                         {inputs[index].dotGain, "dot gain %1"}};
        for (const auto& [value, name] : values) {
            if (value < 0)
                notes.add(QStringLiteral("window does not take the negative %1")
                              .arg(QString::fromLatin1(name).arg(index + 1)));
        }
    }
}

// A dot radius fails only for a negative effective coverage.
QString coveringNothingNote(const model::CoverageResult& result)
{
    const bool plate1 = result.effective.at(0) < 0;
    const bool plate2 = result.effective.at(1) < 0;
    if (plate1 && plate2)
        return QStringLiteral("plates 1 and 2 count as covering nothing");
    if (plate1 || plate2)
        return QStringLiteral("plate %1 counts as covering nothing").arg(plate1 ? 1 : 2);
    return {};
}

// A tint the raster takes: a plate whose radius failed covers nothing, and
// the window caps its coverages at 78.5 % anyway.
double printedTint(double effective)
{
    if (!(effective > 0))
        return 0;
    return std::min(effective, 100.0);
}

// What the analysis takes from the request: the figures at the request's
// grid, without the map and the profiles, which no output shows.
model::RegistrationRequest analysisRequest(const model::AnalysisSettings& request, double tint1, double tint2)
{
    model::RegistrationRequest analysis;
    analysis.shape = request.shape;
    analysis.tint1 = tint1;
    analysis.tint2 = tint2;
    analysis.rulingLpi = request.rulingLpi;
    analysis.sigmaMicrometres = request.sigmaMicrometres;
    analysis.gridSize = request.gridSize;
    analysis.map = false;
    analysis.profiles = false;
    return analysis;
}

model::RegistrationAnalysis analysePlates(const model::CoverageResult& result,
                                          const model::AnalysisSettings& request)
{
    // Round dots take the window's closed form on its coverages, which are
    // capped at the point where the dots touch.
    const bool round = request.shape == model::DotShape::SimpleDot;
    const auto tint = [round](double effective) {
        return round ? std::min(printedTint(effective), model::CoverageLimit) : printedTint(effective);
    };
    model::RegistrationRequest analysis =
        analysisRequest(request, tint(result.effective.at(0)), tint(result.effective.at(1)));
    analysis.mainWindowAverage = result.average;
    return model::analyseRegistration(analysis);
}

// A row's error that names the fields it failed at by their keys, each with
// its text as given: "density1 '1e999': floating point overflow".
QString fieldError(const std::vector<std::pair<model::Figure, QString>>& fields, const QString& reason)
{
    QStringList named;
    for (const auto& [figure, text] : fields)
        named << QStringLiteral("%1 '%2'").arg(QLatin1String(model::figureName(figure).key),
                                               platform::quotableText(text));
    return named.join(QLatin1String(", ")) + QLatin1String(": ") + reason;
}

// A tint as typed: a number from 0 to 100, or the message why not.
std::optional<double> readTint(const QString& textOfTint, model::Figure field,
                               platform::Separators separators, QString& error)
{
    try {
        const long double tint = platform::textToFloat(textOfTint, separators);
        if (tint >= 0 && tint <= 100)
            return double(tint);
        error = fieldError({{field, textOfTint}}, QStringLiteral("not a number from 0 to 100"));
    } catch (const platform::AppError& failure) {
        error = fieldError({{field, textOfTint}}, failureReason(failure.kind()));
    }
    return std::nullopt;
}

// The row's error for a calculation that failed at the given inputs.
QString calculationError(const model::CalculationOutcome& calculated, const model::PlateTexts& texts)
{
    using model::Figure;
    using model::PlateField;
    // Each field by its key; tessellon-calc has two plates.
    const Figure keys[2][2] = {{Figure::Density1, Figure::DotGain1}, {Figure::Density2, Figure::DotGain2}};
    std::vector<std::pair<Figure, QString>> fields;
    for (const PlateField& input : calculated.failedInputs) {
        if (input.plate >= 2)
            continue;
        const model::PlateText& text = texts[input.plate];
        fields.emplace_back(keys[input.plate][input.field],
                            input.field == PlateField::Density ? text.density : text.dotGain);
    }
    if (fields.empty())
        return errorText(*calculated.error);
    return fieldError(fields, failureReason(calculated.error->kind()));
}

} // namespace

std::optional<model::AnalysisSettings> withRowShape(const model::AnalysisSettings& request,
                                                    const QString& field, QString& error)
{
    // A blank field, like an empty one, leaves the batch's shape.
    if (field.trimmed().isEmpty())
        return request;
    const std::optional<model::DotShape> shape = model::dotShapeFromName(field);
    if (!shape) {
        error = unknownShapeMessage(field);
        return std::nullopt;
    }
    model::AnalysisSettings withShape = request;
    withShape.shape = *shape;
    return withShape;
}

RowOutcome calculateTints(const QString& tint1, const QString& tint2, platform::Separators separators,
                          const model::AnalysisSettings& request)
{
    RowOutcome outcome;
    const std::optional<double> first = readTint(tint1, model::Figure::Tint1, separators, outcome.error);
    if (!first)
        return outcome;
    const std::optional<double> second = readTint(tint2, model::Figure::Tint2, separators, outcome.error);
    if (!second)
        return outcome;
    try {
        outcome.figures = model::tintFigures(
            model::analyseRegistration(analysisRequest(request, *first, *second)), request);
    } catch (const platform::AppError& error) {
        outcome.error = errorText(error);
    }
    return outcome;
}

RowOutcome calculateRow(const QString& density1, const QString& dotGain1, const QString& density2,
                        const QString& dotGain2, platform::Separators separators,
                        const std::optional<model::AnalysisSettings>& registration)
{
    RowOutcome outcome;
    const model::PlateTexts texts{{density1, dotGain1}, {density2, dotGain2}};
    model::CalculationOutcome calculated = model::Calculate(texts, separators);
    if (calculated.failed()) {
        outcome.error = calculationError(calculated, texts);
        return outcome;
    }
    model::Calculation& calculation = *calculated.calculation;
    const model::CoverageResult& result = calculation.coverage;

    Notes notes;
    addNegativeValueNotes(notes, calculation.inputs);
    addPlateCheckNotes(notes, texts, calculation.read, separators);
    if (const QString note = coveringNothingNote(result); !note.isEmpty())
        notes.add(note);
    const char* const swatchNames[] = {
        "density 1", "density 2", "effective coverage 1", "effective coverage 2", "minimum",
        "average",   "maximum"};
    const std::array<double, model::Swatches::Count> percentages = model::swatchPercentages(calculation);
    for (int swatch = 0; swatch < model::Swatches::Count; ++swatch) {
        // Every percentage the window's fields hold has its own grey level.
        if (percentages[swatch] >= 0 && percentages[swatch] <= 100)
            continue;
        const model::ClampedGrey grey = model::ClampedGreyLevel(percentages[swatch]);
        if (grey.clamped)
            notes.add(QStringLiteral("grey of %1 clamped to %2 (%3 is outside what the window accepts)")
                          .arg(QLatin1String(swatchNames[swatch]))
                          .arg(grey.level)
                          .arg(platform::floatToText(percentages[swatch], separators)));
    }

    // The calculation's plates go into the figures, which are computed last.
    outcome.figures = model::plateFigures(std::move(calculation));
    try {
        if (registration)
            model::addRegistration(outcome.figures, analysePlates(result, *registration), *registration);
    } catch (const platform::AppError& error) {
        outcome.error = errorText(error);
    }
    outcome.note = notes.text();
    return outcome;
}

} // namespace cli
