#include "model/Registration.h"

#include "model/Coverage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace model {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MicrometresPerInch = 25400.0;
constexpr int CumulativeSamples = 201;
constexpr int ProfileSamples = 201;
constexpr int MinimumGrid = 8;
constexpr int MaximumGrid = 8192;

// A register error narrower than this (in cells) is integrated on a grid of
// its own around dot-on-dot; a wider one on the map's grid over the whole cell.
// At this width the Gaussian reaches 6 standard deviations at half a cell.
constexpr double LocalGaussianLimit = 1.0 / 12.0;
constexpr double LocalGaussianReach = 6.0; // standard deviations
constexpr int LocalGaussianSteps = 128;    // grid steps over that reach

// Area of a circular segment of radius r cut off by a chord at signed distance
// a from the centre, with half the chord h (a^2 + h^2 = r^2): r^2 * alpha - h * a,
// alpha = atan2(h, a) the half angle.  For a small angle the difference
// cancels, so it comes from the series of r^2/2 * (theta - sin theta) there.
double segmentArea(double r, double h, double a)
{
    const double theta = 2 * std::atan2(h, a);
    if (theta < 0.25) {
        const double t2 = theta * theta;
        return r * r * 0.5 * theta * t2
               * (1.0 / 6.0 - t2 * (1.0 / 120.0 - t2 * (1.0 / 5040.0 - t2 / 362880.0)));
    }
    return std::max(0.0, r * r * 0.5 * theta - h * a);
}

double clampedCoverage(double effective)
{
    if (!(effective > 0)) // also a coverage that is not a number
        return 0;
    return std::min(effective, CoverageLimit);
}

double radiusOf(double effective) { return std::sqrt(clampedCoverage(effective) / 100.0 / Pi); }

// The two plates' dots, ready to evaluate the coverage at many offsets.
class OffsetCoverage {
public:
    OffsetCoverage(double effective1, double effective2)
        : m_r1(radiusOf(effective1))
        , m_r2(radiusOf(effective2))
        , m_reach2((m_r1 + m_r2) * (m_r1 + m_r2))
        , m_sum(clampedCoverage(effective1) + clampedCoverage(effective2))
    {
    }

    // x and y folded into 0..1/2: the plate-2 dot then overlaps only the
    // plate-1 dots at the four corners of the cell (each dot's radius is below
    // half a cell, so every other dot is a cell or more away).
    double folded(double x, double y) const
    {
        const double u = 1.0 - x;
        const double v = 1.0 - y;
        const double lenses =
            lens(x * x + y * y) + lens(u * u + y * y) + lens(x * x + v * v) + lens(u * u + v * v);
        return m_sum - 100.0 * lenses;
    }

    double at(double dx, double dy) const { return folded(fold(dx), fold(dy)); }

private:
    static double fold(double t)
    {
        t -= std::floor(t);
        return std::min(t, 1.0 - t);
    }

    double lens(double distance2) const
    {
        if (distance2 >= m_reach2)
            return 0;
        return lensArea(m_r1, m_r2, std::sqrt(distance2));
    }

    double m_r1;
    double m_r2;
    double m_reach2;
    double m_sum;
};

// Samples with weights, sorted by value: quantiles and the cumulative fraction
// with each sample's weight centred on its value and linear in between, which
// follows a continuous distribution much more closely than the bare steps.
class WeightedSamples {
public:
    WeightedSamples(const std::vector<double>& values, const std::vector<double>& weights,
                    const std::vector<int>& order)
    {
        m_values.reserve(order.size());
        m_centres.reserve(order.size());
        m_below.reserve(order.size() + 1);
        double total = 0;
        for (int index : order)
            total += weights[index];
        double below = 0;
        double weighted = 0;
        for (int index : order) {
            m_values.push_back(values[index]);
            m_below.push_back(below / total);
            m_centres.push_back((below + weights[index] / 2) / total);
            below += weights[index];
            weighted += weights[index] * values[index];
        }
        m_below.push_back(1.0);
        // Rounding in the sum must not carry the mean past the extremes (a
        // plate without dots makes every sample equal).
        m_mean = std::clamp(weighted / total, m_values.front(), m_values.back());
    }

    double mean() const { return m_mean; }
    double minimum() const { return m_values.front(); }
    double maximum() const { return m_values.back(); }

    double quantile(double fraction) const
    {
        if (fraction <= 0)
            return m_values.front();
        if (fraction >= 1)
            return m_values.back();
        const auto after = std::upper_bound(m_centres.begin(), m_centres.end(), fraction);
        if (after == m_centres.begin())
            return m_values.front();
        if (after == m_centres.end())
            return m_values.back();
        const std::size_t k = std::size_t(after - m_centres.begin()) - 1;
        const double span = m_centres[k + 1] - m_centres[k];
        const double share = span > 0 ? (fraction - m_centres[k]) / span : 0;
        return m_values[k] + share * (m_values[k + 1] - m_values[k]);
    }

