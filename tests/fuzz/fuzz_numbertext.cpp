// Field text to number with "." and "," as the decimal separator, then the
// number back to text in the general form and as a result.  Only the
// program's own errors may come out, and what comes out must be sound: a
// conversion error quotes no character that could reorder or break its
// message, and a general-form text reads back as the number it shows.
#include "fuzz/FuzzInput.h"
#include "numbers/AppError.h"
#include "numbers/DecimalDigits.h"
#include "numbers/NumberText.h"
#include "platform/ErrorMessages.h"

#include <QString>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

using platform::Separators;

// Control and format characters (tabs aside), line and paragraph separators
// and unpaired surrogates may not stand in a message as themselves.
bool quotesSafely(const QString& message)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message[i];
        if (c.isHighSurrogate() && i + 1 < message.size() && message[i + 1].isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(c, message[++i]);
            if (QChar::category(codePoint) == QChar::Other_Format)
                return false;
            continue;
        }
        if (c == QLatin1Char('\t'))
            continue;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The fast paths of the number text must agree with the C library they stand
// in for: the text read by strtold, the 18 digits printed by printf.
void checkAgainstCLibrary(const QString& text, Separators separators, long double value)
{
    QString cText = text.trimmed();
    if (separators.decimal != QLatin1Char('.'))
        cText.replace(separators.decimal, QLatin1Char('.'));
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const long double expected = strtold_l(cText.toLatin1().constData(), nullptr, cLocale);
    if (std::fabs(expected) >= LDBL_MIN || expected == 0)
        check(value == expected);

    const long double magnitude = std::fabs(value);
    char digits[18];
    int exponent = 0;
    if (magnitude != 0 && platform::decimalDigits18(magnitude, digits, exponent)) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
        char expectedDigits[18];
        expectedDigits[0] = printed[0];
        std::memcpy(expectedDigits + 1, printed + 2, 17);
        check(std::memcmp(digits, expectedDigits, 18) == 0);
        check(exponent == std::atoi(printed + 20));
    }
}

void convert(const QString& text, Separators separators)
{
    long double value = 0;
    try {
        value = platform::textToFloat(text, separators);
    } catch (const platform::ConversionError& error) {
        check(quotesSafely(platform::errorMessage(error)));
        return;
    }
    check(std::isfinite(value));
    checkAgainstCLibrary(text, separators, value);
    const QString general = platform::floatToText(value, separators);
    platform::formatResult(value, separators);
    platform::textToInt(text);

    // The general form keeps 15 digits, so it reads back within their precision;
    // rounded up at the very top of the range it may no longer be a number.
    try {
        const long double back = platform::textToFloat(general, separators);
        check(std::fabs(back - value) <= std::fabs(value) * 1e-14L);
    } catch (const platform::ConversionError&) {
        check(std::fabs(value) > 1e4932L);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto mode = input.take<std::uint8_t>();
    const auto* rest = reinterpret_cast<const char*>(input.rest());
    const auto restSize = static_cast<qsizetype>(input.restSize());
    // UTF-8 as typed, or raw UTF-16 units that may hold unpaired surrogates.
    const QString text = (mode & 2) ? QString(reinterpret_cast<const QChar*>(rest), restSize / 2)
                                    : QString::fromUtf8(rest, restSize);
    const Separators separators = (mode & 1) ? Separators{QLatin1Char(','), QLatin1Char('.')}
                                             : Separators{QLatin1Char('.'), QLatin1Char(',')};
    try {
        convert(text, separators);
    } catch (const platform::AppError&) {
        // the program's own failures are allowed; anything else ends the run
    }
    return 0;
}
