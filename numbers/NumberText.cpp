#include "numbers/NumberText.h"

#include "numbers/AppError.h"
#include "numbers/DecimalDigits.h"

#include <algorithm>
#include <array>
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

// The C locale's text of a number, kept in place while it is short: most
// field texts are read without it, and it should cost them little.
class AsciiText {
public:
    void push_back(char c)
    {
        if (m_size < Small)
            m_small[m_size] = c;
        else
            large().push_back(c);
        ++m_size;
    }
    void append(const AsciiText& other)
    {
        for (int i = 0; i < other.m_size; ++i)
            push_back(other.at(i));
    }
    const char* c_str()
    {
        if (m_size <= Small) {
            m_small[m_size] = '\0';
            return m_small;
        }
        return m_large.c_str();
    }

private:
    static constexpr int Small = 47; // characters in place, and a NUL after them
    char at(int i) const { return m_size <= Small ? m_small[i] : m_large[std::size_t(i)]; }
    std::string& large()
    {
        if (m_large.empty())
            m_large.assign(m_small, std::size_t(Small));
        return m_large;
    }
    char m_small[Small + 1];
    std::string m_large;
    int m_size = 0;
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

// Writes a short text into the caller's buffer of NumberTextCapacity
// characters.
class TextBuilder {
public:
    explicit TextBuilder(char16_t* out)
        : m_text(out)
    {
    }
    void add(QChar c) { m_text[m_size++] = c.unicode(); }
    void add(char c) { m_text[m_size++] = char16_t(c); }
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
    void add(const char16_t* text, int count)
    {
        for (int i = 0; i < count; ++i)
            m_text[m_size++] = text[i];
    }
    int size() const { return m_size; }

private:
    char16_t* m_text;
    int m_size = 0;
};

template <typename Write>
QString textOf(const Write& write)
{
    char16_t text[NumberTextCapacity];
    return QString(reinterpret_cast<const QChar*>(text), write(text));
}

// 5^k and 10^k for k = 0..19, exact in 64 bits.
constexpr std::array<std::uint64_t, 20> powers(std::uint64_t base)
{
    std::array<std::uint64_t, 20> table{};
    std::uint64_t p = 1;
    for (std::uint64_t& entry : table) {
        entry = p;
        p *= base;
    }
    return table;
}
constexpr std::array<std::uint64_t, 20> PowersOfFive = powers(5);
constexpr std::array<std::uint64_t, 20> PowersOfTen = powers(10);

// How many decimal digits a number has; 0 for 0.
int digitCount(std::uint64_t value)
{
    int count = 0;
    while (count < 19 && value >= PowersOfTen[std::size_t(count)])
        ++count;
    return count;
}

// "00" to "99", for writing digits two at a time.
constexpr std::array<char, 200> digitPairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}
constexpr std::array<char, 200> DigitPairs = digitPairs();

// `count` decimal digits of value, leading zeros included, as characters.
void writeDecimal(std::uint64_t value, char* digits, int count)
{
    int at = count;
    for (; at >= 2; at -= 2) {
        const std::size_t pair = std::size_t(value % 100);
        value /= 100;
        digits[at - 2] = DigitPairs[2 * pair];
        digits[at - 1] = DigitPairs[2 * pair + 1];
    }
    if (at == 1)
        digits[0] = char('0' + value % 10);
}

// The first 15 significant digits (into digits[0..14]) of a magnitude from 1E-4 to below 1E15 as
// writeFloatText rounds them (the 18-digit expansion, then half up at the
// 15th digit), straight from the binary value, and the decimal exponent of
// the first: the exact 15-digit integer part w of magnitude x 10^(14 -
// exponent) and its fraction f give w + 1 exactly when f, rounded to the
// three places the expansion keeps beyond, reaches 0.5.  False outside that
// range.
bool digits15(long double magnitude, char* digits, int& exponent)
{
    if (!(magnitude >= 1e-4L && magnitude < 1e15L))
        return false;
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof significand,
                sizeof signAndExponent);
    const int binaryExponent = int(signAndExponent & 0x7FFF) - 16383; // of the leading bit
    const int shift = 63 - binaryExponent; // magnitude = significand x 2^-shift, 14 < shift < 78
    __extension__ typedef unsigned __int128 Uint128;
    constexpr std::uint64_t Lowest = 100000000000000ULL;  // 10^14
    int decimalExponent = (binaryExponent * 78913) >> 18; // floor(log10), or one below
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = 14 - decimalExponent; // 0..19
        if (k < 0 || k >= int(PowersOfFive.size()))
            return false;
        const std::uint64_t fivePower = PowersOfFive[std::size_t(k)];
        // x 10^k = x 5^k x 2^k; shift - k > 0 throughout the range
        const int right = shift - k;
        const Uint128 product = Uint128(significand) * fivePower;
        const Uint128 whole = product >> right;
        if (whole >= Lowest * 10) {
            ++decimalExponent;
            continue;
        }
        if (whole < Lowest)
            return false; // the estimate is never too high; leave it to the expansion
        const Uint128 rest = product - (whole << right);
        // f >= 0.4995: rest x 2000 >= 999 x 2^right
        std::uint64_t kept = std::uint64_t(whole);
        if (rest * 2000 >= Uint128(999) << right)
            ++kept;
        if (kept == Lowest * 10) { // 9.99...95 carries into the next power of ten
            kept = Lowest;
            ++decimalExponent;
        }
        writeDecimal(kept, digits, 15);
        exponent = decimalExponent;
        return true;
    }
    return false;
}

