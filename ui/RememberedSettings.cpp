#include "ui/RememberedSettings.h"

#include <QDir>
#include <QSettings>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

namespace {

// The types of remembered setting: how a value is stored, and the value of
// a stored one, or nothing when it is none of the type.  A choice is kept by
// its name, which stays put when the choices' order or captions change.
struct Number {
    using Value = double;
    static QVariant stored(double value) { return value; }
    static std::optional<double> read(const QVariant& stored)
    {
        bool ok = false;
        const double value = stored.toDouble(&ok);
        // A stored -0 is 0: a register error of -0 would be shown as "-0".
        return ok ? std::optional<double>(value + 0.0) : std::nullopt;
    }
};

struct ShapeName {
    using Value = model::DotShape;
    static QVariant stored(model::DotShape shape) { return model::dotShapeName(shape); }
    static std::optional<model::DotShape> read(const QVariant& stored)
    {
        return model::dotShapeFromName(stored.toString());
    }
};

struct RulingUnitName {
    using Value = model::RulingUnit;
    static QVariant stored(model::RulingUnit unit) { return model::rulingUnitKey(unit); }
    static std::optional<model::RulingUnit> read(const QVariant& stored)
    {
        return model::rulingUnitFromKey(stored.toString());
    }
};

struct SigmaUnitName {
    using Value = model::SigmaUnit;
    static QVariant stored(model::SigmaUnit unit) { return model::sigmaUnitKey(unit); }
    static std::optional<model::SigmaUnit> read(const QVariant& stored)
    {
        return model::sigmaUnitFromKey(stored.toString());
    }
};

// A folder that still exists.
struct Folder {
    using Value = QString;
    static QVariant stored(const QString& folder) { return folder; }
    static std::optional<QString> read(const QVariant& stored)
    {
        const QString folder = stored.toString();
        return !folder.isEmpty() && QDir(folder).exists() ? std::optional<QString>(folder) : std::nullopt;
    }
};

// Any text.
struct Text {
    using Value = QString;
    static QVariant stored(const QString& text) { return text; }
    static std::optional<QString> read(const QVariant& stored)
    {
        return stored.canConvert<QString>() ? std::optional<QString>(stored.toString()) : std::nullopt;
    }
};

// A percentage of ink from 0 to 400, or none (stored as an empty text).
struct InkLimit {
    using Value = std::optional<double>;
    static QVariant stored(const std::optional<double>& limit)
    {
        return limit ? QVariant(*limit) : QString();
    }
    static std::optional<std::optional<double>> read(const QVariant& stored)
    {
        if (stored.toString().isEmpty())
            return std::optional<double>();
        bool ok = false;
        const double value = stored.toDouble(&ok);
        if (!ok || !(value >= 0 && value <= 400))
            return std::nullopt;
        return std::optional<double>(value);
    }
};

// One row of the table: a setting's key, and its member of the record with
// the type's reading and storing bound to it.
struct RememberedSetting {
    QString key;
    std::function<void(RememberedSettings&)> setDefault;
    // False, leaving the record as it was, for a stored value of another type.
    std::function<bool(RememberedSettings&, const QVariant&)> read;
    std::function<QVariant(const RememberedSettings&)> stored;
};

template <typename Type, typename Member>
RememberedSetting remembered(const char* key, Member member, const typename Type::Value& fallback)
{
    return {QString::fromLatin1(key),
            [member, fallback](RememberedSettings& settings) { settings.*member = fallback; },
            [member](RememberedSettings& settings, const QVariant& stored) {
                const std::optional<typename Type::Value> value = Type::read(stored);
                if (value)
                    settings.*member = *value;
                return value.has_value();
            },
            [member](const RememberedSettings& settings) { return Type::stored(settings.*member); }};
}

// Every remembered setting, one a row: its key (which users' stored settings
// name, so it never changes), its type, its member and its default.
const std::vector<RememberedSetting>& rememberedSettings()
{
    using S = RememberedSettings;
    static const std::vector<RememberedSetting> table{
        remembered<Number>("registration/ruling", &S::rulingLpi, model::DefaultRulingLpi),
        remembered<Number>("registration/sigma", &S::sigmaMicrometres, model::DefaultSigmaMicrometres),
        remembered<ShapeName>("registration/shape", &S::shape, model::DotShape::SimpleDot),
        remembered<RulingUnitName>("registration/rulingUnit", &S::rulingUnit,
                                   model::RulingUnit::LinesPerInch),
        remembered<SigmaUnitName>("registration/sigmaUnit", &S::sigmaUnit, model::SigmaUnit::Micrometres),
        remembered<Folder>("registration/lastFolder", &S::saveFolder, QDir::homePath()),
        remembered<Text>("colour/condition", &S::condition, QString()),
        remembered<InkLimit>("inkBuild/tacLimit", &S::tacLimit, std::nullopt),
    };
    return table;
}

} // namespace

RememberedSettings loadRememberedSettings()
{
    const QSettings stored;
    RememberedSettings loaded;
    for (const RememberedSetting& setting : rememberedSettings()) {
        setting.setDefault(loaded);
        // What is loaded so far passes the check, so a refusal is this
        // setting's: an out-of-range value keeps the default.
        RememberedSettings candidate = loaded;
        if (setting.read(candidate, stored.value(setting.key)) && !model::validate(candidate))
            loaded = candidate;
    }
    return loaded;
}

void storeRememberedSettings(const RememberedSettings& settings)
{
    QSettings stored;
    for (const RememberedSetting& setting : rememberedSettings())
        stored.setValue(setting.key, setting.stored(settings));
}

RegistrationSettings loadRegistrationSettings() { return loadRememberedSettings(); }

void storeRegistrationSettings(const RegistrationSettings& settings)
{
    RememberedSettings all = loadRememberedSettings();
    static_cast<RegistrationSettings&>(all) = settings;
    storeRememberedSettings(all);
}

QString lastSaveFolder() { return loadRememberedSettings().saveFolder; }

void storeLastSaveFolder(const QString& folder)
{
    RememberedSettings all = loadRememberedSettings();
    all.saveFolder = folder;
    storeRememberedSettings(all);
}

QString lastCondition() { return loadRememberedSettings().condition; }

void storeLastCondition(const QString& condition)
{
    RememberedSettings all = loadRememberedSettings();
    all.condition = condition;
    storeRememberedSettings(all);
}

std::optional<double> lastTacLimit() { return loadRememberedSettings().tacLimit; }

void storeLastTacLimit(std::optional<double> limit)
{
    RememberedSettings all = loadRememberedSettings();
    all.tacLimit = limit;
    storeRememberedSettings(all);
}

} // namespace ui
