#include "numbers/NumberText.h"

#include "numbers/AppError.h"
#include "numbers/DecimalDigits.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

namespace platform {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value of a decimal or hexadecimal digit, or -1.
int digitValue(QChar c)
{
    const char ascii = c.toLatin1();
    if (ascii >= '0' && ascii <= '9')
        return ascii - '0';
    if (ascii >= 'a' && ascii <= 'f')
        return ascii - 'a' + 10;
    if (ascii >= 'A' && ascii <= 'F')
        return ascii - 'A' + 10;
    return -1;
}

[[noreturn]] void raiseNotANumber(const QString& text) { throw ConversionError(text); }

// strtold reads the C locale's "." whatever the process locale says.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// A decimal number as digits x 10^power.  While the digits fit in 64 bits and
// 10^|power| is exact in the extended type (up to 10^27), the value is one
// correctly rounded multiplication or division, the same as strtold's.
struct ExactDecimal {
    std::uint64_t digits = 0;
    int power = 0;
    int digitCount = 0;
    bool negative = false;

    void addDigit(char digit)
    {
        if (++digitCount <= 19)
            digits = digits * 10 + std::uint64_t(digit - '0');
    }

    std::optional<long double> value() const
    {
        if (digitCount > 19 || power < -27 || power > 27)
            return std::nullopt;
        long double scale = 1;
        for (int i = 0; i < (power < 0 ? -power : power); ++i)
            scale *= 10; // exact: 10^27 = 5^27 x 2^27 and 5^27 < 2^64
        const long double magnitude =
            power < 0 ? static_cast<long double>(digits) / scale : static_cast<long double>(digits) * scale;
        return negative ? -magnitude : magnitude;
    }
};

// The value as 18 significant decimal digits and the decimal exponent of the
// first digit (value = d.ddd... x 10^exponent).  The value must be finite.
struct DecimalExpansion {
    char digits[18];
    int exponent = 0;
};

DecimalExpansion expand18(long double magnitude)
{
    DecimalExpansion expansion;
    if (decimalDigits18(magnitude, expansion.digits, expansion.exponent))
        return expansion;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    const char* p = buffer;
    int count = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < 18)
            expansion.digits[count++] = *p;
    }
    if (*p == 'e')
        expansion.exponent = std::atoi(p + 1);
    return expansion;
}

// Adds one unit in the last place of digits[0..count); returns true when the
// carry ran out of the front (the digits were all nines and are now zeros).
bool incrementDigits(char* digits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Collects a short text in place and makes one QString of it at the end.
class TextBuilder {
public:
    void add(QChar c) { m_text[m_size++] = c; }
    void add(char c) { m_text[m_size++] = QLatin1Char(c); }
    void add(const char* digits, int count)
    {
        for (int i = 0; i < count; ++i)
            add(digits[i]);
    }
    void addZeros(int count)
    {
        for (int i = 0; i < count; ++i)
            add('0');
    }
    QString text() const { return QString(m_text, m_size); }

private:
    QChar m_text[64]; // the longest text: sign, 21 digits, 6 separators, exponent
    int m_size = 0;
};

} // namespace

long double textToFloat(const QString& text, Separators separators)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;

    std::string ascii; // the same number in the C locale's notation
    // The digits as one integer and the power of ten that scales it, while
    // they fit: most field texts are read from these without strtold.
    ExactDecimal exact;
    qsizetype i = begin;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        exact.negative = text[i] == QLatin1Char('-');
        ascii.push_back(text[i++].toLatin1());
    }
    bool hasMantissa = false;
    bool hasDigit = false;
    for (; i < end && isAsciiDigit(text[i]); ++i) {
        ascii.push_back(text[i].toLatin1());
        exact.addDigit(text[i].toLatin1());
        hasMantissa = hasDigit = true;
    }
    if (i < end && text[i] == separators.decimal) {
        ascii.push_back('.');
        hasMantissa = true;
        for (++i; i < end && isAsciiDigit(text[i]); ++i) {
            ascii.push_back(text[i].toLatin1());
            exact.addDigit(text[i].toLatin1());
            --exact.power;
            hasDigit = true;
        }
    }
    if (!hasMantissa)
        raiseNotANumber(text);
    if (!hasDigit)
        ascii.push_back('0'); // a lone separator reads as 0
    if (i < end && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        std::string exponent = "e";
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            exponent.push_back(text[i++].toLatin1());
        }
        bool hasExponentDigit = false;
        int exponentValue = 0;
        for (; i < end && isAsciiDigit(text[i]); ++i) {
            exponent.push_back(text[i].toLatin1());
            exponentValue = std::min(exponentValue * 10 + (text[i].toLatin1() - '0'), 100000);
            hasExponentDigit = true;
        }
        if (hasExponentDigit) { // "1E" and "1E+" read as 1
            ascii += exponent;
            exact.power += negativeExponent ? -exponentValue : exponentValue;
        }
    }
    if (i != end)
        raiseNotANumber(text);

    if (const std::optional<long double> value = exact.value())
        return *value;
    errno = 0;
    const long double value = strtold_l(ascii.c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(value))
        raiseNotANumber(text);
    return value;
}

