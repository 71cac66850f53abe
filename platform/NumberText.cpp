/*
 * Converts between numbers and text using separators the caller gives, never the process locale.
 * Parsing rebuilds the text as a C-locale string and hands it to strtold_l. Formatting takes an
 * 18-significant-digit decimal expansion from snprintf and rounds it as a digit string, with
 * incrementDigits carrying each round-up. floatToText gives up to 15 significant digits in fixed
 * or E notation, and formatResult gives two decimals with grouped thousands. textToInt reads a
 * decimal or hexadecimal 32-bit integer.
 */
#include "platform/NumberText.h"

#include "platform/AppError.h"
#include "platform/QuotedText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value of a decimal or hexadecimal digit, or -1.
int digitValue(QChar c)
{
    // A character outside Latin-1 becomes 0 here and so counts as no digit.
    const char ascii = c.toLatin1();
    if (ascii >= '0' && ascii <= '9')
        return ascii - '0';
    if (ascii >= 'a' && ascii <= 'f')
        return ascii - 'a' + 10;
    if (ascii >= 'A' && ascii <= 'F')
        return ascii - 'A' + 10;
    return -1;
}

[[noreturn]] void raiseNotANumber(const QString& text)
{
    // A pasted bidirectional override must not reorder the message around the text.
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(quotableText(text)));
}

// strtold reads the C locale's "." whatever the process locale says.
locale_t cLocale()
{
    // Created once on first use and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// The value as 18 significant decimal digits and the decimal exponent of the
// first digit (value = d.ddd... x 10^exponent).  The value must be finite.
struct DecimalExpansion {
    std::string digits;
    int exponent = 0;
};

DecimalExpansion expand18(long double magnitude)
{
    char buffer[64];
    // %.17Le writes one digit before the point and 17 after, 18 significant in all: 1234.5 gives
    // 1.23450000000000000e+03, read back as digits 123450000000000000 and exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    DecimalExpansion expansion;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            expansion.digits.push_back(*p);
    }
    if (*p == 'e')
        expansion.exponent = std::atoi(p + 1);
    return expansion;
}

// Adds one unit in the last place of a digit string; returns true when the
// carry ran out of the front (the digits were all nines and are now zeros).
bool incrementDigits(std::string& digits)
{
    // Walks from the last digit: 199 becomes 200 with false, and 999 becomes 000 with true.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

QString groupThousands(const std::string& integerDigits, QChar separator)
{
    QString grouped;
    const int count = static_cast<int>(integerDigits.size());
    for (int i = 0; i < count; ++i) {
        // A separator goes before each digit that has a multiple of three digits from it to the
        // end: 1234567 becomes 1,234,567.
        if (i > 0 && (count - i) % 3 == 0)
            grouped += separator;
        grouped += QLatin1Char(integerDigits[static_cast<size_t>(i)]);
    }
    return grouped;
}

} // namespace

