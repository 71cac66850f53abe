#include "version/VersionInfo.h"

#include "version/ElfSection.h"
#include "version/VersionBlockLayout.h"

#include <QFile>

#include <cstddef>

namespace platform {

namespace {

// A node's wLength is a 16-bit count, so a larger section is not a version block.
constexpr qint64 maxSectionSize = 64 * 1024;
constexpr std::size_t nodeHeaderSize = 6;

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Little-endian words of a block, read only inside the bounds the caller checked.
class BlockReader {
public:
    explicit BlockReader(const QByteArray& block)
        : m_bytes(reinterpret_cast<const unsigned char*>(block.constData()))
    {
    }

    unsigned word(std::size_t offset) const { return m_bytes[offset] | unsigned{m_bytes[offset + 1]} << 8; }
    std::uint32_t dword(std::size_t offset) const
    {
        return word(offset) | std::uint32_t{word(offset + 2)} << 16;
    }

private:
    const unsigned char* m_bytes;
};

// The root node of a block: its header, the key "VS_VERSION_INFO", padding to
// a 32-bit boundary, then the fixed part with its signature.  Returns where the
// fixed part starts, or nothing when any of it is missing or runs past the
// root's length or the section.  The children (the string table and the
// translation) are carried as stored and not read.
std::optional<std::size_t> fixedPartOffset(const QByteArray& block)
{
    static constexpr char16_t rootKey[] = u"VS_VERSION_INFO";
    constexpr std::size_t keyBytes = sizeof rootKey; // with the terminator
    const auto available = static_cast<std::size_t>(block.size());
    if (available < nodeHeaderSize)
        return std::nullopt;
    const BlockReader read(block);
    const std::size_t rootLength = read.word(0);
    const std::size_t valueAt = align4(nodeHeaderSize + keyBytes);
    if (rootLength > available || rootLength < valueAt + versionblock::fixedInfoSize
        || read.word(2) != versionblock::fixedInfoSize || read.word(4) != versionblock::binaryType)
        return std::nullopt;
    for (std::size_t i = 0; i < keyBytes / 2; ++i) {
        if (read.word(nodeHeaderSize + 2 * i) != rootKey[i])
            return std::nullopt;
    }
    if (read.dword(valueAt) != versionblock::fixedInfoSignature)
        return std::nullopt;
    return valueAt;
}

} // namespace

QString FileVersion::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

std::optional<FileVersion> readFileVersion(const QString& path)
{
    const std::optional<QByteArray> block =
        readElfSection(path, QByteArrayLiteral(TESSELLON_VERSION_SECTION), maxSectionSize);
    if (!block)
        return std::nullopt;
    const std::optional<std::size_t> fixed = fixedPartOffset(*block);
    if (!fixed)
        return std::nullopt;
    // The fixed part: signature, structure version, then the file version as
    // major << 16 | minor and release << 16 | build.
    const BlockReader read(*block);
    const std::uint32_t high = read.dword(*fixed + 8);
    const std::uint32_t low = read.dword(*fixed + 12);
    return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFFu),
                       static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFFu)};
}

QString executableFilePath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

std::optional<FileVersion> readExecutableFileVersion() { return readFileVersion(executableFilePath()); }

} // namespace platform
