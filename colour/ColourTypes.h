#pragma once

#include <array>

// The quantities the colour model passes around.  XYZ is on the 0..100 scale
// of the data sets (D50, 2°); Lab is CIELAB relative to D50.
namespace colour {

struct Xyz {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// The process inks in the order of the data sets' CMYK fields.
enum class Ink { Cyan, Magenta, Yellow, Black };
inline constexpr int InkCount = 4;

// Tone values or coverages of the four inks, indexed by Ink.
using InkValues = std::array<double, InkCount>;

// The 2^4 ink combinations (Neugebauer primaries): bit i set when ink i is
// present, so 0 is the paper, 1 cyan alone and 15 all four inks.
inline constexpr int CombinationCount = 1 << InkCount;
using CombinationAreas = std::array<double, CombinationCount>;

} // namespace colour
