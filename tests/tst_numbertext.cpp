/*
 * Tests the platform's conversions between text and numbers. It covers reading numbers under given
 * separators, the error and message for text that is not a number, the general form from
 * floatToText, and the grouped two-decimal form from formatResult. It also covers the 18-digit
 * decimal expansion behind both forms, reading integers, and the locale watcher. Fixed tables
 * cover chosen cases. Randomized tests compare against printf and strtold, or against
 * expectedResult and expectedGeneral, which build each form from printf's 18-digit expansion. Each
 * randomized test seeds its own generator and reports the seed on failure, so a failing run can be
 * repeated.
 */
#include "numbers/AppError.h"
#include "numbers/DecimalDigits.h"
#include "numbers/NumberText.h"
#include "platform/ErrorMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using platform::Separators;

namespace {

// Decimal point with comma grouping; Separators takes the decimal separator first and the
// thousands separator second.
const Separators pointComma{QLatin1Char('.'), QLatin1Char(',')};
// The reverse: decimal comma with point grouping.
const Separators commaPoint{QLatin1Char(','), QLatin1Char('.')};

// The two forms as they are defined, on printf's 18-digit expansion: the
// result rounds those digits half up at the hundredths and groups by three,
// the general form rounds them half up at 15 significant digits and drops
// trailing zeros.  The number text writes most values without printf; these
// say what it must write.
struct Expansion {
    // The significant digits without the point; 68.5 gives "685" followed by fifteen zeros.
    QByteArray digits; // 18
    // The power of ten of the first digit: 1 for 68.5 and -3 for 0.005.
    int exponent = 0;
};

// The magnitude must not be negative (callers pass fabs), since a minus sign would be copied into
// the digits.
Expansion expansionOf(long double magnitude)
{
    char printed[64];
    // "%.17Le" prints one digit, a point, 17 more digits and an exponent such as "e+01": 18
    // significant digits, rounded by printf.
    std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
    Expansion expansion;
    const char* p = printed;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            expansion.digits += *p;
    }
    // atoi reads the signed exponent after the 'e', so "+01" gives 1.
    expansion.exponent = std::atoi(p + 1);
    return expansion;
}

