#pragma once

#include "ui/RegistrationSettings.h"

#include <QString>

#include <optional>

// What the program keeps between runs (QSettings), each setting declared once
// with its key, type and default in the table in RememberedSettings.cpp.  A
// stored value is read back through the checks a typed one goes through: one
// that is missing, of another type, unknown (a shape or unit this program
// does not name) or refused by model::validate gives the setting's default.
namespace ui {

struct RememberedSettings : RegistrationSettings {
    QString saveFolder; // where the last save went, or the home folder
    // The print condition last chosen (an installed one's name or a data
    // set's path), or empty; the ink build and registration windows share it.
    QString condition;
    // The ink build window's total area coverage limit in percent, or none.
    std::optional<double> tacLimit;
};

RememberedSettings loadRememberedSettings();
void storeRememberedSettings(const RememberedSettings& settings);

// The registration window's settings as kept from the last run.
RegistrationSettings loadRegistrationSettings();
// Keeps the window's settings, and the folder of the last save as it is.
void storeRegistrationSettings(const RegistrationSettings& settings);

// The folder the last save went to while it still exists, or the home folder.
QString lastSaveFolder();
void storeLastSaveFolder(const QString& folder);

// The print condition last chosen, and the ink build window's TAC limit.
QString lastCondition();
void storeLastCondition(const QString& condition);
std::optional<double> lastTacLimit();
void storeLastTacLimit(std::optional<double> limit);

} // namespace ui
