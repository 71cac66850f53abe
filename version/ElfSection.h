#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The contents of the first section called sectionName in a 64-bit ELF file of
// this machine's byte order.  Nothing when the file cannot be read, is not such
// a file, is cut short or inconsistent anywhere on the way to the section, has
// no such section, or the section is empty of file data or holds more than
// maxSize bytes.  Reads only the headers, the section names and the section.
std::optional<QByteArray> readElfSection(const QString& fileName, const QByteArray& sectionName,
                                         qint64 maxSize);

} // namespace platform