// Adds one at the last of the digits; true when it carried out of the front.
bool roundUp(QByteArray& digits)
{
    // Walks from the last digit: each 9 becomes 0 and the carry moves left. "1299" becomes "1300"
    // and returns false. "999" becomes "000" and returns true, leaving the caller to supply the
    // leading 1.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

QString expectedResult(long double value, Separators separators)
{
    QByteArray hundredths = "0"; // a digit in front for a carry
    if (value != 0) {
        const Expansion e = expansionOf(std::fabs(value));
        // For 83.7149 the exponent is 1, so kept is 4 and "8371" is taken. The fifth digit, 4,
        // rounds nothing, which gives "83.71".
        const int kept = e.exponent + 3; // digits down to the hundredths
        if (kept > 0) {
            // When kept exceeds 18 (from 1E16 up), the expansion ends before the hundredths;
            // leftJustified pads it with zeros and nothing remains to round.
            hundredths += e.digits.left(kept).leftJustified(kept, '0');
            // Rounds half up on the first dropped digit alone, so 35.125 gives 35.13.
            if (kept < 18 && e.digits[kept] >= '5')
                roundUp(hundredths);
        } else if (kept == 0 && e.digits[0] >= '5') {
            hundredths = "1";
        }
    }
    while (hundredths.size() > 1 && hundredths[0] == '0')
        hundredths.remove(0, 1);
    // Padding to three digits keeps one integer digit and two decimals, so "1" becomes "001",
    // written "0.01".
    hundredths = hundredths.rightJustified(3, '0');
    const bool isZero = hundredths.count('0') == hundredths.size();
    // A negative value that rounds to all zeros gets no sign, so -0.004 gives "0.00".
    QString text = value < 0 && !isZero ? QStringLiteral("-") : QString();
    const qsizetype integers = hundredths.size() - 2;
    for (qsizetype i = 0; i < integers; ++i) {
        // A separator goes before each integer digit that has a multiple of three digits from it
        // to the end. Seven digits, "1234567", get one before positions 1 and 4: "1,234,567". A
        // null thousands separator means no grouping.
        if (i > 0 && (integers - i) % 3 == 0 && !separators.thousands.isNull())
            text += separators.thousands;
        text += QLatin1Char(hundredths[i]);
    }
    return text + separators.decimal + QLatin1String(hundredths.mid(integers));
}

QString expectedGeneral(long double value, Separators separators)
{
    // Zero, negative zero included, is written as "0" with no sign.
    if (value == 0)
        return QStringLiteral("0");
    Expansion e = expansionOf(std::fabs(value));
    QByteArray digits = e.digits.left(15);
    // Rounds half up at the 16th digit. A carry out of all 15 digits, as for 999999999999999.9,
    // leaves zeros, so the first digit becomes 1 and the exponent grows: "1E15".
    if (e.digits[15] >= '5' && roundUp(digits)) {
        digits[0] = '1';
        ++e.exponent;
    }
    // Drops trailing zeros but keeps one digit, so 40 leaves "4".
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QString text = value < 0 ? QStringLiteral("-") : QString();
    // The count of digits before the decimal point, which may be zero or negative for values below
    // 1.
    const int integers = e.exponent + 1;
    const QString d = QString::fromLatin1(digits);
    // The E form is used when the exponent is below -4 or at least 15. 0.00001 gives "1E-5" and
    // 1E15 gives "1E15"; the exponent has no plus sign and no padding.
    if (integers < -3 || integers > 15) {
        text += d.left(1);
        if (d.size() > 1)
            text += separators.decimal + d.mid(1);
        return text + QLatin1Char('E') + QString::number(e.exponent);
    }
    if (integers <= 0)
        return text + QLatin1Char('0') + separators.decimal + QString(-integers, QLatin1Char('0')) + d;
    // Pads the whole part with zeros: 40 has the digit "4" and two integer places, which gives
    // "40". This form never groups.
    text += d.left(integers) + QString(std::max<qsizetype>(0, integers - d.size()), QLatin1Char('0'));
    if (d.size() > integers)
        text += separators.decimal + d.mid(integers);
    return text;
}

} // namespace

// Registers both types so QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(platform::Separators)
Q_DECLARE_METATYPE(long double)

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void textToFloat_data();
    void textToFloat();
    void textToFloatRejects_data();
    void textToFloatRejects();
    void textToFloatIsExtended();
    void conversionErrorShowsControls_data();
    void conversionErrorShowsControls();
    void floatToText_data();
    void floatToText();
    void formatResult_data();
    void formatResult();
    void formatResultNear1E18_data();
    void formatResultNear1E18();
    void decimalDigitsMatchPrintf();
    void formsMatchTheirExpansion_data();
    void formsMatchTheirExpansion();
    void textToFloatMatchesStrtold();
    void textToInt_data();
    void textToInt();
    void localeWatcherReportsAChange();
};

