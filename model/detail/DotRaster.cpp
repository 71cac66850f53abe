#include "model/detail/DotRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace model {

namespace {

constexpr int PointsPerPixel = DotRaster::Subsamples * DotRaster::Subsamples;

// Where the points sit in a pixel, 0..1 across and down: evenly spaced and
// symmetric about the pixel's middle, as the mirrored quadrants need; the rows
// a quarter of a spacing off the columns' positions, so that no point lies on
// a diagonal through the pixel's corners.  There the round dot's edge runs
// at 50 %, and a point on it would be in the dot of both plates when the
// second plate's dot fills the first one's white.
double across(int a) { return (a + 0.5) / DotRaster::Subsamples; }
double down(int b)
{
    constexpr double nudge = 0.25 / DotRaster::Subsamples;
    return across(b) + (2 * b < DotRaster::Subsamples ? nudge : -nudge);
}

// The value of the k-th largest of `values` (k from 1), reordering them.
// The k-th largest is one value whatever finds it; for the many points on a
// dot's edge a pass that counts the values into buckets of equal width finds
// the one bucket that holds it, so that only that bucket's few values are
// selected among, which takes a fraction of a selection over them all.
double kthLargest(std::vector<double>& values, std::size_t k)
{
    constexpr std::size_t FewValues = 4096;
    constexpr int Buckets = 2048;
    const auto selectAmong = [](std::vector<double>& among, std::size_t rank) {
        const auto at = among.begin() + std::ptrdiff_t(rank - 1);
        std::nth_element(among.begin(), at, among.end(), std::greater<double>());
        return *at;
    };
    if (values.size() < FewValues)
        return selectAmong(values, k);
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double bottom = *lowest;
    const double width = *highest - bottom;
    if (!(width > 0) || !std::isfinite(width))
        return width == 0 ? bottom : selectAmong(values, k);
    // Rounding keeps the bucket of a larger value at or above a smaller one's.
    const double scale = Buckets / width;
    const auto bucketOf = [&](double value) { return std::min(int((value - bottom) * scale), Buckets - 1); };
    std::array<std::size_t, Buckets> counts{};
    for (const double value : values)
        ++counts[std::size_t(bucketOf(value))];
    int bucket = Buckets - 1;
    std::size_t above = 0; // values in the buckets above `bucket`
    while (above + counts[std::size_t(bucket)] < k)
        above += counts[std::size_t(bucket--)];
    thread_local std::vector<double> inBucket;
    inBucket.clear();
    for (const double value : values) {
        if (bucketOf(value) == bucket)
            inBucket.push_back(value);
    }
    return selectAmong(inBucket, k - above);
}

} // namespace

// One quadrant of the raster, x and y >= 0 in spot coordinates (the pixels
// right of and below the centre); the other three are its mirror images.
// Pixel (m, l) spans m..m+1 across and l..l+1 down in steps of 1/half.
class DotRaster::Quadrant {
public:
    Quadrant(DotShape shape, int half)
        : m_shape(shape)
        , m_half(half)
        , m_step(1.0 / half)
    {
    }

    double pointValue(int m, int l, int a, int b) const
    {
        return spotValue(m_shape, (m + across(a)) * m_step, (l + down(b)) * m_step);
    }

    // Fills the raster's threshold, the share of a point at it, and the
    // quadrant's shares row by row.
    void rasterise(double tint, DotRaster& raster) const;

private:
    std::size_t index(int m, int l) const { return std::size_t(l) * std::size_t(m_half) + std::size_t(m); }
    double cornerValue(int m, int l) const { return spotValue(m_shape, m * m_step, l * m_step); }

    DotShape m_shape;
    int m_half;
    double m_step;
};

