#include "model/detail/RegistrationFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace model::figures {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int CumulativeSamples = 201;
constexpr int ProfileSamples = 201;

// A register error narrower than this (in cells) is integrated on a grid of
// its own around dot-on-dot; a wider one on the map's grid over the whole cell.
// At this width the Gaussian reaches 6 standard deviations at half a cell.
constexpr double LocalGaussianLimit = 1.0 / 12.0;
constexpr double LocalGaussianReach = 6.0; // standard deviations
constexpr int LocalGaussianSteps = 128;    // grid steps over that reach

// The indices 0..count-1 ordered by key(index), equal keys by index: what
// sorting the pairs (key, index) gives, by a radix sort on the keys' bits.
// For the tens of thousands of values of a map it is several times faster
// than comparing them, which was most of an analysis.  Only the bytes in
// which the keys differ take a pass; the sign and exponent bytes of
// coverages from 0 to 100 mostly do not.
template <typename Key>
std::vector<int> ascendingOrder(std::size_t count, Key key)
{
    struct Item {
        std::uint64_t bits;
        int index;
    };
    // Kept from one sort to the next on the same thread (fresh memory costs
    // more than the sorting), but not after an unusually large map.
    thread_local std::vector<Item> items;
    thread_local std::vector<Item> next;
    constexpr std::size_t KeptItems = std::size_t(1) << 18;
    items.resize(count);
    next.resize(count);
    // Every pass's counts in one go over the keys.
    std::vector<std::array<std::size_t, 257>> starts(8);
    for (auto& digitStarts : starts)
        digitStarts.fill(0);
    for (std::size_t k = 0; k < count; ++k) {
        const double value = key(k) + 0.0; // -0 as +0: they are equal
        std::uint64_t b = 0;
        std::memcpy(&b, &value, sizeof b);
        // Negative numbers in reverse, all of them below the positive ones.
        b = (b >> 63) != 0 ? ~b : b | (std::uint64_t(1) << 63);
        items[k] = {b, int(k)};
        for (int pass = 0; pass < 8; ++pass)
            ++starts[std::size_t(pass)][((b >> (8 * pass)) & 0xff) + 1];
    }
    for (int pass = 0; pass < 8; ++pass) {
        std::array<std::size_t, 257>& digitStarts = starts[std::size_t(pass)];
        if (std::find(digitStarts.begin() + 1, digitStarts.end(), count) != digitStarts.end())
            continue; // every key has the same byte here
        for (int digit = 0; digit < 256; ++digit)
            digitStarts[std::size_t(digit) + 1] += digitStarts[std::size_t(digit)];
        const int shift = 8 * pass;
        for (const Item& item : items)
            next[digitStarts[(item.bits >> shift) & 0xff]++] = item;
        items.swap(next);
    }
    std::vector<int> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = items[k].index;
    if (count > KeptItems) {
        std::vector<Item>().swap(items);
        std::vector<Item>().swap(next);
    }
    return order;
}

// A distribution of coverages over offsets: its mean, extremes, quantiles
// and cumulative fractions.
class Distribution {
public:
    virtual ~Distribution() = default;
    virtual double mean() const = 0;
    virtual double minimum() const = 0;
    virtual double maximum() const = 0;
    virtual double quantile(double fraction) const = 0;
    // The fraction of the weight at or below `value`, counting half of a
    // weight that sits exactly at it.
    virtual double fractionAt(double value) const = 0;
};

// Samples with weights, sorted by value: quantiles and the cumulative fraction
// with each sample's weight centred on its value and linear in between, which
// follows a continuous distribution much more closely than the bare steps.
class WeightedSamples : public Distribution {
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

    double mean() const override { return m_mean; }
    double minimum() const override { return m_values.front(); }
    double maximum() const override { return m_values.back(); }

    double quantile(double fraction) const override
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

    double fractionAt(double value) const override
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

// Where the samples of a map spread over: a map point stands for the offsets
// around it, over which the coverage changes by about its gradient.  Each
// sample's weight is spread evenly over value +- halfWidth (a sample without
// width stays a step: the coverage is flat there), so that a map that is flat
// along one direction, as the line and square dots make it, does not turn
// the distribution into steps a grid step apart.  The events are sorted once
// and serve every set of weights.
class SpreadEvents {
public:
    static constexpr double NegligibleWidth = 1e-9;
    static constexpr std::size_t RadixSortedEvents = std::size_t(1) << 16;

