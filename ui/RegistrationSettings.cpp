#include "ui/RegistrationSettings.h"

#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

#include <cmath>

namespace ui {

namespace {

// The field's number, or nothing for a text that is none or lies beyond what
// a double holds.
std::optional<double> number(const QString& text, platform::Separators separators)
{
    try {
        return platform::toDouble(platform::textToFloat(text, separators));
    } catch (const platform::AppError&) {
        return std::nullopt;
    }
}

// The typed ruling in lines per inch, when the one check takes the settings
// with it in place of theirs.
std::optional<double> checkedRuling(const QString& text, platform::Separators separators,
                                    model::AnalysisSettings settings, model::RulingUnit unit)
{
    const std::optional<double> read = number(text, separators);
    if (!read)
        return std::nullopt;
    settings.rulingLpi = model::rulingInLpi(*read, unit);
    return model::validate(settings) ? std::nullopt : std::optional<double>(settings.rulingLpi);
}

// The typed register error in micrometres, likewise.
std::optional<double> checkedSigma(const QString& text, platform::Separators separators,
                                   model::AnalysisSettings settings, model::SigmaUnit unit)
{
    const std::optional<double> read = number(text, separators);
    if (!read)
        return std::nullopt;
    settings.sigmaMicrometres = model::sigmaInMicrometres(*read, unit);
    return model::validate(settings) ? std::nullopt : std::optional<double>(settings.sigmaMicrometres);
}

// A value converted to a unit, rounded to the decimals its field shows.
QString shownIn(double value, int decimals, platform::Separators separators)
{
    const double scale = std::pow(10.0, decimals);
    return platform::floatToText(std::round(value * scale) / scale, separators);
}

} // namespace

std::optional<double> parseRuling(const QString& text, platform::Separators separators,
                                  model::RulingUnit unit)
{
    return checkedRuling(text, separators, {}, unit);
}

std::optional<double> parseSigma(const QString& text, platform::Separators separators, model::SigmaUnit unit)
{
    return checkedSigma(text, separators, {}, unit);
}

std::optional<double> parseTint(const QString& text, platform::Separators separators)
{
    const std::optional<double> tint = number(text, separators);
    // "-0" is a plate without dots, shown as 0 rather than -0.
    return tint && *tint >= 0 && *tint <= 100 ? std::optional<double>(*tint + 0.0) : std::nullopt;
}

QString rulingText(const RegistrationSettings& settings, platform::Separators separators)
{
    if (settings.rulingUnit == model::RulingUnit::LinesPerInch)
        return platform::floatToText(settings.rulingLpi, separators);
    return shownIn(model::rulingInUnit(settings.rulingLpi, settings.rulingUnit), 2, separators);
}

QString sigmaText(const RegistrationSettings& settings, platform::Separators separators)
{
    if (settings.sigmaUnit == model::SigmaUnit::Micrometres)
        return platform::floatToText(settings.sigmaMicrometres, separators);
    return shownIn(model::sigmaInUnit(settings.sigmaMicrometres, settings.sigmaUnit), 4, separators);
}

std::optional<double> rulingFromField(const QString& text, const RegistrationSettings& settings,
                                      platform::Separators separators)
{
    if (text == rulingText(settings, separators))
        return settings.rulingLpi;
    return checkedRuling(text, separators, settings, settings.rulingUnit);
}

std::optional<double> sigmaFromField(const QString& text, const RegistrationSettings& settings,
                                     platform::Separators separators)
{
    if (text == sigmaText(settings, separators))
        return settings.sigmaMicrometres;
    return checkedSigma(text, separators, settings, settings.sigmaUnit);
}

} // namespace ui
