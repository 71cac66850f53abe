/*
 * Turns a byte stream, cut into pieces of any size, into UTF-8 pieces handed to a callback. feed
 * holds back the first bytes until decide can tell whether they are a byte-order mark. After that
 * it passes UTF-8 input on unchanged, or routes UTF-16 through convert, takeUnit and append. A
 * half unit and a waiting high surrogate are carried across pieces in members, so a cut anywhere
 * gives the same text. finish flushes what is still held.
 */
#include "cli/InputText.h"

namespace cli {

namespace {

constexpr std::string_view Utf8Mark{"\xEF\xBB\xBF"};
constexpr std::string_view Utf16LittleEndianMark{"\xFF\xFE"};
constexpr std::string_view Utf16BigEndianMark{"\xFE\xFF"};
constexpr char32_t Replacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

bool startsWith(std::string_view text, std::string_view start)
{
    // substr clamps to the text's length, so a start longer than the text compares unequal instead
    // of failing.
    return text.substr(0, start.size()) == start;
}

} // namespace

void InputText::decide()
{
    // m_start grows by one byte per call; once it equals a whole mark, the encoding is known and
    // the mark is dropped from the output.
    if (m_start == Utf8Mark) {
        m_encoding = Encoding::Utf8;
        m_start.clear();
    } else if (m_start == Utf16LittleEndianMark) {
        m_encoding = Encoding::Utf16LittleEndian;
        m_start.clear();
    } else if (m_start == Utf16BigEndianMark) {
        m_encoding = Encoding::Utf16BigEndian;
        m_start.clear();
    } else if (!startsWith(Utf8Mark, m_start) && !startsWith(Utf16LittleEndianMark, m_start)
               && !startsWith(Utf16BigEndianMark, m_start)) {
        // Reached once the held bytes begin none of the three marks; while they still begin one,
        // the encoding stays Undecided and the next byte is awaited.
        m_encoding = Encoding::Utf8; // no mark: the bytes held are text
    }
}

void InputText::feed(std::string_view piece, const Out& out)
{
    if (m_encoding == Encoding::Undecided) {
        // Bytes move one at a time so decide sees every length; the loop stops as soon as the
        // encoding is known and leaves the rest of the piece to the code below.
        while (m_encoding == Encoding::Undecided && !piece.empty()) {
            m_start += piece.front();
            piece.remove_prefix(1);
            decide();
        }
        if (m_encoding == Encoding::Undecided)
            return; // all of it so far could be a mark
        // Held bytes that turned out not to be a mark go out ahead of the rest of the piece, so
        // the order of the text is kept.
        if (!m_start.empty())
            out(m_start);
        m_start.clear();
    }
    if (piece.empty())
        return;
    if (m_encoding == Encoding::Utf8)
        out(piece);
    else
        convert(piece, out);
}

void InputText::finish(const Out& out)
{
    if (m_encoding == Encoding::Undecided) {
        m_encoding = Encoding::Utf8;
        if (!m_start.empty())
            out(m_start); // the start of a mark, and nothing after it
        m_start.clear();
        return;
    }
    if (m_encoding == Encoding::Utf8)
        return;
    m_converted.clear();
    // A lone odd byte, or a high surrogate with no low one after it, becomes a single U+FFFD at
    // the end; both at once still give only one.
    if (m_highSurrogate != 0 || m_pendingByte >= 0)
        append(Replacement);
    m_highSurrogate = 0;
    m_pendingByte = -1;
    if (!m_converted.empty())
        out(m_converted);
}

void InputText::convert(std::string_view piece, const Out& out)
{
    m_converted.clear();
    for (const char byte : piece) {
        const unsigned value = static_cast<unsigned char>(byte);
        if (m_pendingByte < 0) {
            // The first byte of a unit waits here, possibly until the next piece arrives.
            m_pendingByte = int(value);
            continue;
        }
        const unsigned first = unsigned(m_pendingByte);
        m_pendingByte = -1;
        // Little endian takes the first byte as the low one: bytes 0x41 0x00 give unit 0x0041, and
        // big endian gives 0x4100.
        takeUnit(
            char16_t(m_encoding == Encoding::Utf16LittleEndian ? first | value << 8 : first << 8 | value));
    }
    if (!m_converted.empty())
        out(m_converted);
}

void InputText::takeUnit(char16_t unit)
{
    if (m_highSurrogate != 0) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (isLowSurrogate(unit)) {
            // Worked: high 0xD83D and low 0xDE00 give (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            append(0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
            return;
        }
        // A high surrogate followed by anything but a low one becomes U+FFFD, and the new unit is
        // then handled as usual below.
        append(Replacement);
    }
    if (isHighSurrogate(unit))
        m_highSurrogate = unit;
    else if (isLowSurrogate(unit))
        append(Replacement);
    else
        append(unit);
}

void InputText::append(char32_t codePoint)
{
    // Encodes in one to four bytes by range: 0xE9 is below 0x800 and becomes 0xC3 0xA9. takeUnit
    // never passes a surrogate here.
    if (codePoint < 0x80) {
        m_converted += char(codePoint);
    } else if (codePoint < 0x800) {
        m_converted += char(0xC0 | codePoint >> 6);
        m_converted += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        m_converted += char(0xE0 | codePoint >> 12);
        m_converted += char(0x80 | (codePoint >> 6 & 0x3F));
        m_converted += char(0x80 | (codePoint & 0x3F));
    } else {
        m_converted += char(0xF0 | codePoint >> 18);
        m_converted += char(0x80 | (codePoint >> 12 & 0x3F));
        m_converted += char(0x80 | (codePoint >> 6 & 0x3F));
        m_converted += char(0x80 | (codePoint & 0x3F));
    }
}

} // namespace cli
