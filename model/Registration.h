#pragma once

#include <vector>

// Where the covered paper lies between the minimum and the maximum when plate 2
// is printed out of register against plate 1.
//
// Lengths are in cells (cell side 1) unless a name says micrometres; coverages
// are percentages.  Plate 1 carries round dots at the integer points, plate 2
// the same lattice shifted by the offset (dx, dy); a plate of effective
// coverage e has dots of radius r with pi*r^2 = e/100.  At offset (0, 0) the
// dots land on dots (the minimum); at (1/2, 1/2) plate 2's dots sit in the
// middle of plate 1's white (the maximum).
namespace model {

// Area common to two circles of radii r1 and r2 whose centres are d apart:
// 0 when they are apart or touch, the whole smaller circle when it lies inside
// the other.  Computed from the two circular segments, so it stays finite and
// never negative near either tangency.
double lensArea(double r1, double r2, double d);

// Covered percentage of the paper with plate 2 at offset (dx, dy) cells from
// dot-on-dot.  Effective coverages outside 0..CoverageLimit are clamped there
// (a plate whose radius failed covers nothing).  Periodic in dx and dy.
double coverageAtOffset(double effective1, double effective2, double dx, double dy);

// The mean covered percentage over all offsets, each equally likely: the
// plane integral of the lens area is the product of the two dot areas.
double exactMeanCoverage(double effective1, double effective2);

// One point of the cumulative curve: `fraction` of all offsets (0..1) give a
// coverage of at most `coverage`.
struct CumulativePoint {
    double coverage = 0;
    double fraction = 0;
};

// Coverage against the distance from dot-on-dot, in micrometres.
struct ProfilePoint {
    double micrometres = 0;
    double coverage = 0;
};

struct RegistrationAnalysis {
    // The map: coverage at offset (i, j) * cellMicrometres / gridSize for
    // i, j in 0..gridSize-1, row by row (map[j * gridSize + i]).  Dot-on-dot
    // is (0, 0) and the centred position (gridSize/2, gridSize/2).
    int gridSize = 0;
    std::vector<double> map;
    double mapMinimum = 0; // at dot-on-dot
    double mapMaximum = 0; // at the centre of the cell

    // Under uniform random registration (every offset equally likely).
    double exactMean = 0; // e1 + e2 - e1*e2/100
    double p5 = 0;
    double p25 = 0;
    double median = 0;
    double p75 = 0;
    double p95 = 0;
    // The percentile (0..100, whole) at which the main window's average lies.
    int midpointRank = 0;
    // The cumulative curve, from (mapMinimum, 0) to (mapMaximum, 1), at evenly
    // spaced fractions; a step of the curve (a coverage taken by a whole area
    // of offsets) shows as points of equal coverage.
    std::vector<CumulativePoint> cumulative;

    // Under a normal register error: the offset from dot-on-dot is normal in x
    // and in y with the given standard deviation (wrapped around the cell).
    double gaussianMean = 0;
    double gaussianP5 = 0;
    double gaussianP95 = 0;

    double cellMicrometres = 0; // 25400 / ruling
    double sigmaMicrometres = 0;

    // From dot-on-dot along a screen axis to the midpoint between two plate-1
    // dots (half a cell), and along the diagonal to the centre of the cell.
    std::vector<ProfilePoint> axisProfile;
    std::vector<ProfilePoint> diagonalProfile;
};

inline constexpr int DefaultRegistrationGrid = 512;

// A common screen ruling and a press's typical register error, the analysis'
// settings until the user gives others.
inline constexpr double DefaultRulingLpi = 150;
inline constexpr double DefaultSigmaMicrometres = 20;

// The whole analysis for two plates' effective coverages as the main window
// computed them, that window's average (the midpoint of minimum and maximum),
// the screen ruling in lines per inch and the register error in micrometres.
// gridSize is rounded up to an even number of at least 8, so that dot-on-dot
// and the centre of the cell are both points of the map.  Ruling and sigma
// must be positive and finite.
RegistrationAnalysis analyseRegistration(double effective1, double effective2, double averageOfMainWindow,
                                         double rulingLpi, double sigmaMicrometres,
                                         int gridSize = DefaultRegistrationGrid);

} // namespace model
