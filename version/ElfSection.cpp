/*
 * Finds a named section in a 64-bit ELF file of the host's byte order and returns its bytes.
 * readElfSection reads every byte range through FileRanges, which refuses any range not wholly
 * inside the file. It checks the ELF header, resolves the section count and the name-table index
 * (from section 0 when the header cannot hold them), and reads the whole section header table and
 * the name table. It then scans the headers in order and returns the first section whose name
 * matches. headerAt copies structures out of byte arrays already bounded this way.
 */
#include "version/ElfSection.h"

#include <QFile>
#include <QFileInfo>

#include <elf.h>

#include <cstring>

namespace platform {

namespace {

// Header fields are copied with memcpy and never byte-swapped, so files in the other byte order
// are rejected.
constexpr unsigned char hostDataEncoding = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

// Reads byte ranges of one file, refusing any range that is not wholly inside it.
class FileRanges {
public:
    explicit FileRanges(const QString& fileName)
        : m_file(fileName)
    {
        // Only regular files: a FIFO or a device could block or never end.
        if (QFileInfo(fileName).isFile() && m_file.open(QIODevice::ReadOnly))
            m_size = m_file.size();
    }

    bool contains(quint64 offset, quint64 length) const
    {
        const auto size = static_cast<quint64>(m_size);
        // Subtracting instead of adding cannot overflow: with size 100, offset 90 and length 20,
        // 20 <= 10 fails.
        return offset <= size && length <= size - offset;
    }

    std::optional<QByteArray> read(quint64 offset, quint64 length)
    {
        if (!contains(offset, length) || !m_file.seek(static_cast<qint64>(offset)))
            return std::nullopt;
        QByteArray bytes = m_file.read(static_cast<qint64>(length));
        // A short read, for example from a file that shrank after opening, counts as failure.
        if (static_cast<quint64>(bytes.size()) != length)
            return std::nullopt;
        return bytes;
    }

    quint64 size() const { return static_cast<quint64>(m_size); }

private:
    QFile m_file;
    // Stays 0 when the file did not open, so every read of a nonzero length fails.
    qint64 m_size = 0;
};

template <typename Header>
Header headerAt(const QByteArray& bytes, quint64 offset)
{
    Header header;
    // The caller guarantees that offset plus sizeof(Header) lies inside bytes; memcpy also avoids
    // misaligned access.
    std::memcpy(&header, bytes.constData() + offset, sizeof header);
    return header;
}

// The NUL-terminated name at offset in the section name table, or nothing when
// it does not end inside the table.
std::optional<QByteArray> nameAt(const QByteArray& names, quint64 offset)
{
    if (offset >= static_cast<quint64>(names.size()))
        return std::nullopt;
    const char* begin = names.constData() + offset;
    const void* terminator = std::memchr(begin, '\0', static_cast<std::size_t>(names.size()) - offset);
    if (!terminator)
        return std::nullopt;
    // Excludes the terminator: for names "\0.text\0" and offset 1 this gives ".text".
    return QByteArray(begin, static_cast<const char*>(terminator) - begin);
}

} // namespace

std::optional<QByteArray> readElfSection(const QString& fileName, const QByteArray& sectionName,
                                         qint64 maxSize)
{
    FileRanges file(fileName);
    const std::optional<QByteArray> identAndHeader = file.read(0, sizeof(Elf64_Ehdr));
    if (!identAndHeader)
        return std::nullopt;
    const auto header = headerAt<Elf64_Ehdr>(*identAndHeader, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_ident[EI_DATA] != hostDataEncoding || header.e_ident[EI_VERSION] != EV_CURRENT
        || header.e_shoff == 0 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;

    // With more sections than the header's fields hold, the first section
    // header carries the count and the index of the name table.
    quint64 count = header.e_shnum;
    quint64 namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        const std::optional<QByteArray> first = file.read(header.e_shoff, sizeof(Elf64_Shdr));
        if (!first)
            return std::nullopt;
        const auto section0 = headerAt<Elf64_Shdr>(*first, 0);
        if (count == 0)
            count = section0.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = section0.sh_link;
    }
    // The cap keeps count * sizeof(Elf64_Shdr) from overflowing, and namesIndex < count keeps the
    // headerAt call below inside the table.
    if (count == 0 || count > file.size() / sizeof(Elf64_Shdr) || namesIndex >= count)
        return std::nullopt;
    const std::optional<QByteArray> table = file.read(header.e_shoff, count * sizeof(Elf64_Shdr));
    if (!table)
        return std::nullopt;

    const auto namesHeader = headerAt<Elf64_Shdr>(*table, namesIndex * sizeof(Elf64_Shdr));
    if (namesHeader.sh_type != SHT_STRTAB)
        return std::nullopt;
    const std::optional<QByteArray> names = file.read(namesHeader.sh_offset, namesHeader.sh_size);
    if (!names)
        return std::nullopt;

    for (quint64 i = 0; i < count; ++i) {
        const auto section = headerAt<Elf64_Shdr>(*table, i * sizeof(Elf64_Shdr));
        // An empty optional compares unequal to any name, so headers with a bad name offset are
        // skipped.
        if (nameAt(*names, section.sh_name) != sectionName)
            continue;
        // The first match decides the result: when it has no file data or is too large, later
        // sections with the same name are not tried.
        if (section.sh_type == SHT_NOBITS || section.sh_size == 0
            || section.sh_size > static_cast<quint64>(maxSize))
            return std::nullopt;
        return file.read(section.sh_offset, section.sh_size);
    }
    return std::nullopt;
}

} // namespace platform
