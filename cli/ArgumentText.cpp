/*
 * Turns command-line argument bytes into a QString and back without loss. Valid UTF-8 sequences
 * are decoded by hand, and any other byte from 0x80 up becomes the lone code unit EscapeBase plus
 * that byte. argumentBytes writes each such unit back as its byte and encodes the text between
 * them as UTF-8.
 */
#include "cli/ArgumentText.h"

#include <QByteArrayView>

#include <cstring>

namespace cli {

namespace {

constexpr char16_t EscapeBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// The length of the UTF-8 sequence a byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead)
{
    // Leads 0xC0 and 0xC1 give 0 because they could only start overlong forms; 0xF5 and up would
    // pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

QString argumentText(const char* bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t size = std::strlen(bytes);
    QString text;
    text.reserve(qsizetype(size));
    for (std::size_t at = 0; at < size;) {
        const unsigned char lead = p[at];
        if (lead < 0x80) {
            text += QLatin1Char(char(lead));
            ++at;
            continue;
        }
        const int length = sequenceLength(lead);
        // Only the lead byte is escaped and the scan resumes at the next byte, so a valid sequence
        // right after it still decodes.
        if (length == 0 || at + std::size_t(length) > size || !QByteArrayView(p + at, length).isValidUtf8()) {
            text += QChar(char16_t(EscapeBase + lead));
            ++at;
            continue;
        }
        // Decoded by hand: Qt's decoder would drop a U+FEFF at the start.
        char32_t code = lead & (0x7F >> length);
        // Each continuation byte adds six bits; E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (p[at + std::size_t(i)] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        at += std::size_t(length);
    }
    return text;
}

QByteArray argumentBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // Skipping whole pairs means only an unpaired unit in U+DC80..U+DCFF counts as an escaped
        // byte.
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            ++at; // a pair, whatever its low half
            continue;
        }
        if (c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF) {
            // The text since the last escape goes out as one UTF-8 run.
            bytes += text.sliced(runStart, at - runStart).toUtf8();
            bytes += char(c.unicode() - EscapeBase);
            runStart = at + 1;
        }
    }
    bytes += text.sliced(runStart).toUtf8();
    return bytes;
}

} // namespace cli