void TestNumberText::textToFloat_data()
{
    QTest::addColumn<Separators>("separators");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Accepted input: blanks around the text, one sign, digits with at most one decimal separator
    // of the given set, and an optional E or e with an optional sign and digits. A lone separator
    // reads as 0, and an exponent without digits as E0.
    QTest::newRow("integer") << pointComma << "40" << 40.0;
    QTest::newRow("fraction") << pointComma << "68.5" << 68.5;
    QTest::newRow("blanks trimmed") << pointComma << "  12.5  " << 12.5;
    QTest::newRow("plus sign") << pointComma << "+7" << 7.0;
    QTest::newRow("minus sign") << pointComma << "-5" << -5.0;
    QTest::newRow("lone separator") << pointComma << "." << 0.0;
    QTest::newRow("trailing separator") << pointComma << "5." << 5.0;
    QTest::newRow("leading separator") << pointComma << ".25" << 0.25;
    QTest::newRow("exponent") << pointComma << "1E3" << 1000.0;
    QTest::newRow("small e, signed exponent") << pointComma << "25e-1" << 2.5;
    QTest::newRow("exponent without digits") << pointComma << "1E" << 1.0;
    QTest::newRow("exponent sign without digits") << pointComma << "1e+" << 1.0;
    QTest::newRow("separator then exponent") << pointComma << ".E5" << 0.0;
    QTest::newRow("leading zeros") << pointComma << "007" << 7.0;
    // Underflow below the extended range reads as 0, whereas the overflow rows in
    // textToFloatRejects are rejected.
    QTest::newRow("underflow reads as zero") << pointComma << "1E-5000" << 0.0;
    QTest::newRow("comma locale") << commaPoint << "68,5" << 68.5;
    QTest::newRow("comma locale lone separator") << commaPoint << "," << 0.0;
    QTest::newRow("comma locale exponent") << commaPoint << "-1,5e2" << -150.0;
    // Texts too long to read exactly go to strtold whole, however long.
    QTest::newRow("47 characters") << pointComma << "0." + QString(44, '0') + "1" << 1e-45;
    QTest::newRow("48 characters") << pointComma << "0." + QString(45, '0') + "1" << 1e-46;
    QTest::newRow("long, with an exponent") << pointComma << "1" + QString(60, '0') + "E-60" << 1.0;
}

void TestNumberText::textToFloat()
{
    QFETCH(Separators, separators);
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Rounds the extended result to the nearest double, the same way each expected value is
    // written.
    QCOMPARE(static_cast<double>(platform::textToFloat(text, separators)), expected);
}

void TestNumberText::textToFloatRejects_data()
{
    QTest::addColumn<Separators>("separators");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << pointComma << "";
    QTest::newRow("blanks only") << pointComma << "   ";
    QTest::newRow("plus alone") << pointComma << "+";
    QTest::newRow("minus alone") << pointComma << "-";
    // Only blanks are trimmed, so a tab makes the text invalid.
    QTest::newRow("tab is not trimmed") << pointComma << "\t5";
    QTest::newRow("letters") << pointComma << "abc";
    QTest::newRow("trailing letter") << pointComma << "12a";
    QTest::newRow("two separators") << pointComma << "1.2.3";
    // The thousands separator is never accepted in input.
    QTest::newRow("thousands separator") << pointComma << "1,000";
    QTest::newRow("other locale's separator") << commaPoint << "68.5";
    QTest::newRow("exponent alone") << pointComma << "E5";
    QTest::newRow("blank inside") << pointComma << "1 2";
    QTest::newRow("two signs") << pointComma << "+-1";
    // Word and hexadecimal forms that strtold would read are rejected here.
    QTest::newRow("infinity word") << pointComma << "inf";
    QTest::newRow("nan word") << pointComma << "nan";
    QTest::newRow("hexadecimal") << pointComma << "0x10";
    QTest::newRow("beyond extended range") << pointComma << "1E5000";
    QTest::newRow("negative beyond range") << pointComma << "-1e99999999999999999999";
    // Digits outside ASCII are not read as digits.
    QTest::newRow("arabic-indic digit") << pointComma << QString(QChar(0x0663));
    QTest::newRow("full-width digit") << pointComma << QString(QChar(0xFF15));
}

