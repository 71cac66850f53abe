/*
 * Builds each plate by ranking spot values at sample points, then measures how much two plates
 * cover together at every wrapped offset, either pixel by pixel or all at once by FFT. A coverage
 * map is summarised as a plain distribution and as a Gaussian-weighted one. Data flows from two
 * Plates of the same n, through coverageMap, into figuresOf, whose two Distributions share the one
 * map. spotValues and coverageMap keep function-local statics between calls: another shape or size
 * replaces the cached spot values, and the spectrum arrays are reused.
 */
#include "support/ReferenceRegistration.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace reference {

namespace {

// Where a pixel's point sits, in pixels from its corner.
constexpr double PointAcross = 0.5 + 0.1234567;
constexpr double PointDown = 0.5 - 0.2718281;

} // namespace

// In every branch the value rises toward the cell's middle (for line, toward y = 0), so sorting it
// descending orders the pixels by how soon a growing dot takes them.
double spot(const QString& shape, double x, double y)
{
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    if (shape == QLatin1String("simple-dot"))
        return 1 - (x * x + y * y);
    if (shape == QLatin1String("round")) {
        if (ax + ay <= 1)
            return 1 - (x * x + y * y);
        // Past the diamond, the value mirrors the inner piece about the nearest corner; at (1, 0)
        // both pieces give 0, so they meet on the edge ax + ay = 1.
        return (ax - 1) * (ax - 1) + (ay - 1) * (ay - 1) - 1;
    }
    if (shape == QLatin1String("ellipse")) {
        // Between the inner piece (w < 0) and the corner piece (w > 1), the value falls linearly
        // from 0.5 at w = 0 to -0.5 at w = 1.
        const double w = 3 * ax + 4 * ay - 3;
        if (w < 0)
            return 1 - (x * x + (ay / 0.75) * (ay / 0.75)) / 4;
        if (w > 1)
            return ((1 - ax) * (1 - ax) + ((1 - ay) / 0.75) * ((1 - ay) / 0.75)) / 4 - 1;
        return 0.5 - w;
    }
    if (shape == QLatin1String("square"))
        return -std::max(ax, ay);
    if (shape == QLatin1String("diamond")) {
        // Three pieces by ax + ay: round near the middle, a slanted band, and the same corner
        // piece as round.
        const double t = ax + ay;
        if (t <= 0.75)
            return 1 - (x * x + y * y);
        if (t <= 1.23)
            return 1 - (0.85 * ax + ay);
        return (ax - 1) * (ax - 1) + (ay - 1) * (ay - 1) - 1;
    }
    if (shape == QLatin1String("line"))
        return -ay;
    throw std::invalid_argument("unknown shape");
}