long double textToFloat(const QString& text, Separators separators)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces are trimmed; a tab or other blank is left in place and later fails the parse.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;

    std::string ascii; // the same number in the C locale's notation
    qsizetype i = begin;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ascii.push_back(text[i++].toLatin1());
    bool hasMantissa = false;
    bool hasDigit = false;
    for (; i < end && isAsciiDigit(text[i]); ++i) {
        ascii.push_back(text[i].toLatin1());
        hasMantissa = hasDigit = true;
    }
    // Only the caller's decimal separator is accepted; a thousands separator in the text is left
    // over and fails the parse.
    if (i < end && text[i] == separators.decimal) {
        ascii.push_back('.');
        hasMantissa = true;
        for (++i; i < end && isAsciiDigit(text[i]); ++i) {
            ascii.push_back(text[i].toLatin1());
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
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            exponent.push_back(text[i++].toLatin1());
        bool hasExponentDigit = false;
        for (; i < end && isAsciiDigit(text[i]); ++i) {
            exponent.push_back(text[i].toLatin1());
            hasExponentDigit = true;
        }
        if (hasExponentDigit) // "1E" and "1E+" read as 1
            ascii += exponent;
    }
    if (i != end)
        raiseNotANumber(text);

    errno = 0;
    const long double value = strtold_l(ascii.c_str(), nullptr, cLocale());
    // An overflow such as 1E5000 is rejected; an underflow also sets ERANGE but returns a tiny or
    // zero value, which is kept.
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
    std::string digits = expansion.digits.substr(0, 15);
    // Rounds to 15 significant digits on the 16th digit alone, half away from zero on the
    // magnitude; when all 15 are nines, as for 9.999999999999999, the result is 1 one place higher
    // and prints as 10.
    if (expansion.digits[15] >= '5' && incrementDigits(digits)) {
        digits = "1";
        ++expansion.exponent;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const int integerDigits = expansion.exponent + 1;
    const int count = static_cast<int>(digits.size());
    // 0.0001 has exponent -4 and prints in fixed form as 0.0001, while 0.00001 has exponent -5 and
    // prints as 1E-5; 1E15, with 16 integer digits, prints as 1E15.
    if (integerDigits < -3 || integerDigits > 15) {
        text += QLatin1Char(digits[0]);
        if (count > 1)
            text += separators.decimal + QString::fromLatin1(digits.c_str() + 1);
        text += QLatin1Char('E') + QString::number(expansion.exponent);
    } else if (integerDigits <= 0) {
        text += QLatin1Char('0') + separators.decimal + QString(-integerDigits, QLatin1Char('0'))
                + QString::fromLatin1(digits.c_str());
    } else {
        // Fewer digits than integer places are padded with zeros, so 1200, whose digits are 12,
        // prints as 1200.
        const std::string whole = count > integerDigits ? digits.substr(0, integerDigits)
                                                        : digits + std::string(integerDigits - count, '0');
        text += QString::fromLatin1(whole.c_str());
        if (count > integerDigits)
            text += separators.decimal + QString::fromLatin1(digits.c_str() + integerDigits);
    }
    return text;
}

QString formatResult(long double value, Separators separators)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18L)
        return floatToText(value, separators);

    // Hundredths of the magnitude, taken from its 18-digit expansion and
    // rounded half away from zero.
    std::string hundredths = "0";
    if (value != 0) {
        const DecimalExpansion expansion = expand18(std::fabs(value));
        // For 1234.567 the exponent is 3, so kept is 6: the digits 123456 are rounded up to 123457
        // by the seventh digit, 7, and print with a comma separator as 1,234.57.
        const int kept = expansion.exponent + 3; // digits down to the 10^-2 place
        // Below 0.001, kept is negative and the result stays 0. From 0.001 on, kept is at least 0:
        // for 0.005 the empty digits round up to 1, giving 0.01.
        if (kept >= 0) {
            hundredths = expansion.digits.substr(0, std::min<size_t>(kept, 18));
            hundredths.append(std::max(0, kept - 18), '0');
            if (hundredths.empty())
                hundredths = "0";
            if (kept < 18 && expansion.digits[static_cast<size_t>(kept)] >= '5'
                && incrementDigits(hundredths))
                hundredths.insert(0, 1, '1');
        }
    }
    const size_t firstNonZero = hundredths.find_first_not_of('0');
    const bool isZero = firstNonZero == std::string::npos;
    hundredths = isZero ? std::string("0") : hundredths.substr(firstNonZero);
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');

    const std::string integerPart = hundredths.substr(0, hundredths.size() - 2);
    if (integerPart.size() > 18) // rounded up to 1E18: the general form, as from 1E18 on
        return floatToText(value, separators);
    // A negative value that rounds to 0.00, such as -0.001, prints without a minus sign.
    QString text = (value < 0 && !isZero) ? QStringLiteral("-") : QString();
    text += groupThousands(integerPart, separators.thousands);
    text += separators.decimal + QString::fromLatin1(hundredths.c_str() + integerPart.size());
    return text;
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
    // After the sign, a hexadecimal number may start with $, x, X, 0x or 0X.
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
    // The negative limit is one larger so that -2147483648 fits.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < end; ++i) {
        const int digit = digitValue(text[i]);
        // Reading stops silently at the first character that is not a digit of the base, or at a
        // digit that would pass the limit. So 12ab gives 12, 99999999999 gives 999999999, and text
        // with no digits gives 0.
        if (digit < 0 || digit >= base || magnitude * base + digit > limit)
            break;
        magnitude = magnitude * base + digit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace platform