QString floatToText(long double value, Separators separators)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0"); // negative zero too

    DecimalExpansion expansion = expand18(std::fabs(value));
    char* digits = expansion.digits; // the first 15 are kept
    int count = 15;
    if (digits[15] >= '5' && incrementDigits(digits, 15)) {
        digits[0] = '1';
        ++expansion.exponent;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    TextBuilder text;
    if (value < 0)
        text.add('-');
    const int integerDigits = expansion.exponent + 1;
    if (integerDigits < -3 || integerDigits > 15) {
        text.add(digits[0]);
        if (count > 1) {
            text.add(separators.decimal);
            text.add(digits + 1, count - 1);
        }
        text.add('E');
        char exponent[16];
        const std::to_chars_result written =
            std::to_chars(exponent, exponent + sizeof exponent, expansion.exponent);
        text.add(exponent, int(written.ptr - exponent));
    } else if (integerDigits <= 0) {
        text.add('0');
        text.add(separators.decimal);
        text.addZeros(-integerDigits);
        text.add(digits, count);
    } else {
        text.add(digits, std::min(count, integerDigits));
        text.addZeros(integerDigits - count);
        if (count > integerDigits) {
            text.add(separators.decimal);
            text.add(digits + integerDigits, count - integerDigits);
        }
    }
    return text.text();
}

QString formatResult(long double value, Separators separators)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18L)
        return floatToText(value, separators);

    // Hundredths of the magnitude, taken from its 18-digit expansion and
    // rounded half away from zero; one more digit in front for a carry.
    char hundredths[24];
    int count = 0;
    if (value != 0) {
        const DecimalExpansion expansion = expand18(std::fabs(value));
        const int kept = expansion.exponent + 3; // digits down to the 10^-2 place, at most 20
        if (kept > 0) {
            hundredths[0] = '0';
            count = 1 + std::min(kept, 18);
            std::memcpy(hundredths + 1, expansion.digits, size_t(count - 1));
            for (; count < 1 + kept; ++count)
                hundredths[count] = '0';
            if (kept < 18 && expansion.digits[kept] >= '5')
                incrementDigits(hundredths, count);
        } else if (kept == 0 && expansion.digits[0] >= '5') {
            hundredths[count++] = '1'; // 0.005 and above round to 0.01
        }
    }
    int first = 0;
    while (first < count && hundredths[first] == '0')
        ++first;
    const bool isZero = first == count;
    char padded[24] = {'0', '0', '0'};
    const int significant = count - first;
    const int length = std::max(significant, 3);
    std::memcpy(padded + (length - significant), hundredths + first, size_t(significant));

    const int integerCount = length - 2;
    if (integerCount > 18) // rounded up to 1E18: the general form, as from 1E18 on
        return floatToText(value, separators);
    TextBuilder text;
    if (value < 0 && !isZero)
        text.add('-');
    for (int i = 0; i < integerCount; ++i) {
        if (i > 0 && (integerCount - i) % 3 == 0)
            text.add(separators.thousands);
        text.add(padded[i]);
    }
    text.add(separators.decimal);
    text.add(padded + integerCount, 2);
    return text.text();
}

std::int32_t textToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');

    int base = 10;
    if (i < end
        && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < end && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }

    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < end; ++i) {
        const int digit = digitValue(text[i]);
        if (digit < 0 || digit >= base || magnitude * base + digit > limit)
            break;
        magnitude = magnitude * base + digit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace platform
