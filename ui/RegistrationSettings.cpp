#include "ui/RegistrationSettings.h"

#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

#include <QDir>
#include <QSettings>

#include <cmath>

namespace ui {

namespace {

const QString RulingKey = QStringLiteral("registration/ruling");
const QString SigmaKey = QStringLiteral("registration/sigma");
const QString ShapeKey = QStringLiteral("registration/shape");
const QString RulingUnitKey = QStringLiteral("registration/rulingUnit");
const QString SigmaUnitKey = QStringLiteral("registration/sigmaUnit");
const QString FolderKey = QStringLiteral("registration/lastFolder");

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

std::optional<double> usable(const model::PressValue& value)
{
    return value.usable() ? std::optional<double>(value.canonical) : std::nullopt;
}

std::optional<double> storedNumber(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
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
    const std::optional<double> read = number(text, separators);
    return read ? usable(model::checkRuling(*read, unit)) : std::nullopt;
}

std::optional<double> parseSigma(const QString& text, platform::Separators separators, model::SigmaUnit unit)
{
    const std::optional<double> read = number(text, separators);
    return read ? usable(model::checkSigma(*read, unit)) : std::nullopt;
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
    return parseRuling(text, separators, settings.rulingUnit);
}

std::optional<double> sigmaFromField(const QString& text, const RegistrationSettings& settings,
                                     platform::Separators separators)
{
    if (text == sigmaText(settings, separators))
        return settings.sigmaMicrometres;
    return parseSigma(text, separators, settings.sigmaUnit);
}

RegistrationSettings loadRegistrationSettings()
{
    const QSettings settings;
    RegistrationSettings loaded;
    // Read back through the checks the fields make, in the units they are kept in.
    if (const std::optional<double> ruling = storedNumber(settings, RulingKey))
        loaded.rulingLpi =
            usable(model::checkRuling(*ruling, model::RulingUnit::LinesPerInch)).value_or(loaded.rulingLpi);
    if (const std::optional<double> sigma = storedNumber(settings, SigmaKey))
        loaded.sigmaMicrometres = usable(model::checkSigma(*sigma, model::SigmaUnit::Micrometres))
                                      .value_or(loaded.sigmaMicrometres);
    loaded.rulingUnit =
        model::rulingUnitFromKey(settings.value(RulingUnitKey).toString()).value_or(loaded.rulingUnit);
    loaded.sigmaUnit =
        model::sigmaUnitFromKey(settings.value(SigmaUnitKey).toString()).value_or(loaded.sigmaUnit);
    // Kept by its command-line name, which stays put when the shapes' order
    // or captions change.
    if (const std::optional<model::DotShape> shape =
            model::dotShapeFromName(settings.value(ShapeKey).toString()))
        loaded.shape = *shape;
    return loaded;
}

void storeRegistrationSettings(const RegistrationSettings& settings)
{
    QSettings stored;
    stored.setValue(RulingKey, settings.rulingLpi);
    stored.setValue(SigmaKey, settings.sigmaMicrometres);
    stored.setValue(ShapeKey, model::dotShapeName(settings.shape));
    stored.setValue(RulingUnitKey, model::rulingUnitKey(settings.rulingUnit));
    stored.setValue(SigmaUnitKey, model::sigmaUnitKey(settings.sigmaUnit));
}

QString lastSaveFolder()
{
    const QString folder = QSettings().value(FolderKey).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void storeLastSaveFolder(const QString& folder) { QSettings().setValue(FolderKey, folder); }

} // namespace ui