// The hundredths of a magnitude from 0.01 to below 1E15 as writeResult
// rounds them (the 18-digit expansion, then half away from zero at the
// second decimal), straight from the binary value: the exact hundredths h and
// fraction f of magnitude x 100 give h + 1 exactly when the expansion's
// digits after the hundredths read 0.5 or more, that is when f, rounded to
// the 18 - digits(h) places the expansion keeps, reaches 0.5.  False outside
// that range.
bool hundredthsOf(long double magnitude, std::uint64_t& hundredths)
{
    if (!(magnitude >= 0.01L && magnitude < 1e15L))
        return false;
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof significand,
                sizeof signAndExponent);
    // magnitude = significand x 2^-shift, with 13 < shift < 71 in this range
    const int shift = 16383 + 63 - int(signAndExponent & 0x7FFF);
    __extension__ typedef unsigned __int128 Uint128;
    const Uint128 scaled = Uint128(significand) * 100;
    const std::uint64_t whole = std::uint64_t(scaled >> shift);
    const Uint128 rest = scaled - (Uint128(whole) << shift); // f = rest / 2^shift
    const int places = 18 - digitCount(whole);               // 1..17
    const std::uint64_t fivePower = PowersOfFive[std::size_t(places)];
    const std::uint64_t tenPower = PowersOfTen[std::size_t(places)];
    // f >= 0.5 - 0.5 x 10^-places, i.e. rest x 5^p x 2^(p+1) >= (10^p - 1) x 2^shift; a
    // fraction exactly that far below 0.5 ends in ...9|5, which rounds up to even.
    bool up;
    if (shift >= places + 1)
        up = rest * fivePower >= Uint128(tenPower - 1) << (shift - places - 1);
    else
        up = (rest * fivePower) << (places + 1 - shift) >= Uint128(tenPower - 1);
    hundredths = whole + (up ? 1 : 0);
    return true;
}

} // namespace

long double textToFloat(const QString& text, Separators separators)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;

    AsciiText ascii; // the same number in the C locale's notation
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
        AsciiText exponent;
        exponent.push_back('e');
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
            ascii.append(exponent);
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

int writeFloatText(long double value, Separators separators, char16_t* out)
{
    TextBuilder text(out);
    if (std::isnan(value)) {
        text.add("NAN", 3);
        return text.size();
    }
    if (std::isinf(value)) {
        if (value < 0)
            text.add('-');
        text.add("INF", 3);
        return text.size();
    }
    if (value == 0) {
        text.add('0'); // negative zero too
        return text.size();
    }

    DecimalExpansion expansion;
    char* digits = expansion.digits; // the first 15 are kept
    int count = 15;
    if (!digits15(std::fabs(value), expansion.digits, expansion.exponent)) {
        expansion = expand18(std::fabs(value));
        if (digits[15] >= '5' && incrementDigits(digits, 15)) {
            digits[0] = '1';
            ++expansion.exponent;
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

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
    return text.size();
}

QString floatToText(long double value, Separators separators)
{
    return textOf([&](char16_t* out) { return writeFloatText(value, separators, out); });
}

int writeResult(long double value, Separators separators, char16_t* out)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18L)
        return writeFloatText(value, separators, out);

    if (std::uint64_t exact = 0; hundredthsOf(std::fabs(value), exact)) {
        char digits[24];
        const int count = std::max(3, digitCount(exact)); // 0.0d and 0.dd too
        writeDecimal(exact, digits, count);
        TextBuilder text(out);
        if (value < 0)
            text.add('-');
        const int integerCount = count - 2;
        const bool grouped = !separators.thousands.isNull();
        for (int i = 0; i < integerCount; ++i) {
            if (grouped && i > 0 && (integerCount - i) % 3 == 0)
                text.add(separators.thousands);
            text.add(digits[i]);
        }
        text.add(separators.decimal);
        text.add(digits + integerCount, 2);
        return text.size();
    }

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
        return writeFloatText(value, separators, out);
    TextBuilder text(out);
    if (value < 0 && !isZero)
        text.add('-');
    const bool grouped = !separators.thousands.isNull();
    for (int i = 0; i < integerCount; ++i) {
        if (grouped && i > 0 && (integerCount - i) % 3 == 0)
            text.add(separators.thousands);
        text.add(padded[i]);
    }
    text.add(separators.decimal);
    text.add(padded + integerCount, 2);
    return text.size();
}

QString formatResult(long double value, Separators separators)
{
    return textOf([&](char16_t* out) { return writeResult(value, separators, out); });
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