    struct Event {
        double at;
        double densityPerWeight; // + where a spread starts, - where it ends, 0 for a step
        int sample;
    };

    SpreadEvents(const std::vector<double>& values, const std::vector<double>& halfWidths)
        : m_values(values)
    {
        m_events.reserve(2 * values.size());
        for (std::size_t k = 0; k < values.size(); ++k) {
            // Far below the printed digits a width is the map's rounding,
            // not a change of the coverage: a step then.
            if (halfWidths[k] > NegligibleWidth) {
                const double density = 1 / (2 * halfWidths[k]);
                m_events.push_back({values[k] - halfWidths[k], density, int(k)});
                m_events.push_back({values[k] + halfWidths[k], -density, int(k)});
            } else {
                m_events.push_back({values[k], 0, int(k)});
            }
        }
        // The radix sort wants two arrays of (key, index) and a copy of the
        // events besides: for the few tens of thousands of events of a
        // coarse map it is much the faster, for the window's map the extra
        // memory, fresh for every analysis, costs more than it saves.
        if (m_events.size() <= RadixSortedEvents) {
            std::vector<Event> ordered;
            ordered.reserve(m_events.size());
            for (const int k :
                 ascendingOrder(m_events.size(), [this](std::size_t k) { return m_events[k].at; }))
                ordered.push_back(m_events[std::size_t(k)]);
            m_events.swap(ordered);
        } else {
            std::sort(m_events.begin(), m_events.end(),
                      [](const Event& a, const Event& b) { return a.at < b.at; });
        }
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        m_minimum = *low;
        m_maximum = *high;
    }

    const std::vector<Event>& events() const { return m_events; }
    const std::vector<double>& values() const { return m_values; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

private:
    const std::vector<double>& m_values;
    std::vector<Event> m_events;
    double m_minimum = 0;
    double m_maximum = 0;
};

// The distribution of spread samples with the given weights: the cumulative
// weight is linear between events and steps at a sample without width.  The
// quantiles at every half percent come from one pass over the events; others
// are linear between them.
class SpreadSamples : public Distribution {
public:
    SpreadSamples(const SpreadEvents& spread, const std::vector<double>& weights)
        : m_spread(spread)
        , m_weights(weights)
    {
        double weighted = 0;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            m_total += weights[k];
            weighted += weights[k] * spread.values()[k];
        }
        m_mean = m_total > 0 ? std::clamp(weighted / m_total, minimum(), maximum()) : minimum();
        findQuantiles();
    }

    double mean() const override { return m_mean; }
    double minimum() const override { return m_spread.minimum(); }
    double maximum() const override { return m_spread.maximum(); }

    double quantile(double fraction) const override
    {
        const double position = std::clamp(fraction, 0.0, 1.0) * QuantileSteps;
        const int k = std::min(int(position), QuantileSteps - 1);
        const double share = position - k;
        return m_quantiles[std::size_t(k)]
               + share * (m_quantiles[std::size_t(k) + 1] - m_quantiles[std::size_t(k)]);
    }

    double fractionAt(double value) const override
    {
        if (!(m_total > 0))
            return 0;
        double cumulative = 0;
        double density = 0;
        double previous = m_spread.events().empty() ? 0 : m_spread.events().front().at;
        double beforeValue = -1; // the cumulative weight just below `value`, once reached
        for (const SpreadEvents::Event& event : m_spread.events()) {
            if (event.at > value)
                break;
            cumulative += density * (event.at - previous);
            previous = event.at;
            if (event.at == value && beforeValue < 0)
                beforeValue = cumulative;
            apply(event, cumulative, density);
        }
        if (beforeValue >= 0) // half of what sits exactly at the value
            cumulative = (beforeValue + cumulative) / 2;
        else if (density > 0)
            cumulative += density * (value - previous);
        return std::clamp(cumulative / m_total, 0.0, 1.0);
    }

private:
    static constexpr int QuantileSteps = 200;

    void apply(const SpreadEvents::Event& event, double& cumulative, double& density) const
    {
        const double weight = m_weights[std::size_t(event.sample)];
        if (event.densityPerWeight == 0)
            cumulative += weight;
        else // rounding must not leave a density below 0 once every spread has ended
            density = std::max(0.0, density + weight * event.densityPerWeight);
    }