    // The fraction of the weight at or below `value`, counting half of a
    // weight that sits exactly at it.
    double fractionAt(double value) const
    {
        const auto first = std::lower_bound(m_values.begin(), m_values.end(), value);
        const auto last = std::upper_bound(first, m_values.end(), value);
        const std::size_t lo = std::size_t(first - m_values.begin());
        const std::size_t hi = std::size_t(last - m_values.begin());
        if (lo != hi)
            return (m_below[lo] + m_below[hi]) / 2;
        if (lo == 0)
            return 0;
        if (lo == m_values.size())
            return 1;
        const double share = (value - m_values[lo - 1]) / (m_values[lo] - m_values[lo - 1]);
        return m_centres[lo - 1] + share * (m_centres[lo] - m_centres[lo - 1]);
    }

private:
    std::vector<double> m_values;
    std::vector<double> m_centres;
    std::vector<double> m_below; // weight below each sample, and 1 at the end
    double m_mean = 0;
};

std::vector<int> sortedOrder(const std::vector<double>& values)
{
    // Sorting the values with their indices beside them keeps the comparisons in cache.
    std::vector<std::pair<double, int>> keyed(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        keyed[k] = {values[k], int(k)};
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order(values.size());
    for (std::size_t k = 0; k < keyed.size(); ++k)
        order[k] = keyed[k].second;
    return order;
}

// The fundamental triangle 0 <= j <= i <= n/2 of an n x n grid over the cell:
// under the cell's eight symmetries every grid point maps onto one of these.
int triangleIndex(int i, int j) { return i * (i + 1) / 2 + j; }

// How many points of the whole grid map onto (i, j) of the triangle.
double multiplicity(int i, int j, int half)
{
    const int mx = (i == 0 || i == half) ? 1 : 2;
    const int my = (j == 0 || j == half) ? 1 : 2;
    return double(mx * my * (i != j ? 2 : 1));
}

// The register error's weight at x cells from dot-on-dot along one axis, the
// normal density wrapped around the cell (up to a common factor).
double wrappedNormal(double x, double s)
{
    if (s > 0.5) { // a few terms of its Fourier series
        double sum = 1;
        for (int n = 1; n <= 4; ++n)
            sum += 2 * std::exp(-2 * Pi * Pi * n * n * s * s) * std::cos(2 * Pi * n * x);
        return sum;
    }
    double sum = 0;
    for (int k = -5; k <= 5; ++k) {
        const double z = (x + k) / s;
        sum += std::exp(-0.5 * z * z);
    }
    return sum;
}

struct GaussianFigures {
    double mean = 0;
    double p5 = 0;
    double p95 = 0;
};

GaussianFigures figuresOf(const WeightedSamples& samples)
{
    return {samples.mean(), samples.quantile(0.05), samples.quantile(0.95)};
}

// A narrow register error on a grid of its own, reaching a few standard
// deviations from dot-on-dot; the images of the normal in other cells are
// too far away to count.
GaussianFigures narrowGaussian(const OffsetCoverage& coverage, double s)
{
    const int steps = LocalGaussianSteps;
    const double unit = LocalGaussianReach / steps; // in standard deviations
    std::vector<double> values;
    std::vector<double> weights;
    values.reserve(std::size_t((steps + 1) * (steps + 2) / 2));
    weights.reserve(values.capacity());
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= i; ++j) {
            const double zx = i * unit;
            const double zy = j * unit;
            const double mult = (i == 0 ? 1 : 2) * (j == 0 ? 1 : 2) * (i != j ? 2 : 1);
            values.push_back(coverage.at(zx * s, zy * s));
            weights.push_back(mult * std::exp(-0.5 * (zx * zx + zy * zy)));
        }
    }
    return figuresOf(WeightedSamples(values, weights, sortedOrder(values)));
}

std::vector<ProfilePoint> profile(const OffsetCoverage& coverage, double length, double cellMicrometres,
                                  bool diagonal)
{
    std::vector<ProfilePoint> points;
    points.reserve(ProfileSamples);
    for (int k = 0; k < ProfileSamples; ++k) {
        const double t = length * k / (ProfileSamples - 1);
        const double along = diagonal ? t / std::sqrt(2.0) : t;
        const double across = diagonal ? along : 0.0;
        points.push_back({t * cellMicrometres, coverage.at(along, across)});
    }
    return points;
}

} // namespace

double lensArea(double r1, double r2, double d)
{
    r1 = std::abs(r1);
    r2 = std::abs(r2);
    d = std::abs(d);
    if (d >= r1 + r2)
        return 0;
    const double small = std::min(r1, r2);
    if (d <= std::abs(r1 - r2))
        return Pi * small * small;
    // Half the common chord, from Heron's formula: every factor is a plain sum
    // or difference, so nothing cancels badly near either tangency.  The radii
    // are subtracted first, or a distance below half a unit in the last place
    // of a radius is lost and two equal dots on top of each other share
    // nothing; the two small factors are rooted apart so that their product
    // cannot underflow.
    const double difference = r1 - r2;
    const double halfChord = std::sqrt((r1 + r2 - d) * (d + r1 + r2)) * std::sqrt(d + difference)
                             * std::sqrt(d - difference) / (2 * d);
    // Signed distances from each centre to the chord.
    const double a1 = (d + (r1 - r2) * (r1 + r2) / d) / 2;
    const double a2 = d - a1;
    const double area = segmentArea(r1, halfChord, a1) + segmentArea(r2, halfChord, a2);
    return std::min(area, Pi * small * small);
}

