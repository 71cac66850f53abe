/*
 * Turns a print condition given by name or by path into a Condition: conditionFolder picks the
 * folder, findConditions lists its readable *.ti3 files sorted by name, and resolveCondition scans
 * that list only when the argument does not look like a path.
 */
#include "colour/Conditions.h"

#include "colour/ColourError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace colour {

QString conditionFolder()
{
    // An empty value counts as unset, so a variable set to nothing still gives the default folder.
    const QString folder = qEnvironmentVariable("TESSELLON_CONDITIONS");
    return folder.isEmpty() ? QStringLiteral("/usr/share/color/icc") : folder;
}

std::vector<Condition> findConditions(const QString& folder)
{
    std::vector<Condition> conditions;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ti3")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files)
        conditions.push_back({file.completeBaseName(), file.filePath()});
    return conditions;
}

Condition resolveCondition(const QString& nameOrFile, const QString& folder)
{
    // A slash makes it a path, returned as given whether or not the file exists.
    if (nameOrFile.contains(QLatin1Char('/')) || QFileInfo(nameOrFile).isFile())
        return {QFileInfo(nameOrFile).completeBaseName(), nameOrFile};
    const std::vector<Condition> conditions = findConditions(folder);
    const auto found = std::find_if(conditions.begin(), conditions.end(), [&](const Condition& condition) {
        return condition.name.compare(nameOrFile, Qt::CaseInsensitive) == 0;
    });
    if (found != conditions.end())
        return *found;
    // A missing or empty folder lists nothing, and that is reported as NoConditions rather than as
    // a name matching none.
    if (conditions.empty()) {
        ColourError error(ColourError::Kind::NoConditions, nameOrFile);
        error.folder = folder;
        throw error;
    }
    ColourError error(ColourError::Kind::UnknownCondition, nameOrFile);
    for (const Condition& condition : conditions)
        error.names << condition.name;
    error.folder = folder;
    throw error;
}

} // namespace colour