void TestNumberText::textToFloatRejects()
{
    QFETCH(Separators, separators);
    QFETCH(QString, text);
    try {
        platform::textToFloat(text, separators);
        QFAIL("no conversion error");
    } catch (const platform::ConversionError& error) {
        // The error carries the text exactly as given, blanks included, and the message quotes it
        // with no final period.
        QCOMPARE(error.text(), text);
        QCOMPARE(platform::errorMessage(error),
                 QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

void TestNumberText::textToFloatIsExtended()
{
    // Beyond the double range, and more digits than a double holds.
    QCOMPARE(platform::textToFloat(QStringLiteral("-1E400"), pointComma), -1e400L);
    // As a double this text rounds to exactly 35, so a value above 35 shows that the extra digits
    // were kept.
    QVERIFY(platform::textToFloat(QStringLiteral("35.00000000000000001"), pointComma) > 35.0L);
}

// The message quotes the text; what could reorder or break the message around
// it is written out as a code point, everything else as typed.
void TestNumberText::conversionErrorShowsControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("right-to-left mark and override")
        << QString::fromUtf16(u"\u200F12\u202E5") << "<U+200F>12<U+202E>5";
    QTest::newRow("isolates") << QString::fromUtf16(u"\u20665\u2069") << "<U+2066>5<U+2069>";
    QTest::newRow("arabic letter mark") << QString::fromUtf16(u"5\u061C") << "5<U+061C>";
    QTest::newRow("line break") << "1\n2"
                                << "1<U+000A>2";
    QTest::newRow("nul") << QString::fromUtf16(u"1\u00002", 3) << "1<U+0000>2";
    QTest::newRow("line separator") << QString::fromUtf16(u"1\u20282") << "1<U+2028>2";
    // An unpaired surrogate is written out as its own code point.
    QTest::newRow("unpaired surrogate") << QString::fromUtf16(u"1\xD800", 2) << "1<U+D800>";
    // A character beyond 16 bits is written as one code point, not as its two surrogate halves.
    QTest::newRow("format character beyond 16 bits") << QString::fromUtf16(u"1\U000E0001") << "1<U+E0001>";
    QTest::newRow("plain text") << "ten percent"
                                << "ten percent";
    // A tab is quoted as typed, although it makes the text invalid.
    QTest::newRow("tab stays") << "\t5"
                               << "\t5";
    QTest::newRow("right-to-left letters stay")
        << QString::fromUtf16(u"\u0663\u05D0") << QString::fromUtf16(u"\u0663\u05D0");
    QTest::newRow("emoji stays") << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\U0001F600");
}

void TestNumberText::conversionErrorShowsControls()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    try {
        platform::textToFloat(text, pointComma);
        QFAIL("no conversion error");
    } catch (const platform::ConversionError& error) {
        QCOMPARE(platform::errorMessage(error),
                 QStringLiteral("'%1' is not a valid floating point value").arg(quoted));
    }
}

void TestNumberText::floatToText_data()
{
    QTest::addColumn<Separators>("separators");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << pointComma << 40.0 << "40";
    QTest::newRow("fraction") << pointComma << 68.5 << "68.5";
    QTest::newRow("limit after cut") << pointComma << 43.5 << "43.5";
    QTest::newRow("zero") << pointComma << 0.0 << "0";
    // Negative zero is written without a sign.
    QTest::newRow("negative zero") << pointComma << -0.0 << "0";
    QTest::newRow("negative") << pointComma << -12.5 << "-12.5";
    QTest::newRow("15 digits kept") << pointComma << 123456789012345.0 << "123456789012345";
    QTest::newRow("1E15 in E form") << pointComma << 1e15 << "1E15";
    // 0.1 + 0.2 carries a binary error beyond 15 significant digits, and rounding removes it.
    QTest::newRow("rounds to 15 digits") << pointComma << 0.1 + 0.2 << "0.3";
    QTest::newRow("rounds up into E form") << pointComma << 999999999999999.9 << "1E15";
    QTest::newRow("fixed down to 1E-4") << pointComma << 0.0001 << "0.0001";
    QTest::newRow("1E-5 in E form") << pointComma << 0.00001 << "1E-5";
    QTest::newRow("E form with fraction") << pointComma << 1.5e20 << "1.5E20";
    QTest::newRow("negative E form") << pointComma << -2.5e-7 << "-2.5E-7";
    QTest::newRow("comma locale") << commaPoint << 68.5 << "68,5";
    // The general form never groups, in any locale.
    QTest::newRow("comma locale, no grouping") << commaPoint << 1234567.25 << "1234567,25";
}

void TestNumberText::floatToText()
{
    QFETCH(Separators, separators);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::floatToText(value, separators), expected);
}