namespace {

using SpotFunction = double (*)(double x, double y);

// Captureless lambdas convert to plain function pointers; names and functions are paired by index,
// so both arrays must keep the same order.
SpotFunction spotFunction(const QString& shape)
{
    // Resolved once per raster rather than by name at each of its millions of points.
    static const QString names[] = {QStringLiteral("simple-dot"), QStringLiteral("round"),
                                    QStringLiteral("ellipse"),    QStringLiteral("square"),
                                    QStringLiteral("diamond"),    QStringLiteral("line")};
    static const SpotFunction functions[] = {
        [](double x, double y) { return spot(QStringLiteral("simple-dot"), x, y); },
        [](double x, double y) { return spot(QStringLiteral("round"), x, y); },
        [](double x, double y) { return spot(QStringLiteral("ellipse"), x, y); },
        [](double x, double y) { return spot(QStringLiteral("square"), x, y); },
        [](double x, double y) { return spot(QStringLiteral("diamond"), x, y); },
        [](double x, double y) { return spot(QStringLiteral("line"), x, y); },
    };
    for (std::size_t k = 0; k < std::size(names); ++k) {
        if (names[k] == shape)
            return functions[k];
    }
    // Reached before spotValues sizes its arrays.
    throw std::invalid_argument("unknown shape");
}

// A shape's spot values at the pixels' points, as they are and in
// descending order.  Every tint's threshold is a rank in the ordered values,
// so one sort serves all the plates of a shape; the last shape is kept.
struct SpotValues {
    // Shape and n together are the cache key.
    QString shape;
    int n = 0;
    // Row-major, n * n entries.
    std::vector<double> values;
    std::vector<double> descending;
};

const SpotValues& spotValues(const QString& shape, int n)
{
    // Only one cache: a call with another shape or n overwrites it, so a reference returned
    // earlier then shows the new values.
    static SpotValues cached;
    if (cached.shape == shape && cached.n == n)
        return cached;
    cached = SpotValues();
    const SpotFunction function = spotFunction(shape);
    // Sized in std::size_t so that n * n is not formed in int.
    cached.values.resize(std::size_t(n) * std::size_t(n));
    for (int row = 0; row < n; ++row) {
        // Maps the row's point onto -1..1; with n = 2048, row 0 gives y = 2 * 0.2281719 / 2048 - 1
        // ≈ -0.99978.
        const double y = 2 * (row + PointDown) / n - 1;
        for (int column = 0; column < n; ++column)
            cached.values[std::size_t(row) * std::size_t(n) + std::size_t(column)] =
                function(2 * (column + PointAcross) / n - 1, y);
    }
    cached.descending = cached.values;
    std::sort(cached.descending.begin(), cached.descending.end(), std::greater<double>());
    cached.shape = shape;
    cached.n = n;
    return cached;
}

} // namespace

Plate::Plate(const QString& shape, double tint, int n)
    : m_n(n)
    , m_pixels(std::size_t(n) * std::size_t(n), 0.0)
{
    // Valid only until the next spotValues call; it is used before this constructor returns.
    const SpotValues& spots = spotValues(shape, n);
    const std::vector<double>& values = spots.values;
    const std::vector<double>& sorted = spots.descending;
    // The tint's worth of pixels: n = 4 (16 pixels) at tint 30 gives 4.8.
    const double wanted = double(values.size()) * tint / 100;
    // A tint of 0 or less leaves every pixel at 0 and keeps rank - 1 from reading before sorted's
    // start.
    if (wanted <= 0)
        return;
    // ceil(wanted), clamped to 1..size: 4.8 gives rank 5, and a tint above 100 takes every pixel.
    const std::size_t rank = std::min(sorted.size(), std::size_t(std::max(1.0, std::ceil(wanted))));
    const double threshold = sorted[rank - 1];
    // Under std::greater, lower_bound stops at the first value <= threshold, so above counts the
    // values strictly greater than it.
    const auto above = std::size_t(
        std::lower_bound(sorted.begin(), sorted.end(), threshold, std::greater<double>()) - sorted.begin());
    // upper_bound stops at the first value < threshold, so through counts the values >= threshold;
    // through - above is at least 1, since the threshold itself is among them.
    const auto through = std::size_t(
        std::upper_bound(sorted.begin(), sorted.end(), threshold, std::greater<double>()) - sorted.begin());
    // The tied pixels split what is still wanted: wanted 4.8 with 4 above and 4 tied gives share
    // 0.2, so the total is 4 + 4 * 0.2 = 4.8.
    const double share = std::clamp((wanted - double(above)) / double(through - above), 0.0, 1.0);
    for (std::size_t k = 0; k < values.size(); ++k)
        m_pixels[k] = values[k] > threshold ? 1.0 : (values[k] == threshold ? share : 0.0);
}

double Plate::total() const
{
    double sum = 0;
    for (const double pixel : m_pixels)
        sum += pixel;
    return sum;
}

// Both plates must have the same n; only first's is read.
double countedCoverage(const Plate& first, const Plate& second, int i, int j)
{
    const int n = first.size();
    // Reduces i to 0..n-1, for example n = 8 and i = -3 give 5, so column - shift lies in
    // -(n-1)..n-1 and one + n wraps it.
    const int shift = (i % n + n) % n;
    double covered = 0;
    for (int row = 0; row < n; ++row) {
        const double* a = first.pixels().data() + std::size_t(row) * std::size_t(n);
        // Second plate's row at row - j, wrapped, so that it pairs second(p - d) with first(p), as
        // coverageMap does.
        const double* b = second.pixels().data() + std::size_t(((row - j) % n + n) % n) * std::size_t(n);
        for (int column = 0; column < n; ++column) {
            // Either plate covers the point; a share counts as that part of the pixel.
            const int shifted = column - shift;
            const double bb = b[shifted < 0 ? shifted + n : shifted];
            covered += a[column] + bb - a[column] * bb;
        }
    }
    return 100.0 * covered / (double(n) * n);
}

