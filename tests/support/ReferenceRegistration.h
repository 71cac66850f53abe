#pragma once

#include <QString>

#include <memory>
#include <vector>

// A plain, slow registration analysis to hold the model's against: each plate
// a binary raster of n x n pixels (n = 2048 for the comparisons), a pixel in
// the dot when the spot function at one point inside it is among the tint's
// worth of highest values.  The points sit off the pixel centres by an odd
// fraction of a pixel, so that no point lies on an edge that the shapes' own
// symmetries put on the pixel grid.  Spot functions written out again from
// their formulas; nothing here comes from the model.
namespace reference {

// The spot function of a shape by its command-line name, s(x, y) with x and y
// from -1 to 1 across the cell.
double spot(const QString& shape, double x, double y);

// One plate's dot: 1 for the pixels in it, 0 outside, and for the pixels
// whose value equals the threshold (a whole row of them for the line shape)
// the share that brings the total to the tint exactly.
class Plate {
public:
    Plate(const QString& shape, double tint, int n);

    int size() const { return m_n; }
    double at(int column, int row) const
    {
        return m_pixels[std::size_t((row % m_n + m_n) % m_n) * std::size_t(m_n)
                        + std::size_t((column % m_n + m_n) % m_n)];
    }
    const std::vector<double>& pixels() const { return m_pixels; }
    double total() const; // in pixels

private:
    int m_n;
    std::vector<double> m_pixels;
};

// Covered percent with plate 2 at (i, j) pixels from dot-on-dot, counting
// pixel by pixel.
double countedCoverage(const Plate& first, const Plate& second, int i, int j);

// Covered percent at every offset (i, j) pixels, row by row, by FFT.
std::vector<double> coverageMap(const Plate& first, const Plate& second);

// A distribution over offsets: each offset's coverage with its weight.  The
// quantiles are linear between the middles of the distinct values' shares,
// so that a coverage taken by a whole row of offsets (as the line dots make
// it) counts as spread between its neighbours, not as a step.  The shares
// are counted afresh at each question, which for the few questions a test
// asks costs less than ordering millions of offsets.
class Distribution {
public:
    Distribution() = default;
    // The coverages of an n x n map row by row; each offset's weight is the
    // product of `axisWeights` at its column and at its row, or 1 without them.
    Distribution(std::shared_ptr<const std::vector<double>> map, int n, std::vector<double> axisWeights = {});

    // Orders the values first: slow, for messages.
    double quantile(double fraction) const;
    // The share of the weight (0..1) with a coverage below `coverage`, and at
    // or below it.
    double shareBelow(double coverage) const;
    double shareAtOrBelow(double coverage) const;

private:
    template <typename Counts>
    double shareWhere(Counts counts) const;
    double weight(std::size_t k) const;

    std::shared_ptr<const std::vector<double>> m_map;
    int m_n = 0;
    std::vector<double> m_axis; // empty: every offset alike
    double m_total = 0;
};

// The figures of a map: over all offsets alike, and under a register error
// of `errorCells` (0: dot-on-dot) wrapped around the cell.
struct Figures {
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    Distribution uniform;
    double gaussianMean = 0;
    Distribution gaussian;
};

Figures figuresOf(std::shared_ptr<const std::vector<double>> map, int n, double errorCells);

} // namespace reference