void TestNumberText::formatResult_data()
{
    QTest::addColumn<Separators>("separators");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two decimals") << pointComma << 70.0 << "70.00";
    QTest::newRow("rounded") << pointComma << 83.7149 << "83.71";
    // 35.125 is exact in binary, so it is a true tie and rounds up.
    QTest::newRow("exact tie rounds up") << pointComma << 35.125 << "35.13";
    // Just below the tie, so it rounds down.
    QTest::newRow("below a tie") << pointComma << 10.124999999999998 << "10.12";
    QTest::newRow("zero") << pointComma << 0.0 << "0.00";
    QTest::newRow("tiny negative has no sign") << pointComma << -0.004 << "0.00";
    // Ties go away from zero, since the magnitude is rounded and the sign is added afterwards.
    QTest::newRow("negative tie away from zero") << pointComma << -0.125 << "-0.13";
    QTest::newRow("small value") << pointComma << 0.005 << "0.01";
    QTest::newRow("grouping") << pointComma << 1234567.891 << "1,234,567.89";
    // The carry runs through every digit and adds a group.
    QTest::newRow("rounds up across a group") << pointComma << 999999.999 << "1,000,000.00";
    // The largest fixed values stay below 1E18; from 1E18 the general form takes over, without
    // decimals or grouping.
    QTest::newRow("largest fixed") << pointComma << 9.99e17 << "999,000,000,000,000,000.00";
    QTest::newRow("general form from 1E18") << pointComma << 1e18 << "1E18";
    QTest::newRow("comma locale") << commaPoint << 1234.5 << "1.234,50";
    // What JSON numbers take: a point and no grouping.
    QTest::newRow("without grouping") << Separators{QLatin1Char('.'), QChar()} << 1234567.891 << "1234567.89";
    QTest::newRow("without grouping, a tie")
        << Separators{QLatin1Char('.'), QChar()} << -1234.125 << "-1234.13";
}

void TestNumberText::formatResult()
{
    QFETCH(Separators, separators);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::formatResult(value, separators), expected);
}

// Extended values just below 1E18, which a double cannot hold: the two-decimal
// rounding decides whether the general form takes over.
void TestNumberText::formatResultNear1E18_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");

    // The .4 cannot carry into the next power of ten, so the fixed, grouped form remains.
    QTest::newRow("stays fixed") << 999999999999999999.4L << "999,999,999,999,999,999.00";
    QTest::newRow("rounds up to 1E18") << 999999999999999999.5L << "1E18";
    // .9375 is an exact binary fraction at this size, so the value is held as written. Its
    // magnitude rounds up to 1E18 and the sign is kept.
    QTest::newRow("negative rounds up to -1E18") << -999999999999999999.9375L << "-1E18";
}

void TestNumberText::formatResultNear1E18()
{
    QFETCH(long double, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::formatResult(value, pointComma), expected);
}

