/*
 * Piecewise linear evaluation and knot weights; both find the segment with the same upper_bound
 * search, so the weights summed with the knot values give the curve's value.
 */
#include "colour/ToneCurve.h"

#include <algorithm>

namespace colour {

ToneCurve::ToneCurve(std::vector<double> x, std::vector<double> y)
    : m_x(std::move(x))
    , m_y(std::move(y))
{
}

double ToneCurve::operator()(double x) const
{
    if (m_x.empty())
        return 0;
    if (x <= m_x.front())
        return m_y.front();
    if (x >= m_x.back())
        return m_y.back();
    // The ends are handled above, so i lies in 1..size-1; an x on an interior knot gives t = 0 in
    // the next segment. With knots 0, 50, 100 and values 0, 0.6, 1, x = 75 gives i = 2, t = 0.5
    // and 0.8.
    const auto upper = std::upper_bound(m_x.begin(), m_x.end(), x);
    const std::size_t i = std::size_t(upper - m_x.begin());
    const double t = (x - m_x[i - 1]) / (m_x[i] - m_x[i - 1]);
    return m_y[i - 1] + t * (m_y[i] - m_y[i - 1]);
}

void ToneCurve::weights(double x, std::vector<double>& weights) const
{
    weights.assign(m_x.size(), 0.0);
    if (m_x.empty())
        return;
    if (x <= m_x.front()) {
        weights.front() = 1;
        return;
    }
    if (x >= m_x.back()) {
        weights.back() = 1;
        return;
    }
    const auto upper = std::upper_bound(m_x.begin(), m_x.end(), x);
    // The same example gives the weights 0, 0.5, 0.5.
    const std::size_t i = std::size_t(upper - m_x.begin());
    const double t = (x - m_x[i - 1]) / (m_x[i] - m_x[i - 1]);
    weights[i - 1] = 1 - t;
    weights[i] = t;
}

} // namespace colour