    void findQuantiles()
    {
        m_quantiles.assign(QuantileSteps + 1, maximum());
        m_quantiles.front() = minimum();
        int k = 1;
        auto target = [&] { return m_total * k / QuantileSteps; };
        double cumulative = 0;
        double density = 0;
        double previous = m_spread.events().empty() ? 0 : m_spread.events().front().at;
        for (const SpreadEvents::Event& event : m_spread.events()) {
            const double reached = cumulative + density * (event.at - previous);
            for (; k < QuantileSteps && target() <= reached; ++k) {
                const double at = density > 0 ? previous + (target() - cumulative) / density : event.at;
                m_quantiles[std::size_t(k)] = std::clamp(at, minimum(), maximum());
            }
            cumulative = reached;
            previous = event.at;
            apply(event, cumulative, density);
            for (; k < QuantileSteps && target() <= cumulative; ++k)
                m_quantiles[std::size_t(k)] = std::clamp(event.at, minimum(), maximum());
        }
    }

    const SpreadEvents& m_spread;
    const std::vector<double>& m_weights;
    std::vector<double> m_quantiles; // at every 1/QuantileSteps
    double m_total = 0;
    double m_mean = 0;
};

std::vector<int> sortedOrder(const std::vector<double>& values)
{
    return ascendingOrder(values.size(), [&values](std::size_t k) { return values[k]; });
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

GaussianFigures figuresOf(const Distribution& samples)
{
    return {samples.mean(), samples.quantile(0.05), samples.quantile(0.95)};
}

// A narrow register error on a grid of its own, reaching a few standard
// deviations from dot-on-dot; the images of the normal in other cells are
// too far away to count.  An error of 0 puts every sample at dot-on-dot.
GaussianFigures narrowGaussian(const CoverageAt& coverageAt, double s)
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
            values.push_back(coverageAt(zx * s, zy * s));
            weights.push_back(mult * std::exp(-0.5 * (zx * zx + zy * zy)));
        }
    }
    return figuresOf(WeightedSamples(values, weights, sortedOrder(values)));
}

std::vector<ProfilePoint> profile(const CoverageAt& coverageAt, double length, double cellMicrometres,
                                  bool diagonal)
{
    std::vector<ProfilePoint> points;
    points.reserve(ProfileSamples);
    for (int k = 0; k < ProfileSamples; ++k) {
        const double t = length * k / (ProfileSamples - 1);
        const double along = diagonal ? t / std::sqrt(2.0) : t;
        const double across = diagonal ? along : 0.0;
        points.push_back({t * cellMicrometres, coverageAt(along, across)});
    }
    return points;
}

} // namespace

} // namespace model::figures

namespace model {

std::vector<double> registerErrorWeights(const RegistrationRequest& request, int gridSize)
{
    std::vector<double> weights(std::size_t(std::max(gridSize, 1)), 0.0);
    const double errorCells = figures::errorInCells(request);
    if (!(errorCells > 0)) {
        weights[0] = 1;
        return weights;
    }
    for (int i = 0; i < gridSize; ++i)
        weights[std::size_t(i)] = figures::wrappedNormal(double(i) / gridSize, errorCells);
    return weights;
}

} // namespace model