// The fast 18-digit expansion behind floatToText and formatResult must give
// printf's digits exactly, ties and carries included, wherever it answers.
void TestNumberText::decimalDigitsMatchPrintf()
{
    // The global generator gives a different seed on each run; the seed is printed on failure so
    // the same values can be made again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    std::vector<long double> values = {1e-10L,
                                       1e18L,
                                       0.1L,
                                       0.5L,
                                       1.0L,
                                       10.124999999999998L,
                                       35.125L,
                                       99.999999999999999995L,
                                       999999999999999999.5L,
                                       78.5L,
                                       100000000000000000.5L,
                                       0.00001L,
                                       1e15L,
                                       123456789.123456789L};
    for (int i = 0; i < 100000; ++i) {
        // Whole numbers of 17 and 18 digits with a binary fraction: exact
        // ties and near ties at the 18th digit.
        const long double whole = 1e16L + random.bounded(9e17);
        values.push_back(whole + random.bounded(4) * 0.25L);
        // Short binary fractions at every scale, and arbitrary significands.
        values.push_back(std::ldexp(static_cast<long double>(random.generate64() >> random.bounded(64)),
                                    -random.bounded(100)));
        // The top bit set gives a full 64-bit significand. Scaling by 2^-100 up to 2^-1 gives
        // about 7E-12 to 9E18, so both ends fall outside the range the function answers.
        values.push_back(std::ldexp(static_cast<long double>(random.generate64() | (1ULL << 63)),
                                    random.bounded(-100, 0)));
    }
    int checked = 0;
    for (const long double value : values) {
        char digits[18];
        int exponent = 0;
        // Values the function declines are skipped; only the values it answers must match.
        if (!platform::decimalDigits18(value, digits, exponent))
            continue;
        ++checked;
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", value);
        QByteArray expected;
        const char* p = printed;
        for (; *p != 'e'; ++p) {
            if (*p != '.')
                expected += *p;
        }
        const QByteArray got(digits, 18);
        if (got != expected || exponent != std::atoi(p + 1))
            QFAIL(qPrintable(
                QStringLiteral("seed %1: %2 gives %3e%4").arg(seed).arg(printed).arg(got).arg(exponent)));
    }
    // At least 200000 of the 300014 values must have been answered, so a function that declined
    // most values would fail.
    QVERIFY(checked > 200000);
    char digits[18];
    int exponent = 0;
    QVERIFY(!platform::decimalDigits18(1e18L, digits, exponent)); // printf's range
    QVERIFY(!platform::decimalDigits18(1e-11L, digits, exponent));
}

void TestNumberText::formsMatchTheirExpansion_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Separators>("separators");
    // The kind selects the value generator in formsMatchTheirExpansion: 0 to 3, with any other
    // value taking the default branch.
    QTest::newRow("percentages with two decimals, point") << 0 << pointComma;
    QTest::newRow("percentages with two decimals, comma") << 0 << commaPoint;
    QTest::newRow("near ties at the hundredths") << 1 << pointComma;
    QTest::newRow("near ties of the expansion's last digits") << 2 << pointComma;
    QTest::newRow("sums and products of short decimals") << 3 << pointComma;
    QTest::newRow("any significand, 1E-6 to 1E17") << 4 << pointComma;
    QTest::newRow("any significand, ungrouped") << 4 << Separators{QLatin1Char('.'), QChar()};
}

// A large random table of each kind of value, each written as its form's
// definition on the 18-digit expansion writes it: both forms take the
// shortcut for most of them.
void TestNumberText::formsMatchTheirExpansion()
{
    QFETCH(int, kind);
    QFETCH(Separators, separators);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // A whole count below 10000000, which gives up to 99999.99 once divided by 100.
    const auto hundredths = [&random] { return static_cast<long double>(random.bounded(10000000)); };
    for (int i = 0; i < 200000; ++i) {
        long double value = 0;
        switch (kind) {
        case 0:
            // Rounding to double holds the percentage as a double calculation would, not as an
            // exact decimal.
            value = double(hundredths() / 100);
            break;
        case 1: // x.xx5 and its neighbours, in double and in extended precision
            // (h + 0.5)/100 sits on an x.xx5 tie. nextafter then moves one step down toward 0 or
            // up toward 1E30, so both sides of the tie are tested.
            value = (hundredths() + 0.5L) / 100;
            if (random.bounded(2) == 0)
                value = double(value);
            value = std::nextafter(value, random.bounded(2) == 0 ? 0.0L : 1e30L);
            break;
        case 2: { // a tail of ...4999|5 after the kept digits, at every magnitude
            const int places = random.bounded(1, 18);
            long double half = 0.5L;
            for (int p = 0; p < places; ++p)
                half /= 10;
            // With places 2 the factor is h + 0.495. The scale of 10^-6 to 10^7 moves that tail to
            // every position.
            value = (hundredths() + 0.5L - half) * std::pow(10.0L, random.bounded(-6, 8));
            break;
        }
        case 3:
            // A percentage plus a value below 36, rounded to double. Half the time it is then
            // multiplied by a factor below 10, each step rounded to double.
            value = double(hundredths() / 100) + double(random.bounded(3600) / 100.0);
            if (random.bounded(2) == 0)
                value = double(value) * double(hundredths() / 1e6L);
            break;
        default:
            // A full 64-bit significand scaled by 2^-83 up to 2^-7, about 9.5E-7 to 1.4E17.
            value = std::ldexp(static_cast<long double>(random.generate64() | (1ULL << 63)),
                               random.bounded(-83, -6));
            break;
        }
        // A third of the values are negated, which exercises signs and ties away from zero.
        if (random.bounded(3) == 0)
            value = -value;
        const QString result = platform::formatResult(value, separators);
        const QString general = platform::floatToText(value, separators);
        if (result != expectedResult(value, separators) || general != expectedGeneral(value, separators)) {
            char printed[64];
            // The failure message shows 22 significant digits, more than the 18 compared, so it
            // shows where the value lies.
            std::snprintf(printed, sizeof printed, "%.21Le", value);
            QFAIL(
                qPrintable(QStringLiteral("seed %1: %2 gives %3 and %4, not %5 and %6")
                               .arg(seed)
                               .arg(QLatin1String(printed), result, general,
                                    expectedResult(value, separators), expectedGeneral(value, separators))));
        }
    }
}

