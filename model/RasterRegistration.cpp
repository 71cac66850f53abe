#include "model/RasterRegistration.h"

#include "model/detail/DotRaster.h"
#include "model/detail/FftwLibrary.h"
#include "model/detail/RasterOverlap.h"
#include "model/detail/RegistrationFigures.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

// The arrays an analysis works in, kept from one analysis to the next on the
// same thread: the window analyses again at every change, and fresh memory
// costs more than the arithmetic.
struct Workspace {
    DotRaster first;
    DotRaster second;
    RasterOverlap overlap;

    // The registration window analyses on its own grid and, for its pair's
    // colour figures, on tessellon-calc's: each keeps arrays of its own, so
    // that neither makes the other's anew.
    static Workspace& ofThisThread(int n)
    {
        thread_local Workspace window;
        thread_local Workspace calc;
        return n == CalcRegistrationGrid ? calc : window;
    }

    // Keeps what the window's grid needs, not what an unusually large one took.
    void trim(int n)
    {
        if (n <= DefaultRegistrationGrid)
            return;
        first.release();
        second.release();
        overlap.release();
    }
};

// The two plates' dots and what they cover together at whole-pixel offsets.
class RasterPair {
public:
    RasterPair(Workspace& workspace, const RegistrationRequest& request, int n)
        : m_workspace(workspace)
        , m_tint1(request.tint1)
        , m_tint2(request.tint2)
        , m_n(n)
    {
        m_workspace.first.rasterise(request.shape, request.tint1, n);
        m_workspace.second.rasterise(request.shape, request.tint2, n);
        m_workspace.overlap.compute(m_workspace.first.shares(), m_workspace.second.shares(), n);
    }

    // Covered percent at offset (i, j) pixels from the transform.  It is the
    // overlap of the pixels' shares, which smooths a kink of the true overlap
    // over a pixel or so.
    double coverageByTransform(int i, int j) const { return coverageOf(m_workspace.overlap.at(i, j)); }

    // Covered percent at offset (i, j) pixels, counted point by point where
    // both dots' edges cross a pixel.  Where the edges of the two dots
    // coincide (at dot-on-dot for equal tints; in the middle of the cell for
    // tints that add up to 100 % of the shapes whose white repeats their dot)
    // the shares alone miss up to a tenth of a point.
    double coverageCounted(int i, int j) const
    {
        constexpr int s = DotRaster::Subsamples;
        const DotRaster& first = m_workspace.first;
        const DotRaster& second = m_workspace.second;
        double overlap = 0;
        for (int row = 0; row < m_n; ++row) {
            const int shiftedRow = (row + j) % m_n;
            for (int column = 0; column < m_n; ++column) {
                const int shiftedColumn = (column + i) % m_n;
                const double a = first.share(shiftedColumn, shiftedRow);
                const double b = second.share(column, row);
                if (a <= 0 || b <= 0)
                    continue;
                if (a >= 1 || b >= 1) {
                    overlap += a * b;
                    continue;
                }
                double points = 0;
                for (int y = 0; y < s; ++y) {
                    for (int x = 0; x < s; ++x)
                        points += first.pointShare(shiftedColumn, shiftedRow, x, y)
                                  * second.pointShare(column, row, x, y);
                }
                overlap += points / (s * s);
            }
        }
        return coverageOf(overlap);
    }

    // Covered percent at dot-on-dot.  The dot of the smaller tint lies inside
    // the larger one, in every pixel too, so each pixel's overlap is the
    // smaller share.
    double coverageOnDot() const
    {
        const std::vector<double>& first = m_workspace.first.shares();
        const std::vector<double>& second = m_workspace.second.shares();
        double overlap = 0;
        for (std::size_t k = 0; k < first.size(); ++k)
            overlap += std::min(first[k], second[k]);
        return coverageOf(overlap);
    }

private:
    // The covered percent for an overlap in pixels, within the bounds the
    // tints set, which the transform's rounding could leave by a hair.
    double coverageOf(double overlapPixels) const
    {
        const double covered = m_tint1 + m_tint2 - 100.0 * overlapPixels / (double(m_n) * m_n);
        return std::clamp(covered, std::max(m_tint1, m_tint2), std::min(100.0, m_tint1 + m_tint2));
    }

    Workspace& m_workspace;
    double m_tint1;
    double m_tint2;
    int m_n;
};

// The coverage at any offset, bilinear between the map's points.
class MapInterpolation {
public:
    MapInterpolation(const figures::OffsetDomain& domain, const std::vector<double>& values)
        : m_domain(domain)
        , m_values(values)
        , m_coarse(domain.gridSize() < DefaultRegistrationGrid)
    {
    }

