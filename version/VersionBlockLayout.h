#pragma once

// Lays out the executable's version block at compile time, in the binary form
// of a version resource (VS_VERSIONINFO): every node is a header of three
// 16-bit words (wLength, wValueLength, wType), a NUL-terminated UTF-16LE key,
// zero padding to a 32-bit boundary, the value, and the child nodes, each
// starting on a 32-bit boundary.  A node's wLength covers its children but not
// the padding after its last one.  Qt-free, so the generated source that holds
// the block needs nothing but this header.

#include <array>
#include <cstddef>
#include <cstdint>

// The section of the executable that holds the block; the run-time reader looks
// it up by this name in the executable's file.
#define TESSELLON_VERSION_SECTION ".tessellon_version"

namespace versionblock {

struct Numbers {
    std::uint16_t major;
    std::uint16_t minor;
    std::uint16_t release;
    std::uint16_t build;
};

struct Contents {
    Numbers fileVersion;
    Numbers productVersion;
    const char* fileVersionText;
    const char* productVersionText;
    std::uint16_t language; // 0x0409: U.S. English
    std::uint16_t codePage; // 0x04E4: 1252, Western European
};

inline constexpr std::uint32_t fixedInfoSignature = 0xFEEF04BD;
inline constexpr std::uint32_t fixedInfoStrucVersion = 0x00010000;
inline constexpr std::uint32_t fileFlagsMask = 0x3F; // every flag a version block defines
inline constexpr std::uint32_t fileOsWindows32 = 0x4;
inline constexpr std::uint32_t fileTypeApplication = 0x1;
inline constexpr unsigned fixedInfoSize = 13 * 4;
inline constexpr unsigned binaryType = 0;
inline constexpr unsigned textType = 1;

// Writes bytes when given a buffer, or only counts them, so that the same
// layout code gives both the size of the block and the block itself.
class Writer {
public:
    constexpr explicit Writer(unsigned char* out)
        : m_out(out)
    {
    }

    constexpr std::size_t size() const { return m_pos; }

    constexpr void word(unsigned value)
    {
        byte(value & 0xFFu);
        byte((value >> 8) & 0xFFu);
    }

    constexpr void dword(std::uint32_t value)
    {
        word(value & 0xFFFFu);
        word(value >> 16);
    }

    // ASCII only, written as NUL-terminated UTF-16LE.
    constexpr void text(const char* s)
    {
        for (; *s; ++s) {
            if (static_cast<unsigned char>(*s) > 0x7F)
                throw "version block texts are ASCII";
            word(static_cast<unsigned char>(*s));
        }
        word(0);
    }

    constexpr void align()
    {
        while (m_pos % 4 != 0)
            byte(0);
    }

    // Starts a node on a 32-bit boundary and writes everything up to its value;
    // returns where it starts, for end().
    constexpr std::size_t begin(const char* key, unsigned valueLength, unsigned type)
    {
        align();
        const std::size_t start = m_pos;
        word(0); // wLength, filled in by end()
        word(valueLength);
        word(type);
        text(key);
        align();
        return start;
    }

    constexpr void end(std::size_t start)
    {
        const std::size_t length = m_pos - start;
        if (length > 0xFFFF)
            throw "version block node too long";
        if (m_out) {
            m_out[start] = static_cast<unsigned char>(length & 0xFFu);
            m_out[start + 1] = static_cast<unsigned char>(length >> 8);
        }
    }

private:
    constexpr void byte(unsigned value)
    {
        if (m_out)
            m_out[m_pos] = static_cast<unsigned char>(value);
        ++m_pos;
    }

    unsigned char* m_out;
    std::size_t m_pos = 0;
};

constexpr std::size_t textLength(const char* s)
{
    std::size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// The string table's key: language and code page as eight hex digits.
struct TableKey {
    char text[9];
};

constexpr TableKey tableKey(unsigned language, unsigned codePage)
{
    constexpr char digits[] = "0123456789ABCDEF";
    const std::uint32_t value = (static_cast<std::uint32_t>(language) << 16) | codePage;
    TableKey key{};
    for (int i = 0; i < 8; ++i)
        key.text[i] = digits[(value >> (28 - 4 * i)) & 0xFu];
    return key;
}

constexpr void writeString(Writer& w, const char* key, const char* value)
{
    // A string's wValueLength counts UTF-16 units, its terminator included.
    const std::size_t node = w.begin(key, static_cast<unsigned>(textLength(value) + 1), textType);
    w.text(value);
    w.end(node);
}

constexpr void writeVersionInfo(Writer& w, const Contents& c)
{
    const std::size_t root = w.begin("VS_VERSION_INFO", fixedInfoSize, binaryType);
    w.dword(fixedInfoSignature);
    w.dword(fixedInfoStrucVersion);
    w.dword(std::uint32_t{c.fileVersion.major} << 16 | c.fileVersion.minor);
    w.dword(std::uint32_t{c.fileVersion.release} << 16 | c.fileVersion.build);
    w.dword(std::uint32_t{c.productVersion.major} << 16 | c.productVersion.minor);
    w.dword(std::uint32_t{c.productVersion.release} << 16 | c.productVersion.build);
    w.dword(fileFlagsMask);
    w.dword(0); // file flags: not a debug, pre-release or patched build
    w.dword(fileOsWindows32);
    w.dword(fileTypeApplication);
    w.dword(0); // subtype
    w.dword(0); // date, most significant
    w.dword(0); // date, least significant

    const std::size_t stringFileInfo = w.begin("StringFileInfo", 0, textType);
    const std::size_t table = w.begin(tableKey(c.language, c.codePage).text, 0, textType);
    writeString(w, "CompanyName", "");
    writeString(w, "FileDescription", "");
    writeString(w, "FileVersion", c.fileVersionText);
    writeString(w, "InternalName", "");
    writeString(w, "LegalCopyright", "");
    writeString(w, "LegalTrademarks", "");
    writeString(w, "OriginalFilename", "");
    writeString(w, "ProductName", "");
    writeString(w, "ProductVersion", c.productVersionText);
    writeString(w, "Comments", "");
    w.end(table);
    w.end(stringFileInfo);

    const std::size_t varFileInfo = w.begin("VarFileInfo", 0, textType);
    const std::size_t translation = w.begin("Translation", 4, binaryType);
    w.word(c.language);
    w.word(c.codePage);
    w.end(translation);
    w.end(varFileInfo);

    w.end(root);
}

constexpr std::size_t blockSize(const Contents& c)
{
    Writer counter(nullptr);
    writeVersionInfo(counter, c);
    return counter.size();
}

template <std::size_t Size>
constexpr std::array<unsigned char, Size> makeBlock(const Contents& c)
{
    std::array<unsigned char, Size> block{};
    Writer writer(block.data());
    writeVersionInfo(writer, c);
    return block;
}

} // namespace versionblock
