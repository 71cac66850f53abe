#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The fixed file version of an executable: major, minor, release, build.
struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;

    // "1.2.0.0"
    QString toString() const;

    friend bool operator==(const FileVersion& a, const FileVersion& b)
    {
        return a.major == b.major && a.minor == b.minor && a.release == b.release && a.build == b.build;
    }
    friend bool operator!=(const FileVersion& a, const FileVersion& b) { return !(a == b); }
};

// The fixed file version in the version block that tessellon_embed_version_block()
// put into the executable file at path.  Reads the file, never a running image,
// so what it reports is what the file carries.  Nothing when the file is not a
// readable 64-bit ELF file of this machine, carries no version block, or the
// block's root or its fixed part is damaged.
std::optional<FileVersion> readFileVersion(const QString& path);

// The full path of the running executable's file.
QString executableFilePath();

// The running executable's own file version, as readFileVersion gives it.
std::optional<FileVersion> readExecutableFileVersion();

} // namespace platform