double coverageAtOffset(double effective1, double effective2, double dx, double dy)
{
    return OffsetCoverage(effective1, effective2).at(dx, dy);
}

double exactMeanCoverage(double effective1, double effective2)
{
    const double e1 = clampedCoverage(effective1);
    const double e2 = clampedCoverage(effective2);
    return e1 + e2 - e1 * e2 / 100.0;
}

RegistrationAnalysis analyseRegistration(double effective1, double effective2, double averageOfMainWindow,
                                         double rulingLpi, double sigmaMicrometres, int gridSize)
{
    if (!(rulingLpi > 0) || !std::isfinite(rulingLpi))
        throw std::invalid_argument("the screen ruling must be a positive number");
    if (!(sigmaMicrometres > 0) || !std::isfinite(sigmaMicrometres))
        throw std::invalid_argument("the register error must be a positive number");

    const int n = std::clamp(gridSize + (gridSize & 1), MinimumGrid, MaximumGrid);
    const int half = n / 2;
    const OffsetCoverage coverage(effective1, effective2);

    RegistrationAnalysis result;
    result.gridSize = n;
    result.cellMicrometres = MicrometresPerInch / rulingLpi;
    result.sigmaMicrometres = sigmaMicrometres;
    result.exactMean = exactMeanCoverage(effective1, effective2);

    // The coverage on the fundamental triangle; the rest of the map follows by symmetry.
    const int points = triangleIndex(half, half) + 1;
    std::vector<double> values(std::size_t(points), 0.0);
    std::vector<double> uniform(std::size_t(points), 0.0);
    for (int i = 0; i <= half; ++i) {
        for (int j = 0; j <= i; ++j) {
            values[std::size_t(triangleIndex(i, j))] = coverage.folded(double(i) / n, double(j) / n);
            uniform[std::size_t(triangleIndex(i, j))] = multiplicity(i, j, half);
        }
    }

    result.map.resize(std::size_t(n) * std::size_t(n));
    for (int row = 0; row < n; ++row) {
        const int j = std::min(row, n - row);
        for (int column = 0; column < n; ++column) {
            const int i = std::min(column, n - column);
            result.map[std::size_t(row) * std::size_t(n) + std::size_t(column)] =
                values[std::size_t(i >= j ? triangleIndex(i, j) : triangleIndex(j, i))];
        }
    }

    const std::vector<int> order = sortedOrder(values);
    const WeightedSamples uniformSamples(values, uniform, order);
    result.mapMinimum = uniformSamples.minimum();
    result.mapMaximum = uniformSamples.maximum();
    result.p5 = uniformSamples.quantile(0.05);
    result.p25 = uniformSamples.quantile(0.25);
    result.median = uniformSamples.quantile(0.5);
    result.p75 = uniformSamples.quantile(0.75);
    result.p95 = uniformSamples.quantile(0.95);
    result.midpointRank = int(std::lround(100.0 * uniformSamples.fractionAt(averageOfMainWindow)));
    result.cumulative.reserve(CumulativeSamples);
    for (int k = 0; k < CumulativeSamples; ++k) {
        const double fraction = double(k) / (CumulativeSamples - 1);
        result.cumulative.push_back({uniformSamples.quantile(fraction), fraction});
    }

    // s: the register error in cells.  Computed as a product so that a tiny
    // ruling cannot make it infinite.
    const double s = sigmaMicrometres * rulingLpi / MicrometresPerInch;
    GaussianFigures gaussian;
    if (s < LocalGaussianLimit) {
        gaussian = narrowGaussian(coverage, s);
    } else {
        std::vector<double> axisWeight(std::size_t(half) + 1);
        for (int i = 0; i <= half; ++i)
            axisWeight[std::size_t(i)] = wrappedNormal(double(i) / n, s);
        std::vector<double> weights(uniform);
        for (int i = 0; i <= half; ++i)
            for (int j = 0; j <= i; ++j)
                weights[std::size_t(triangleIndex(i, j))] *=
                    axisWeight[std::size_t(i)] * axisWeight[std::size_t(j)];
        gaussian = figuresOf(WeightedSamples(values, weights, order));
    }
    result.gaussianMean = gaussian.mean;
    result.gaussianP5 = gaussian.p5;
    result.gaussianP95 = gaussian.p95;

    result.axisProfile = profile(coverage, 0.5, result.cellMicrometres, false);
    result.diagonalProfile = profile(coverage, std::sqrt(0.5), result.cellMicrometres, true);
    return result;
}

} // namespace model
