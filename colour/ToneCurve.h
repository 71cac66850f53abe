#pragma once

#include <vector>

namespace colour {

// A piecewise linear curve through knots with rising x, constant beyond its
// ends: an ink's effective coverage (0..1) against its tone value (0..100).
class ToneCurve {
public:
    ToneCurve() = default;
    ToneCurve(std::vector<double> x, std::vector<double> y);

    double operator()(double x) const;

    const std::vector<double>& knots() const { return m_x; }
    const std::vector<double>& values() const { return m_y; }

    // The weights of the knots at x (at most two are not 0): the curve's
    // value is their sum with the knots' values, which makes a fit of the
    // values a linear least-squares problem.
    void weights(double x, std::vector<double>& weights) const;

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
};

} // namespace colour
