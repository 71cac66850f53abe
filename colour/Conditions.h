#pragma once

#include <QString>

#include <vector>

// Print conditions: the characterisation data sets installed on the system
// (icc-profiles-free puts them in /usr/share/color/icc as *.ti3), each named
// by its file's stem, or any data set given by its path.
namespace colour {

struct Condition {
    QString name; // the file's stem: "FOGRA39L"
    QString file;
};

// Where the installed data sets are looked for: $TESSELLON_CONDITIONS when
// set (a folder), else /usr/share/color/icc.
QString conditionFolder();

// The data sets in `folder`, by name.
std::vector<Condition> findConditions(const QString& folder);

// A name among the installed conditions (case does not matter), or a path to a
// data set file (anything with a "/" or a file that exists).  Throws
// ColourError UnknownCondition (with the names found) or NoConditions.
Condition resolveCondition(const QString& nameOrFile, const QString& folder);

} // namespace colour