// Entry row * n + column equals countedCoverage(first, second, column, row); both plates must
// share n.
std::vector<double> coverageMap(const Plate& first, const Plate& second)
{
    const int n = first.size();
    const std::size_t real = std::size_t(n) * std::size_t(n);
    // A real-to-complex transform keeps only n / 2 + 1 columns of the spectrum, since the rest
    // follow by symmetry.
    const std::size_t complex = std::size_t(n) * std::size_t(n / 2 + 1);
    // The spectra are kept for the next map: fresh arrays of this size cost
    // more than the transforms, above all under the sanitizers.
    static std::vector<std::complex<double>> a;
    static std::vector<std::complex<double>> b;
    // For the same n as the last call this does not reallocate.
    a.resize(complex);
    b.resize(complex);
    std::vector<double> in(real);
    // The backward plan reads the product from a through this pointer.
    auto* spectrum = reinterpret_cast<fftw_complex*>(a.data());
    // FFTW_ESTIMATE planning leaves the arrays untouched, so the plan can be made before the input
    // is copied; FFTW_UNALIGNED lets the new-array execute calls run it on a and b alike.
    fftw_plan forward = fftw_plan_dft_r2c_2d(n, n, in.data(), spectrum, FFTW_ESTIMATE | FFTW_UNALIGNED);
    std::copy(first.pixels().begin(), first.pixels().end(), in.begin());
    fftw_execute_dft_r2c(forward, in.data(), reinterpret_cast<fftw_complex*>(a.data()));
    std::copy(second.pixels().begin(), second.pixels().end(), in.begin());
    fftw_execute_dft_r2c(forward, in.data(), reinterpret_cast<fftw_complex*>(b.data()));
    fftw_destroy_plan(forward);
    // The overlap at offset d is the sum of first(p) * second(p - d): the
    // inverse transform of A times conj(B).
    for (std::size_t k = 0; k < complex; ++k)
        a[k] *= std::conj(b[k]);
    // A complex-to-real transform overwrites its input, so a holds no spectrum afterwards.
    fftw_plan backward = fftw_plan_dft_c2r_2d(n, n, spectrum, in.data(), FFTW_ESTIMATE | FFTW_UNALIGNED);
    fftw_execute(backward);
    fftw_destroy_plan(backward);
    const double both = first.total() + second.total();
    // FFTW does not normalise, so dividing by n * n yields the overlap in pixels; covered = both
    // totals minus the overlap. Two full plates give 100 * (2n² - n²) / n² = 100.
    for (double& value : in)
        value = 100.0 * (both - value / double(real)) / double(real);
    return in;
}

// The map is shared, not copied, by every Distribution made from it.
Distribution::Distribution(std::shared_ptr<const std::vector<double>> map, int n,
                           std::vector<double> axisWeights)
    : m_map(std::move(map))
    , m_n(n)
    , m_axis(std::move(axisWeights))
{
    if (m_axis.empty()) {
        m_total = double(m_map->size());
    } else {
        double axisTotal = 0;
        for (const double weight : m_axis)
            axisTotal += weight;
        // The weights of all offsets sum to the product of the axis sums, which is (sum of axis)².
        m_total = axisTotal * axisTotal;
    }
}

double Distribution::weight(std::size_t k) const
{
    if (m_axis.empty())
        return 1.0;
    // k % n is the column and k / n the row.
    return m_axis[k % std::size_t(m_n)] * m_axis[k / std::size_t(m_n)];
}

