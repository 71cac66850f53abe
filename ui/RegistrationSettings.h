#pragma once

#include "model/Registration.h"
#include "numbers/Separators.h"

#include <QString>

#include <optional>

namespace ui {

// What the registration analysis takes beside the plates' tints.
struct RegistrationSettings {
    double rulingLpi = model::DefaultRulingLpi;
    double sigmaMicrometres = model::DefaultSigmaMicrometres;
    model::DotShape shape = model::DotShape::SimpleDot;
};

// A ruling typed into the window: a positive number of lines per inch whose
// cell (25400 µm divided by it) is still a finite number; nothing otherwise.
std::optional<double> parseRuling(const QString& text, platform::Separators separators);
// A register error typed into the window: a positive, finite number of micrometres.
std::optional<double> parseSigma(const QString& text, platform::Separators separators);
// A plate's tint typed into the window: a percentage from 0 to 100.
std::optional<double> parseTint(const QString& text, platform::Separators separators);

// The settings kept from the last run (QSettings); a missing or unusable
// stored value gives the default.
RegistrationSettings loadRegistrationSettings();
void storeRegistrationSettings(const RegistrationSettings& settings);

// The folder the last save went to, or the home folder before the first.
QString lastSaveFolder();
void storeLastSaveFolder(const QString& folder);

} // namespace ui
