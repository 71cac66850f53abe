/*
 * Walks the text one code point at a time, joining a high surrogate with the low surrogate after
 * it, and writes each code point that mustBeShown picks as its "<U+XXXX>" name while copying every
 * other one unchanged, so the caller can quote the result inside a message.
 */
#include "numbers/QuotedText.h"

namespace platform {

namespace {

bool mustBeShown(char32_t codePoint)
{
    if (codePoint == U'\t')
        return false;
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate: // only unpaired ones get here
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString codePointName(char32_t codePoint)
{
    // toUpper turns the hex digits to capitals, so 0x202e becomes "<U+202E>".
    return QStringLiteral("<U+%1>").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString quotableText(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t codePoint = unit.unicode();
        qsizetype units = 1;
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1]);
            units = 2;
        }
        if (mustBeShown(codePoint))
            quoted += codePointName(codePoint);
        else
            quoted += QStringView(text).mid(i, units);
        // Skips the low surrogate of a pair, which was written together with its high one.
        i += units - 1;
    }
    return quoted;
}

} // namespace platform
