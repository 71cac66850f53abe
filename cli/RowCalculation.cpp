#include "cli/RowCalculation.h"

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
void addPlateCheckNotes(Notes& notes, const model::PlateTexts& texts, const std::array<long double, 4>& read,
                        platform::Separators separators)
{
    TextField fields[] = {{texts.density1, read[0], model::DensityMaxValue, separators},
                          {texts.dotGain1, read[1], model::DotGainMaxValue, separators},
                          {texts.density2, read[2], model::DensityMaxValue, separators},
                          {texts.dotGain2, read[3], model::DotGainMaxValue, separators}};
    for (int plate = 1; plate <= 2; ++plate) {
        TextField& density = fields[2 * (plate - 1)];
        TextField& dotGain = fields[2 * (plate - 1) + 1];
        try {
            model::PlateChecks checks(density, dotGain);
            checks.verifyDotGain(separators);
        } catch (const platform::AppError& error) {
            notes.add(
                QStringLiteral("the window's check of plate %1 fails: %2").arg(plate).arg(error.message()));
            continue;
        }
        // Put together without arg(), which costs more than the row's arithmetic.
        const QChar number = QLatin1Char(char('0' + plate));
        if (dotGain.wasCut())
            notes.add({u"window cuts dot gain ", QStringView(&number, 1), u" to ", dotGain.text()});
        if (density.wasCut())
            notes.add({u"window cuts density ", QStringView(&number, 1), u" to ", density.text()});
    }
}

// The window's fields swallow the minus key.
void addNegativeValueNotes(Notes& notes, const model::PlateValues& inputs)
{
    const std::pair<double, const char*> values[] = {{inputs.density1, "density 1"},
                                                     {inputs.dotGain1, "dot gain 1"},
                                                     {inputs.density2, "density 2"},
                                                     {inputs.dotGain2, "dot gain 2"}};
    for (const auto& [value, name] : values) {
        if (value < 0)
            notes.add(QStringLiteral("window does not take the negative %1").arg(QLatin1String(name)));
    }
}

// A dot radius fails only for a negative effective coverage.
QString coveringNothingNote(const model::CoverageResult& result)
{
    const bool plate1 = result.effective1 < 0;
    const bool plate2 = result.effective2 < 0;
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
    analysis.mapAndProfiles = false;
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
        analysisRequest(request, tint(result.effective1), tint(result.effective2));
    analysis.mainWindowAverage = result.average;
    return model::analyseRegistration(analysis);
}

// Why a field's text failed, in the words of a row's error.
QString failureReason(std::optional<platform::FloatingPointError::Kind> floatingPointError)
{
    using Kind = platform::FloatingPointError::Kind;
    if (!floatingPointError)
        return QStringLiteral("not a valid floating point value");
    switch (*floatingPointError) {
    case Kind::InvalidOperation:
        return QStringLiteral("invalid floating point operation");
    case Kind::DivisionByZero:
        return QStringLiteral("floating point division by zero");
    case Kind::Overflow:
        break;
    }
    return QStringLiteral("floating point overflow");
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
    } catch (const platform::FloatingPointError& failure) {
        error = fieldError({{field, textOfTint}}, failureReason(failure.kind()));
    } catch (const platform::ConversionError&) {
        error = fieldError({{field, textOfTint}}, failureReason(std::nullopt));
    } catch (const platform::AppError& failure) {
        error = failure.message();
    }
    return std::nullopt;
}

// The row's error for a calculation that failed at the given inputs.
QString calculationError(const model::CalculationOutcome& calculated, const model::PlateTexts& texts)
{
    std::vector<std::pair<model::Figure, QString>> fields;
    for (const model::Figure figure : calculated.failedInputs) {
        switch (figure) {
        case model::Figure::Density1:
            fields.emplace_back(figure, texts.density1);
            break;
        case model::Figure::DotGain1:
            fields.emplace_back(figure, texts.dotGain1);
            break;
        case model::Figure::Density2:
            fields.emplace_back(figure, texts.density2);
            break;
        case model::Figure::DotGain2:
            fields.emplace_back(figure, texts.dotGain2);
            break;
        default:
            break;
        }
    }
    if (fields.empty())
        return calculated.error;
    return fieldError(fields, failureReason(calculated.floatingPointError));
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
        outcome.error = error.message();
    }
    return outcome;
}

RowOutcome calculateRow(const QString& density1, const QString& dotGain1, const QString& density2,
                        const QString& dotGain2, platform::Separators separators,
                        const std::optional<model::AnalysisSettings>& registration)
{
    RowOutcome outcome;
    const model::PlateTexts texts{density1, dotGain1, density2, dotGain2};
    const model::CalculationOutcome calculated = model::Calculate(texts, separators);
    if (calculated.failed()) {
        outcome.error = calculationError(calculated, texts);
        return outcome;
    }
    const model::Calculation& calculation = *calculated.calculation;
    const model::CoverageResult& result = calculation.coverage;
    outcome.figures = model::plateFigures(calculation);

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

    try {
        if (registration)
            model::addRegistration(outcome.figures, analysePlates(result, *registration), *registration);
    } catch (const platform::AppError& error) {
        outcome.error = error.message();
    }
    outcome.note = notes.text();
    return outcome;
}

} // namespace cli
