#pragma once

#include "numbers/Separators.h"

#include <QString>

#include <cstdint>

namespace platform {

// Field text to number: blanks (not tabs) at both ends are ignored; then an
// optional sign, digits, at most one decimal separator with digits, and an
// optional exponent.  A lone separator reads as 0 and "1E" as 1.  Anything
// else, or a magnitude beyond the extended range, raises ConversionError
// "'<text>' is not a valid floating point value" with the untrimmed text, its
// control and bidirectional format characters shown as "<U+XXXX>".
long double textToFloat(const QString& text, Separators separators);

// Number to text in the general form: at most 15 significant digits, no
// trailing zeros, fixed notation for 1E-4 <= |value| < 1E15 and E notation
// otherwise (1E15, 1E-5).
QString floatToText(long double value, Separators separators);

// A result in the pattern "#,##0.00": grouped, exactly two decimals, a tie at
// the second decimal rounded away from zero; 1E18 and beyond in general form.
// A null thousands separator writes the digits ungrouped.
QString formatResult(long double value, Separators separators);

// The same two texts written into `out`, which holds NumberTextCapacity
// characters; they return the length.  For writers of many numbers, which
// then need no string of their own for each.
inline constexpr int NumberTextCapacity = 64; // sign, 21 digits, 6 separators, exponent
int writeFloatText(long double value, Separators separators, char16_t* out);
int writeResult(long double value, Separators separators, char16_t* out);

// Integer text of the kind the numeric field's integer value reads: leading
// blanks, an optional sign, decimal digits or hexadecimal digits after "$",
// "x" or "0x".  Reading stops at the first character that does not fit and the
// value of the digits read so far is returned.
std::int32_t textToInt(const QString& text);

} // namespace platform