    double operator()(double dx, double dy) const
    {
        const int n = m_domain.gridSize();
        const double x = (dx - std::floor(dx)) * n;
        const double y = (dy - std::floor(dy)) * n;
        const int column = std::min(int(x), n - 1);
        const int row = std::min(int(y), n - 1);
        const double fx = x - column;
        const double fy = y - row;
        const double top = (1 - fx) * at(column, row) + fx * at(column + 1, row);
        const double bottom = (1 - fx) * at(column, row + 1) + fx * at(column + 1, row + 1);
        return (1 - fy) * top + fy * bottom;
    }

    // Half the change of the coverage across one grid step at the map's
    // point (i, j), from its neighbours on either side.
    double halfStep(int i, int j) const
    {
        const double across = change(at(i - 1, j), at(i, j), at(i + 1, j));
        const double down = change(at(i, j - 1), at(i, j), at(i, j + 1));
        return std::sqrt(across * across + down * down) / 2;
    }

private:
    // The change over one step: the mean of the two sides, or, on a grid
    // coarser than the window's, the smaller side where both climb the same
    // way.  There a kink between a flat part of the map and a slope (where one
    // plate's dot begins to leave the other's) lies between two points, and
    // the mean spreads the flat point's offsets half a step up the slope: at
    // 256 points that moved a percentile at such a kink by nearly 0.1.  The
    // smaller side keeps a flat point a step and a point on a slope its slope.
    // At the window's grid the mean stays, with which its figures are made.
    double change(double before, double here, double after) const
    {
        const double back = here - before;
        const double ahead = after - here;
        if (!m_coarse || back * ahead <= 0)
            return (after - before) / 2;
        return std::min(std::abs(back), std::abs(ahead));
    }

    double at(int column, int row) const
    {
        const int n = m_domain.gridSize();
        return m_values[std::size_t(m_domain.foldedIndex((column + n) % n, (row + n) % n))];
    }

    const figures::OffsetDomain& m_domain;
    const std::vector<double>& m_values;
    bool m_coarse;
};

} // namespace

RegistrationAnalysis analyseRegistrationByRaster(const RegistrationRequest& request)
{
    const int n = figures::mapGridSize(request.gridSize, MaximumRasterGrid);
    Workspace& workspace = Workspace::ofThisThread(n);
    const RasterPair rasters(workspace, request, n);
    // The rasters are mirror images in x and in y, but not quite in the
    // diagonal: their points' rows sit off their columns.
    const figures::OffsetDomain domain(n, false);

    std::vector<double> values(std::size_t(domain.size()));
    domain.forEach(
        [&](int i, int j, int index) { values[std::size_t(index)] = rasters.coverageByTransform(i, j); });
    // Both extremes counted point by point: the minimum is at dot-on-dot, the
    // maximum where the transform puts it.  Offsets where the transform gives
    // the very same largest value are the same arrangement of the dots (a
    // whole row of them for line dots) and take the counted value too.
    values[std::size_t(domain.index(0, 0))] = rasters.coverageOnDot();
    const int largest = int(std::max_element(values.begin(), values.end()) - values.begin());
    const double byTransform = values[std::size_t(largest)];
    double counted = byTransform;
    domain.forEach([&](int i, int j, int index) {
        if (index == largest)
            counted = rasters.coverageCounted(i, j);
    });
    for (double& value : values) {
        if (std::abs(value - byTransform) <= 1e-9)
            value = counted;
    }
    workspace.trim(n);

    const MapInterpolation interpolation(domain, values);
    std::vector<double> halfWidths(values.size());
    domain.forEach(
        [&](int i, int j, int index) { halfWidths[std::size_t(index)] = interpolation.halfStep(i, j); });

    RegistrationAnalysis result;
    result.gridSize = n;
    result.cellMicrometres = figures::MicrometresPerInch / request.rulingLpi;
    result.sigmaMicrometres = request.sigmaMicrometres;
    result.exactMean = request.tint1 + request.tint2 - request.tint1 * request.tint2 / 100.0;
    figures::completeAnalysis(result, domain, values, &halfWidths, interpolation,
                              figures::errorInCells(request), request.mainWindowAverage, request.map,
                              request.profiles);
    return result;
}

void prepareRasterRegistration(int gridSize)
{
    const int n = figures::mapGridSize(gridSize, MaximumRasterGrid);
    // Room for the arrays an analysis of this size takes, a few of n x n.
    checkMemoryFor(std::max<std::size_t>(8 << 20, 64 * std::size_t(n) * std::size_t(n)));
    RegistrationRequest request;
    request.shape = DotShape::Square;
    request.tint1 = 40;
    request.tint2 = 60;
    request.gridSize = gridSize;
    request.map = false;
    request.profiles = false;
    analyseRegistrationByRaster(request);
}

} // namespace model
