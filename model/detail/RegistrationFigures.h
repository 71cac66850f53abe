#pragma once

#include "model/Registration.h"

#include <functional>
#include <optional>
#include <vector>

// What the analytic path and the raster path share: the map's offsets folded
// by the cell's symmetries, and the figures computed from the coverage on
// them.  Internal to the model.
namespace model::figures {

inline constexpr double MicrometresPerInch = 25400.0;

// The register error in cells.  Computed as a product so that a tiny ruling
// cannot make it infinite.
inline double errorInCells(const RegistrationRequest& request)
{
    return request.sigmaMicrometres * request.rulingLpi / MicrometresPerInch;
}

// The requested grid size rounded up to an even number from 8 to `maximum`.
int mapGridSize(int requested, int maximum);

// The offsets (i, j) / n cells of an n x n map (n even) folded onto the
// quarter 0 <= i, j <= n/2: the coverage is the same at (+-i, +-j) for dots
// symmetric in x and in y.  With `transposable` (dots symmetric in the
// diagonal too) only the triangle 0 <= j <= i <= n/2 is kept.
class OffsetDomain {
public:
    OffsetDomain(int n, bool transposable);

    int gridSize() const { return m_n; }
    int half() const { return m_n / 2; }
    bool transposable() const { return m_transposable; }
    int size() const;
    // The point's index; with a transposable domain i >= j.
    int index(int i, int j) const;
    // The point of the domain that the map's column and row fold onto.
    int foldedIndex(int column, int row) const;
    // How many points of the whole map fold onto (i, j).
    double multiplicity(int i, int j) const;

    // Calls visit(i, j, index) for every point, in the order of the indices.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        const int h = half();
        for (int i = 0; i <= h; ++i) {
            for (int j = 0; j <= (m_transposable ? i : h); ++j)
                visit(i, j, index(i, j));
        }
    }

private:
    int m_n;
    bool m_transposable;
};

// The coverage at offset (dx, dy) cells from dot-on-dot.
using CoverageAt = std::function<double(double dx, double dy)>;

// Fills in the map and every figure of `result` from the coverage `values` on
// the domain's points.  With `halfWidths` each point's weight is spread
// evenly over its value +- its half width, for a map whose grid is coarse
// against the coverage's changes; without, each point's weight sits at its
// value.  `coverageAt` serves the profiles and a register error narrower than
// the map's grid can resolve; `errorCells` is the register error in cells;
// `rankCoverage` is the coverage whose percentile the midpoint rank gives
// (the midpoint of the extremes when there is none); without `map` the map,
// without `profiles` the two profiles stay empty.  result.gridSize and the cell size must
// be set.
void completeAnalysis(RegistrationAnalysis& result, const OffsetDomain& domain,
                      const std::vector<double>& values, const std::vector<double>* halfWidths,
                      const CoverageAt& coverageAt, double errorCells, std::optional<double> rankCoverage,
                      bool map = true, bool profiles = true);

} // namespace model::figures
