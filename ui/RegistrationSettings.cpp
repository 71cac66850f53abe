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
const QString FolderKey = QStringLiteral("registration/lastFolder");

bool usableRuling(double value)
{
    return value > 0 && std::isfinite(value) && std::isfinite(25400.0 / value);
}

bool usableSigma(double value) { return value > 0 && std::isfinite(value); }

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

RegistrationSettings loadRegistrationSettings()
{
    const QSettings settings;
    RegistrationSettings loaded;
    loaded.rulingLpi = storedOr(settings, RulingKey, loaded.rulingLpi, usableRuling);
    loaded.sigmaMicrometres = storedOr(settings, SigmaKey, loaded.sigmaMicrometres, usableSigma);
    return loaded;
}

void storeRegistrationSettings(const RegistrationSettings& settings)
{
    QSettings stored;
    stored.setValue(RulingKey, settings.rulingLpi);
    stored.setValue(SigmaKey, settings.sigmaMicrometres);
}

QString lastSaveFolder()
{
    const QString folder = QSettings().value(FolderKey).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void storeLastSaveFolder(const QString& folder) { QSettings().setValue(FolderKey, folder); }

} // namespace ui