namespace model::figures {

int mapGridSize(int requested, int maximum)
{
    constexpr int MinimumGrid = 8;
    return std::clamp(requested + (requested & 1), MinimumGrid, maximum);
}

OffsetDomain::OffsetDomain(int n, bool transposable)
    : m_n(n)
    , m_transposable(transposable)
{
}

int OffsetDomain::size() const
{
    const int h = half();
    return m_transposable ? index(h, h) + 1 : (h + 1) * (h + 1);
}

int OffsetDomain::index(int i, int j) const
{
    return m_transposable ? i * (i + 1) / 2 + j : i * (half() + 1) + j;
}

int OffsetDomain::foldedIndex(int column, int row) const
{
    const int i = std::min(column, m_n - column);
    const int j = std::min(row, m_n - row);
    return (m_transposable && i < j) ? index(j, i) : index(i, j);
}

double OffsetDomain::multiplicity(int i, int j) const
{
    const int h = half();
    const int mx = (i == 0 || i == h) ? 1 : 2;
    const int my = (j == 0 || j == h) ? 1 : 2;
    return double(mx * my * (m_transposable && i != j ? 2 : 1));
}

void completeAnalysis(RegistrationAnalysis& result, const OffsetDomain& domain,
                      const std::vector<double>& values, const std::vector<double>* halfWidths,
                      const CoverageAt& coverageAt, double errorCells, std::optional<double> rankCoverage,
                      bool map, bool profiles)
{
    const int n = domain.gridSize();
    const int half = domain.half();
    std::vector<double> uniform(values.size(), 0.0);
    domain.forEach([&](int i, int j, int index) { uniform[std::size_t(index)] = domain.multiplicity(i, j); });

    if (map) {
        // The map is the domain unfolded, the same mirrored about the
        // centre's column and row: each point of the first half+1 rows and
        // columns is looked up in the domain, the rest copied, which costs a
        // quarter of looking every point up.
        result.map.resize(std::size_t(n) * std::size_t(n));
        double* const unfolded = result.map.data();
        for (int row = 0; row <= half; ++row) {
            double* const line = unfolded + std::size_t(row) * std::size_t(n);
            for (int column = 0; column <= half; ++column)
                line[column] = values[std::size_t(domain.foldedIndex(column, row))];
            for (int column = half + 1; column < n; ++column)
                line[column] = line[n - column];
        }
        for (int row = half + 1; row < n; ++row)
            std::copy_n(unfolded + std::size_t(n - row) * std::size_t(n), n,
                        unfolded + std::size_t(row) * std::size_t(n));
    }

    std::vector<int> order;
    std::unique_ptr<SpreadEvents> spread;
    std::unique_ptr<Distribution> uniformDistribution;
    if (halfWidths) {
        spread = std::make_unique<SpreadEvents>(values, *halfWidths);
        uniformDistribution = std::make_unique<SpreadSamples>(*spread, uniform);
    } else {
        order = sortedOrder(values);
        uniformDistribution = std::make_unique<WeightedSamples>(values, uniform, order);
    }
    const Distribution& uniformSamples = *uniformDistribution;
    result.mapMinimum = uniformSamples.minimum();
    result.mapMaximum = uniformSamples.maximum();
    result.p5 = uniformSamples.quantile(0.05);
    result.p25 = uniformSamples.quantile(0.25);
    result.median = uniformSamples.quantile(0.5);
    result.p75 = uniformSamples.quantile(0.75);
    result.p95 = uniformSamples.quantile(0.95);
    result.rankCoverage = rankCoverage ? *rankCoverage : (result.mapMinimum + result.mapMaximum) / 2;
    result.midpointRank = int(std::lround(100.0 * uniformSamples.fractionAt(result.rankCoverage)));
    result.cumulative.reserve(CumulativeSamples);
    for (int k = 0; k < CumulativeSamples; ++k) {
        const double fraction = double(k) / (CumulativeSamples - 1);
        result.cumulative.push_back({uniformSamples.quantile(fraction), fraction});
    }

    GaussianFigures gaussian;
    if (errorCells < LocalGaussianLimit) {
        gaussian = narrowGaussian(coverageAt, errorCells);
    } else {
        std::vector<double> axisWeight(std::size_t(half) + 1);
        for (int i = 0; i <= half; ++i)
            axisWeight[std::size_t(i)] = wrappedNormal(double(i) / n, errorCells);
        std::vector<double> weights(uniform);
        domain.forEach([&](int i, int j, int index) {
            weights[std::size_t(index)] *= axisWeight[std::size_t(i)] * axisWeight[std::size_t(j)];
        });
        if (spread)
            gaussian = figuresOf(SpreadSamples(*spread, weights));
        else
            gaussian = figuresOf(WeightedSamples(values, weights, order));
    }
    // The Gaussian figures are weighted means and quantiles of the map's own
    // values, or of values between neighbouring ones: rounding alone could
    // take them a hair past the extremes (an error of a billionth of a cell
    // puts nearly all the weight at dot-on-dot), which they never pass.
    auto withinMap = [&](double figure) { return std::clamp(figure, result.mapMinimum, result.mapMaximum); };
    result.gaussianMean = withinMap(gaussian.mean);
    result.gaussianP5 = withinMap(gaussian.p5);
    result.gaussianP95 = withinMap(gaussian.p95);

    if (!profiles)
        return;
    result.axisProfile = profile(coverageAt, 0.5, result.cellMicrometres, false);
    result.diagonalProfile = profile(coverageAt, std::sqrt(0.5), result.cellMicrometres, true);
}

} // namespace model::figures
