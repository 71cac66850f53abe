#pragma once

namespace platform {

// The first 18 significant decimal digits of a positive, finite extended
// value, correctly rounded (to nearest, ties to even, on the value's exact
// binary expansion), as printf("%.17Le") gives them, and the decimal exponent
// of the first digit: magnitude ~ d.ddd... x 10^exponent.
//
// Exact integer arithmetic on the 64-bit significand, some twenty times
// faster than printf.  It covers 1E-10 <= magnitude < 1E18, which holds every
// figure the program shows; outside that range it returns false and leaves
// the work to printf.
bool decimalDigits18(long double magnitude, char (&digits)[18], int& exponent);

} // namespace platform
