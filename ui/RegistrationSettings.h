#pragma once

#include "model/PressUnits.h"
#include "model/Registration.h"
#include "numbers/Separators.h"

#include <QString>

#include <optional>

namespace ui {

// What the registration analysis takes beside the plates' tints.
// The ruling and the register error are kept in lines per inch and
// micrometres, whichever unit the window shows them in.
struct RegistrationSettings {
    double rulingLpi = model::DefaultRulingLpi;
    double sigmaMicrometres = model::DefaultSigmaMicrometres;
    model::DotShape shape = model::DotShape::SimpleDot;
    model::RulingUnit rulingUnit = model::RulingUnit::LinesPerInch;
    model::SigmaUnit sigmaUnit = model::SigmaUnit::Micrometres;
};

// A ruling typed into the window in `unit`: in lines per inch when it lies in
// the range model::checkRuling allows; nothing otherwise.
std::optional<double> parseRuling(const QString& text, platform::Separators separators,
                                  model::RulingUnit unit = model::RulingUnit::LinesPerInch);
// A register error typed into the window in `unit`: in micrometres when it
// lies in the range model::checkSigma allows (0, a perfect register, among
// it); nothing otherwise.
std::optional<double> parseSigma(const QString& text, platform::Separators separators,
                                 model::SigmaUnit unit = model::SigmaUnit::Micrometres);

// What the ruling or register error field holds, read in the settings' unit:
// the text the field was given for the kept value stands for that value
// exactly (lines per centimetre show fewer decimals than the lpi kept), any
// other text is read as parseRuling and parseSigma do.
std::optional<double> rulingFromField(const QString& text, const RegistrationSettings& settings,
                                      platform::Separators separators);
std::optional<double> sigmaFromField(const QString& text, const RegistrationSettings& settings,
                                     platform::Separators separators);

// The settings' ruling and register error as their fields show them, in the
// settings' units: lines per inch and micrometres as kept, lines per
// centimetre to two decimals and millimetres to four (a tenth of a µm).
QString rulingText(const RegistrationSettings& settings, platform::Separators separators);
QString sigmaText(const RegistrationSettings& settings, platform::Separators separators);
// A plate's tint typed into the window: a percentage from 0 to 100.
std::optional<double> parseTint(const QString& text, platform::Separators separators);

// The settings kept from the last run (QSettings); a missing or unusable
// stored value, a ruling or register error outside its range among them,
// gives the default.
RegistrationSettings loadRegistrationSettings();
void storeRegistrationSettings(const RegistrationSettings& settings);

// The folder the last save went to, or the home folder before the first.
QString lastSaveFolder();
void storeLastSaveFolder(const QString& folder);

} // namespace ui
