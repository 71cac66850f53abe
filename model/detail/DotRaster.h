#pragma once

#include "model/DotShape.h"

#include <vector>

namespace model {

// One plate's dot at a tint on an n x n raster of one screen cell (n even):
// the share of each pixel (0..1) that the dot covers, row by row.  The cell's
// centre, where the dot grows from, is the common corner of the four middle
// pixels, so the raster is symmetric like the spot functions.
//
// Each pixel is seen as Subsamples x Subsamples points; the dot is the tint's
// worth of them with the highest spot values, and the points at the threshold
// value itself (a whole row of them on a straight edge along an axis) share
// what is left.  So the shares add up to n * n * tint / 100 exactly (up to
// rounding), 0 % is an empty raster and 100 % a full one, and a larger tint
// covers at least as much of every pixel and every point.
class DotRaster {
public:
    static constexpr int Subsamples = 16;

    DotRaster() = default;
    // tint in percent, 0..100.
    DotRaster(DotShape shape, double tint, int n) { rasterise(shape, tint, n); }

    // Rasterises again in the arrays of the last raster, which a repeated
    // analysis of the same size then does not have to allocate and touch anew.
    void rasterise(DotShape shape, double tint, int n);
    // Gives the arrays back (after an unusually large raster).
    void release();

    int size() const { return m_n; }
    const std::vector<double>& shares() const { return m_shares; }
    double share(int column, int row) const
    {
        return m_shares[std::size_t(row) * std::size_t(m_n) + std::size_t(column)];
    }

    // The dot's share (0..1) of point (a, b), 0..Subsamples-1 across and down,
    // of the pixel at (column, row).
    double pointShare(int column, int row, int a, int b) const;

private:
    class Quadrant;

    DotShape m_shape = DotShape::SimpleDot;
    int m_n = 0;
    double m_threshold = 0;   // points above it are in the dot
    double m_atThreshold = 0; // the share of each point at it
    std::vector<double> m_shares;
    // Working arrays of the quadrant's rasterisation.
    std::vector<double> m_quadrant;
    std::vector<double> m_corners;
    std::vector<double> m_ranked;
    std::vector<double> m_points;
    std::vector<std::size_t> m_edge;
};

} // namespace model
