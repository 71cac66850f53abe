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
const QString FolderKey = QStringLiteral("registration/lastFolder");

bool usableRuling(double value)
{
    return value > 0 && std::isfinite(value) && std::isfinite(25400.0 / value);
}

bool usableSigma(double value) { return value > 0 && std::isfinite(value); }

bool usableTint(double value) { return value >= 0 && value <= 100; }

std::optional<double> parse(const QString& text, platform::Separators separators, bool (*usable)(double))
{
    try {
        const double number = platform::toDouble(platform::textToFloat(text, separators));
        if (usable(number))
            return number;
    } catch (const platform::AppError&) {
        // Not a number, or beyond what a double holds: not usable either.
    }
    return std::nullopt;
}

double storedOr(const QSettings& settings, const QString& key, double fallback, bool (*usable)(double))
{
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    return ok && usable(value) ? value : fallback;
}

} // namespace

std::optional<double> parseRuling(const QString& text, platform::Separators separators)
{
    return parse(text, separators, usableRuling);
}

std::optional<double> parseSigma(const QString& text, platform::Separators separators)
{
    return parse(text, separators, usableSigma);
}

std::optional<double> parseTint(const QString& text, platform::Separators separators)
{
    const std::optional<double> tint = parse(text, separators, usableTint);
    // "-0" is a plate without dots, shown as 0 rather than -0.
    return tint ? std::optional<double>(*tint + 0.0) : std::nullopt;
}

RegistrationSettings loadRegistrationSettings()
{
    const QSettings settings;
    RegistrationSettings loaded;
    loaded.rulingLpi = storedOr(settings, RulingKey, loaded.rulingLpi, usableRuling);
    loaded.sigmaMicrometres = storedOr(settings, SigmaKey, loaded.sigmaMicrometres, usableSigma);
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
}

QString lastSaveFolder()
{
    const QString folder = QSettings().value(FolderKey).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void storeLastSaveFolder(const QString& folder) { QSettings().setValue(FolderKey, folder); }

} // namespace ui
