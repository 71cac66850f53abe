#include "numbers/DecimalDigits.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int LargestPowerOfFive = 27; // 5^27 < 2^63, so significand x 5^k < 2^127

constexpr std::uint64_t powerOfFive(int k)
{
    std::uint64_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 5;
    return p;
}

constexpr std::uint64_t Lowest18Digits = 100000000000000000ULL;  // 10^17
constexpr std::uint64_t Beyond18Digits = 1000000000000000000ULL; // 10^18

enum class Scaled { Fits, TooSmall, TooLarge, OutOfRange };

// round(significand x 2^binaryExponent x 10^k), ties to even, when that is an
// 18-digit integer.
Scaled scaleToDigits(std::uint64_t significand, int binaryExponent, int k, std::uint64_t& result)
{
    if (k < 0 || k > LargestPowerOfFive)
        return Scaled::OutOfRange;
    // x 10^k = x 5^k x 2^k
    const Uint128 product = Uint128(significand) * powerOfFive(k);
    const int shift = binaryExponent + k;
    Uint128 whole;
    bool roundUp = false;
    if (shift >= 0) {
        if (shift >= 64 || (product >> (127 - shift)) != 0)
            return Scaled::TooLarge;
        whole = product << shift;
    } else {
        const int right = -shift;
        if (right >= 128)
            return Scaled::TooSmall;
        whole = product >> right;
        const Uint128 rest = product - (whole << right);
        const Uint128 half = Uint128(1) << (right - 1);
        roundUp = rest > half || (rest == half && (whole & 1) != 0);
    }
    if (whole >= Beyond18Digits)
        return Scaled::TooLarge;
    if (whole < Lowest18Digits)
        return Scaled::TooSmall;
    result = std::uint64_t(whole) + (roundUp ? 1 : 0);
    return Scaled::Fits;
}

// Nine decimal digits, with leading zeros; 32-bit divisions by a constant
// are multiplications.
void writeDigits(std::uint32_t value, char* digits)
{
    for (int i = 8; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool decimalDigits18(long double magnitude, char (&digits)[18], int& exponent)
{
    if (!(magnitude >= 1e-10L && magnitude < 1e18L))
        return false;
    // The x87 extended layout: a 64-bit significand with its leading bit,
    // then the sign and a 15-bit exponent biased by 16383.  Every value in
    // range is normal.
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended precision");
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof significand,
                sizeof signAndExponent);
    // magnitude = significand x 2^binaryExponent
    int binaryExponent = int(signAndExponent & 0x7FFF) - 16383 - 63;

    // An estimate of the decimal exponent, off by at most one either way.
    // floor(e x log10(2)) as (e x 78913) >> 18, exact for the exponents in range
    int decimalExponent = ((binaryExponent + 63) * 78913) >> 18;
    std::uint64_t scaled = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (scaleToDigits(significand, binaryExponent, 17 - decimalExponent, scaled)) {
        case Scaled::Fits:
            // Rounding up may carry into a 19th digit: 9.99...95 becomes 1.00...0
            // of the next power of ten, as printf writes it.
            if (scaled == Beyond18Digits) {
                scaled = Lowest18Digits;
                ++decimalExponent;
            }
            exponent = decimalExponent;
            writeDigits(std::uint32_t(scaled / 1000000000), digits);
            writeDigits(std::uint32_t(scaled % 1000000000), digits + 9);
            return true;
        case Scaled::TooLarge:
            ++decimalExponent;
            break;
        case Scaled::TooSmall:
            --decimalExponent;
            break;
        case Scaled::OutOfRange:
            return false;
        }
    }
    return false;
}

} // namespace platform
