/*
 * Reads the program's four-part file version from the version block of its own executable, giving
 * an empty string when any step fails.
 */
#include "cli/Version.h"

#include "platform/VersionInfo.h"

#include <QFile>

#include <vector>

namespace cli {

QString programVersion()
{
    const QByteArray fileName = QFile::encodeName(platform::executableFilePath());
    platform::DWORD handle = 0;
    const platform::DWORD size = platform::GetFileVersionInfoSizeA(fileName.constData(), &handle);
    std::vector<unsigned char> buffer(size);
    void* value = nullptr;
    platform::UINT length = 0;
    if (size == 0 || !platform::GetFileVersionInfoA(fileName.constData(), handle, size, buffer.data())
        || !platform::VerQueryValueA(buffer.data(), "\\", &value, &length)
        || length < sizeof(platform::VS_FIXEDFILEINFO))
        return {};
    const auto* info = static_cast<const platform::VS_FIXEDFILEINFO*>(value);
    // Each 32-bit field holds two 16-bit parts, high half first: 0x00010002 in dwFileVersionMS
    // gives "1.2" as the first two parts.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info->dwFileVersionMS >> 16)
        .arg(info->dwFileVersionMS & 0xFFFF)
        .arg(info->dwFileVersionLS >> 16)
        .arg(info->dwFileVersionLS & 0xFFFF);
}

} // namespace cli