// Short texts are read without strtold; they must read to the same value.
void TestNumberText::textToFloatMatchesStrtold()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int i = 0; i < 100000; ++i) {
        QByteArray text;
        if (random.bounded(4) == 0)
            text += '-';
        // Up to 11 whole digits and up to 11 fraction digits, with a point always present. A third
        // of the texts get an exponent from -30 to 29.
        const int whole = random.bounded(12);
        const int fraction = random.bounded(whole == 0 ? 1 : 0, 12); // strtold wants a digit
        for (int d = 0; d < whole; ++d)
            text += char('0' + random.bounded(10));
        text += '.';
        for (int d = 0; d < fraction; ++d)
            text += char('0' + random.bounded(10));
        if (random.bounded(3) == 0)
            text += 'e' + QByteArray::number(random.bounded(-30, 30));
        const long double expected = std::strtold(text.constData(), nullptr);
        const long double got = platform::textToFloat(QString::fromLatin1(text), pointComma);
        // Compares the first ten bytes of each value's storage bit for bit, so the values must be
        // identical and not merely equal; any padding after those bytes is left out.
        if (std::memcmp(&got, &expected, 10) != 0)
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(QString::fromLatin1(text))));
    }
}

void TestNumberText::textToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "40" << 40;
    QTest::newRow("leading blanks, sign") << "  -12" << -12;
    // "$", "x" and "0x" prefixes are all read as hexadecimal.
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x10" << 16;
    QTest::newRow("0x hex") << "0x10" << 16;
    // Reading stops at the first character that is not a digit and keeps what was read so far.
    QTest::newRow("stops at a fraction") << "12.5" << 12;
    QTest::newRow("stops at a letter") << "7a" << 7;
    // Text with no digits reads as 0.
    QTest::newRow("not a number") << "abc" << 0;
    // The digit that would overflow is not taken, so reading stops after nine digits.
    QTest::newRow("stops before overflow") << "99999999999" << 999999999;
    // The expected value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    QTest::newRow("smallest") << "-2147483648" << -2147483647 - 1;
}

void TestNumberText::textToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(platform::textToInt(text), expected);
}

void TestNumberText::localeWatcherReportsAChange()
{
    platform::LocaleWatcher watcher;
    QList<Separators> reported;
    connect(&watcher, &platform::LocaleWatcher::separatorsChanged, &watcher,
            [&reported](Separators separators) { reported << separators; });
    // A LanguageChange sent to the application must not be reported.
    QEvent other(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &other);
    QVERIFY(reported.isEmpty());
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    // A LocaleChange is reported once, with the separators the system has now.
    QCOMPARE(reported, QList<Separators>{platform::systemSeparators()});
}

// QTEST_GUILESS_MAIN builds only a QCoreApplication; none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