// With axis weights, each row is summed with the column weights and multiplied once by its row
// weight, rather than forming a product per offset.
template <typename Counts>
double Distribution::shareWhere(Counts counts) const
{
    const std::vector<double>& values = *m_map;
    double share = 0;
    if (m_axis.empty()) {
        for (const double value : values)
            share += counts(value) ? 1.0 : 0.0;
        return share / m_total;
    }
    const std::size_t n = std::size_t(m_n);
    for (std::size_t row = 0; row < n; ++row) {
        double inRow = 0;
        for (std::size_t column = 0; column < n; ++column)
            inRow += counts(values[row * n + column]) ? m_axis[column] : 0.0;
        share += inRow * m_axis[row];
    }
    return share / m_total;
}

// Weights 1 at 10 and 3 at 20 (total 4) put the middles at 0.125 and 0.625; fraction 0.375 gives
// 10 + 0.5 * 10 = 15. At 0.125 or below the result is 10, and above 0.625 it is 20.
double Distribution::quantile(double fraction) const
{
    // Each distinct value with its share, in ascending order.
    std::vector<std::pair<double, double>> samples;
    samples.reserve(m_map->size());
    for (std::size_t k = 0; k < m_map->size(); ++k)
        samples.emplace_back((*m_map)[k], weight(k));
    std::sort(samples.begin(), samples.end());
    std::vector<double> values;
    std::vector<double> middles; // the middle of each value's share
    double below = 0;
    for (std::size_t k = 0; k < samples.size();) {
        const double value = samples[k].first;
        double weight = 0;
        for (; k < samples.size() && samples[k].first == value; ++k)
            weight += samples[k].second;
        values.push_back(value);
        middles.push_back((below + weight / 2) / m_total);
        below += weight;
    }
    // Linear between the middles.
    if (values.empty() || fraction <= middles.front())
        return values.empty() ? 0.0 : values.front();
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (fraction <= middles[k]) {
            const double share = (fraction - middles[k - 1]) / (middles[k] - middles[k - 1]);
            return values[k - 1] + share * (values[k] - values[k - 1]);
        }
    }
    return values.back();
}

double Distribution::shareBelow(double coverage) const
{
    return shareWhere([coverage](double value) { return value < coverage; });
}

double Distribution::shareAtOrBelow(double coverage) const
{
    return shareWhere([coverage](double value) { return value <= coverage; });
}

// The map must not be empty: min_element and max_element are dereferenced.
Figures figuresOf(std::shared_ptr<const std::vector<double>> map, int n, double errorCells)
{
    Figures figures;
    double sum = 0;
    for (const double value : *map)
        sum += value;
    figures.mean = sum / double(map->size());
    figures.minimum = *std::min_element(map->begin(), map->end());
    figures.maximum = *std::max_element(map->begin(), map->end());
    figures.uniform = Distribution(map, n);

    // The normal density over the offsets, summed over its images in the
    // neighbouring cells; the weight of an offset is that of its column
    // times that of its row.
    std::vector<double> axis(std::size_t(n), 0.0);
    // x is the offset as a fraction of the cell and errorCells the spread in cells; images for k
    // from -6 to 6 fold the normal density back into the cell.
    if (errorCells > 0) {
        for (int i = 0; i < n; ++i) {
            const double x = double(i) / n;
            for (int k = -6; k <= 6; ++k) {
                const double z = (x + k) / errorCells;
                axis[std::size_t(i)] += std::exp(-0.5 * z * z);
            }
        }
    } else {
        // With no error, only offset (0, 0) weighs anything, so gaussianMean is map[0], the
        // dot-on-dot coverage.
        axis[0] = 1;
    }
    double total = 0;
    double weighted = 0;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const double weight = axis[std::size_t(column)] * axis[std::size_t(row)];
            total += weight;
            weighted += weight * (*map)[std::size_t(row) * std::size_t(n) + std::size_t(column)];
        }
    }
    // Dividing by total makes the axis weights' scale irrelevant.
    figures.gaussianMean = weighted / total;
    // uniform already holds its own pointer to the map, so moving map here leaves both sharing it.
    figures.gaussian = Distribution(std::move(map), n, std::move(axis));
    return figures;
}

} // namespace reference
