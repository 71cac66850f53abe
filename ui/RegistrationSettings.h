#pragma once

#include "model/AnalysisSettings.h"
#include "model/PressUnits.h"
#include "numbers/Separators.h"

#include <QString>

#include <optional>

namespace ui {

// What the registration analysis takes beside the plates' tints, and the
// units the window shows the ruling and the register error in.  They are
// kept in lines per inch and micrometres, whichever unit is shown.
struct RegistrationSettings : model::AnalysisSettings {
    model::RulingUnit rulingUnit = model::RulingUnit::LinesPerInch;
    model::SigmaUnit sigmaUnit = model::SigmaUnit::Micrometres;
};

// A ruling typed into the window in `unit`: in lines per inch when
// model::validate takes it; nothing otherwise.
std::optional<double> parseRuling(const QString& text, platform::Separators separators,
                                  model::RulingUnit unit = model::RulingUnit::LinesPerInch);
// A register error typed into the window in `unit`: in micrometres when
// model::validate takes it (0, a perfect register, among it); nothing
// otherwise.
std::optional<double> parseSigma(const QString& text, platform::Separators separators,
                                 model::SigmaUnit unit = model::SigmaUnit::Micrometres);

// What the ruling or register error field holds, read in the settings' unit:
// the text the field was given for the kept value stands for that value
// exactly (lines per centimetre show fewer decimals than the lpi kept), any
// other text is read in the settings' unit and taken when model::validate
// takes the settings with it.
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

} // namespace ui
