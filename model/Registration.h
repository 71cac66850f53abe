#pragma once

#include "model/DotShape.h"

#include <optional>
#include <vector>

// Where the covered paper lies between the minimum and the maximum when plate 2
// is printed out of register against plate 1.
//
// Lengths are in cells (cell side 1) unless a name says micrometres; coverages
// are percentages.  Plate 1 carries one dot per cell, centred on the integer
// points, plate 2 the same lattice shifted by the offset (dx, dy).  At offset
// (0, 0) the dots land on dots, which gives the minimum for every shape: the
// dots of one shape nest, so the smaller dot lies inside the larger.
//
// Round dots below 78.5 % (the simple-dot shape, the main window's model) are
// computed in closed form: a plate of effective coverage e has dots of radius
// r with pi*r^2 = e/100, and at (1/2, 1/2) plate 2's dots sit in the middle
// of plate 1's white (the maximum).  Every other shape and tint is rasterised
// (DotRaster.h) and the overlap found for every offset of the map at once.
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
    double mapMaximum = 0; // the largest coverage over all offsets (the centre of the cell for round dots)

    // What was analysed: the shape and the two plates' printed tints (0..100).
    DotShape shape = DotShape::SimpleDot;
    double tint1 = 0;
    double tint2 = 0;

    // Under uniform random registration (every offset equally likely).
    double exactMean = 0; // e1 + e2 - e1*e2/100
    double p5 = 0;
    double p25 = 0;
    double median = 0;
    double p75 = 0;
    double p95 = 0;
    // The percentile (0..100, whole) at which rankCoverage lies: the main
    // window's average when the analysis was given one, else the midpoint of
    // mapMinimum and mapMaximum (which is what that average is for round dots
    // below 78.5 %).
    int midpointRank = 0;
    double rankCoverage = 0;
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

// The map's size for tessellon-calc: a quarter of the window's points, at
// which every printed figure still lies within 0.05 points of a 2048 x 2048
// raster of the same dots (the window's map is for the eye, which wants
// more points; the figures do not).  The registration window computes its
// pair's colour figures on this map too, so that both print the same digits.
inline constexpr int CalcRegistrationGrid = 256;

// A common screen ruling and a press's typical register error, the analysis'
// settings until the user gives others.
inline constexpr double DefaultRulingLpi = 150;
inline constexpr double DefaultSigmaMicrometres = 20;

// The largest map the raster path makes: its rasters and transforms hold a
// few arrays of gridSize^2 numbers.
inline constexpr int MaximumRasterGrid = 2048;

// What to analyse.
struct RegistrationRequest {
    DotShape shape = DotShape::SimpleDot;
    double tint1 = 0; // printed tints, percent, 0..100
    double tint2 = 0;
    // The main window's "Average" (the midpoint of its minimum and maximum),
    // whose percentile midpointRank gives; without it, the midpoint of the
    // map's extremes.
    std::optional<double> mainWindowAverage;
    double rulingLpi = DefaultRulingLpi;
    double sigmaMicrometres = DefaultSigmaMicrometres; // 0: a press in perfect register
    // Rounded up to an even number from 8 to 8192 (to MaximumRasterGrid on the
    // raster path), so that dot-on-dot and the centre of the cell are both
    // points of the map.
    int gridSize = DefaultRegistrationGrid;
    // What the analysis hands over besides its figures, which are the same
    // either way.  A caller that only prints the figures reads neither: the
    // map alone is gridSize^2 numbers, more memory to fill than the figures
    // cost.  The colour of a pair reads the map and no profile.
    bool map = true;
    bool profiles = true;
};

// The whole analysis.  Round dots (simple-dot) with both tints at most 78.5 %
// take the closed form; every other shape, and round dots above 78.5 %, the
// raster path, which loads FFTW on first use.  Throws platform::AppError for a
// tint outside 0..100, a ruling that is not a positive finite number, a
// register error that is negative or not finite, or when FFTW cannot be loaded.
RegistrationAnalysis analyseRegistration(const RegistrationRequest& request);

// The register error's weight of each offset i / gridSize cells from
// dot-on-dot along one axis (the weight of the map's point (i, j) is the
// product of the two axes'), up to a common factor: the normal density of
// the request's register error wrapped around the cell; all of it at
// dot-on-dot for a perfect register.
std::vector<double> registerErrorWeights(const RegistrationRequest& request, int gridSize);

// Whether an analysis of these dots takes the closed form (no FFTW needed).
bool isAnalytic(DotShape shape, double tint1, double tint2);

// The analysis of round dots for two plates' effective coverages as the main
// window computed them, and that window's average.  Coverages outside
// 0..CoverageLimit are clamped there, as coverageAtOffset does.  Otherwise as
// analyseRegistration.
RegistrationAnalysis analyseRegistration(double effective1, double effective2, double averageOfMainWindow,
                                         double rulingLpi, double sigmaMicrometres,
                                         int gridSize = DefaultRegistrationGrid);

} // namespace model