void DotRaster::Quadrant::rasterise(double tint, DotRaster& raster) const
{
    const int h = m_half;
    const std::size_t pixels = std::size_t(h) * std::size_t(h);

    // The spot function never grows with x or y, so every point of a pixel
    // lies between the values at its corner nearest the centre and at its
    // farthest corner.
    const std::size_t corners = std::size_t(h + 1);
    std::vector<double>& corner = raster.m_corners;
    corner.resize(corners * corners);
    for (int l = 0; l <= h; ++l)
        for (int m = 0; m <= h; ++m)
            corner[std::size_t(l) * corners + std::size_t(m)] = cornerValue(m, l);
    auto nearest = [&](int m, int l) { return corner[std::size_t(l) * corners + std::size_t(m)]; };
    auto farthest = [&](int m, int l) { return corner[std::size_t(l + 1) * corners + std::size_t(m + 1)]; };

    // The dot is `target` pixels' worth of points.  Its threshold is at most
    // `high`, above which fewer than `target` pixels hold any point at all,
    // and at least `low`, from which on more than `target` pixels are whole.
    const double target = double(pixels) * tint / 100;
    std::vector<double>& ranked = raster.m_ranked;
    ranked.resize(pixels);
    for (int l = 0; l < h; ++l)
        for (int m = 0; m < h; ++m)
            ranked[index(m, l)] = nearest(m, l);
    const double high = kthLargest(ranked, std::size_t(std::max(1.0, std::ceil(target))));
    const std::size_t moreThanTarget = std::size_t(std::floor(target)) + 1;
    double low = -std::numeric_limits<double>::infinity();
    if (moreThanTarget <= pixels) {
        for (int l = 0; l < h; ++l)
            for (int m = 0; m < h; ++m)
                ranked[index(m, l)] = farthest(m, l);
        low = kthLargest(ranked, moreThanTarget);
    }

    // Pixels wholly above `high` are whole, those wholly below `low` empty;
    // the points of the others, on the dot's edge, decide.
    std::vector<double>& shares = raster.m_quadrant;
    shares.assign(pixels, 0.0);
    std::vector<std::size_t>& edge = raster.m_edge;
    edge.clear();
    double whole = 0;
    for (int l = 0; l < h; ++l) {
        for (int m = 0; m < h; ++m) {
            if (farthest(m, l) > high) {
                shares[index(m, l)] = 1;
                ++whole;
            } else if (nearest(m, l) >= low) {
                edge.push_back(index(m, l));
            }
        }
    }
    // Each edge point's value, computed once: the threshold is found in a
    // copy, which the selection reorders.
    std::vector<double>& points = raster.m_points;
    points.resize(edge.size() * PointsPerPixel);
    std::size_t next = 0;
    for (const std::size_t pixel : edge) {
        const int m = int(pixel % std::size_t(h));
        const int l = int(pixel / std::size_t(h));
        for (int b = 0; b < Subsamples; ++b)
            for (int a = 0; a < Subsamples; ++a)
                points[next++] = pointValue(m, l, a, b);
    }
    ranked.assign(points.begin(), points.end());

    // The points above the threshold count whole; those at it share the
    // rest, so that the shares add up to the target exactly.
    if (ranked.empty()) { // not reached for a tint strictly between 0 and 100
        raster.m_threshold = high;
        raster.m_atThreshold = 0;
        return;
    }
    const double wanted = std::clamp((target - whole) * PointsPerPixel, 0.0, double(ranked.size()));
    const std::size_t rank = std::clamp<std::size_t>(std::size_t(std::ceil(wanted)), 1, ranked.size());
    const double threshold = kthLargest(ranked, rank);
    double above = 0;
    double at = 0;
    for (const double value : ranked) {
        above += value > threshold ? 1 : 0;
        at += value == threshold ? 1 : 0;
    }
    const double atThreshold = at > 0 ? std::clamp((wanted - above) / at, 0.0, 1.0) : 0;
    for (std::size_t e = 0; e < edge.size(); ++e) {
        double share = 0;
        for (std::size_t k = e * PointsPerPixel; k < (e + 1) * PointsPerPixel; ++k)
            share += points[k] > threshold ? 1 : (points[k] == threshold ? atThreshold : 0);
        shares[edge[e]] = share;
    }
    for (const std::size_t pixel : edge)
        shares[pixel] /= PointsPerPixel;
    raster.m_threshold = threshold;
    raster.m_atThreshold = atThreshold;
}

void DotRaster::rasterise(DotShape shape, double tint, int n)
{
    m_shape = shape;
    m_n = n;
    m_atThreshold = 0;
    if (!(tint > 0)) {
        m_threshold = std::numeric_limits<double>::infinity();
        m_shares.assign(std::size_t(n) * std::size_t(n), 0.0);
        return;
    }
    if (tint >= 100) {
        m_threshold = -std::numeric_limits<double>::infinity();
        m_shares.assign(std::size_t(n) * std::size_t(n), 1.0);
        return;
    }
    const int half = n / 2;
    Quadrant(shape, half).rasterise(tint, *this);
    m_shares.resize(std::size_t(n) * std::size_t(n));
    for (int l = 0; l < half; ++l) {
        for (int m = 0; m < half; ++m) {
            const double value = m_quadrant[std::size_t(l) * std::size_t(half) + std::size_t(m)];
            const std::size_t below = std::size_t(half + l) * std::size_t(n);
            const std::size_t above = std::size_t(half - 1 - l) * std::size_t(n);
            m_shares[below + std::size_t(half + m)] = value;
            m_shares[below + std::size_t(half - 1 - m)] = value;
            m_shares[above + std::size_t(half + m)] = value;
            m_shares[above + std::size_t(half - 1 - m)] = value;
        }
    }
}

void DotRaster::release()
{
    for (std::vector<double>* array : {&m_shares, &m_quadrant, &m_corners, &m_ranked, &m_points})
        std::vector<double>().swap(*array);
    std::vector<std::size_t>().swap(m_edge);
    m_n = 0;
}

double DotRaster::pointShare(int column, int row, int a, int b) const
{
    const double whole = share(column, row);
    if (whole <= 0 || whole >= 1)
        return whole;
    // The point's value as the quadrant computed it: the pixels left of and
    // above the centre are mirror images, their points in mirrored order.
    const int half = m_n / 2;
    const bool right = column >= half;
    const bool lower = row >= half;
    const int m = right ? column - half : half - 1 - column;
    const int l = lower ? row - half : half - 1 - row;
    const double value =
        Quadrant(m_shape, half)
            .pointValue(m, l, right ? a : Subsamples - 1 - a, lower ? b : Subsamples - 1 - b);
    return value > m_threshold ? 1 : (value == m_threshold ? m_atThreshold : 0);
}

} // namespace model
