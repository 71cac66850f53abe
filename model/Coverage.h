#pragma once

#include "model/Plate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The arithmetic of two overprinted halftone plates of the same ruling.  Each
// plate is a square lattice of round dots, one per cell of side CellPitch; the
// second lattice is shifted by half a cell along both axes, so each of its dots
// sits at the centre of a cell of the first, at the same distance from four
// dots of the first.  All figures are percentages of the paper.
//
// Named values are doubles; the unnamed intermediates are carried as long
// double (64-bit significand), which decides the last printed digit at a few
// rounding boundaries.
namespace model {

// Largest effective coverage of one plate: just below 100*pi/4, where a round
// dot touches the four sides of its cell and the dots of one plate would start
// to overlap each other.
inline constexpr double CoverageLimit = 78.5;

// The side of one screen cell; the percentages do not depend on it.
inline constexpr double DefaultCellPitch = 0.01;

// Each plate's own figures, in the order of the plates, and the figures of
// the pair of plates 1 and 2 printed over each other.
struct CoverageResult {
    std::vector<double> effective; // density plus dot gain, capped
    std::vector<double> radius;    // in the unit of the cell pitch
    double lensArea = 0;           // common area of one dot of each plate
    double maximum = 0;            // plate 2's dots fill the white of plate 1
    double minimum = 0;            // dots land on dots
    double average = 0;
};

// Effective coverage of one plate: density plus dot gain, capped at the limit;
// a plate without dots (density 0) stays without dots whatever its dot gain.
double CappedCoverage(double density, double dotGain);

// Radius of the dot that covers `coverage` percent of a cell, or nothing when
// it cannot be computed (a negative coverage).
std::optional<double> DotRadius(double coverage, double cellPitch = DefaultCellPitch);

// Called once for each dot radius that cannot be computed, at the moment it
// fails; the calculation then goes on with a radius of 0.  The window shows
// " Error in calculation of R value" for each call.
using RadiusFailureReporter = std::function<void()>;

// Each plate's effective coverage and dot radius, then the pair's figures.
// A list of fewer than two plates makes a pair with plates without dots.
CoverageResult CalculateCoverage(const Plates& plates, const RadiusFailureReporter& onRadiusFailure = {},
                                 double cellPitch = DefaultCellPitch);

// The grey swatch of a percentage as a 24-bit colour with red, green and blue
// equal: 0 % is white, 100 % black.  The level wraps to 8 bits, unclamped.
std::uint32_t GetGreyColour(double percentage);

// The grey level of a percentage held to 0..255 instead of wrapped, for
// percentages beyond what the window's fields hold (a level outside 0..255
// needs one below about -0.2 % or above about 100.2 %).  Wherever the
// window's level lies in 0..255 the two agree; `clamped` says where they do
// not.
struct ClampedGrey {
    int level = 0;
    bool clamped = false;
};
ClampedGrey ClampedGreyLevel(double percentage);

} // namespace model
