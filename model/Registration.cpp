#include "model/Registration.h"

#include "model/Coverage.h"
#include "model/RasterRegistration.h"
#include "model/detail/RegistrationFigures.h"
#include "numbers/AppError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int MaximumGrid = 8192;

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

void checkRequest(const RegistrationRequest& request)
{
    using platform::ErrorKind;
    constexpr double Unbounded = std::numeric_limits<double>::infinity();
    for (const double tint : {request.tint1, request.tint2}) {
        if (!(tint >= 0 && tint <= 100))
            throw platform::AppError(ErrorKind::TintOutOfRange, {tint, 0, 100});
    }
    // A ruling so fine that the cell's size in micrometres is no longer a
    // number is refused too.
    if (!(request.rulingLpi > 0) || !std::isfinite(request.rulingLpi)
        || !std::isfinite(figures::MicrometresPerInch / request.rulingLpi))
        throw platform::AppError(ErrorKind::RulingOutOfRange, {request.rulingLpi, 0, Unbounded});
    if (!(request.sigmaMicrometres >= 0) || !std::isfinite(request.sigmaMicrometres))
        throw platform::AppError(ErrorKind::RegisterErrorOutOfRange,
                                 {request.sigmaMicrometres, 0, Unbounded});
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

// The coverage on the triangle of the map's offsets that its eight
// symmetries fold the cell onto.
std::vector<double> triangleCoverage(const OffsetCoverage& coverage, const figures::OffsetDomain& domain)
{
    const int n = domain.gridSize();
    std::vector<double> values(std::size_t(domain.size()), 0.0);
    domain.forEach([&](int i, int j, int index) {
        values[std::size_t(index)] = coverage.folded(double(i) / n, double(j) / n);
    });
    return values;
}

RegistrationAnalysis analyseInClosedForm(const RegistrationRequest& request)
{
    const int n = figures::mapGridSize(request.gridSize, MaximumGrid);
    const OffsetCoverage coverage(request.tint1, request.tint2);
    const figures::OffsetDomain domain(n, true);

    RegistrationAnalysis result;
    result.gridSize = n;
    result.cellMicrometres = figures::MicrometresPerInch / request.rulingLpi;
    result.sigmaMicrometres = request.sigmaMicrometres;
    result.exactMean = exactMeanCoverage(request.tint1, request.tint2);
    figures::completeAnalysis(
        result, domain, triangleCoverage(coverage, domain), nullptr,
        [&coverage](double dx, double dy) { return coverage.at(dx, dy); }, figures::errorInCells(request),
        request.mainWindowAverage, request.map, request.profiles);
    return result;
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

bool isAnalytic(DotShape shape, double tint1, double tint2)
{
    return shape == DotShape::SimpleDot && tint1 <= CoverageLimit && tint2 <= CoverageLimit;
}

RegistrationAnalysis analyseRegistration(const RegistrationRequest& request)
{
    checkRequest(request);
    RegistrationAnalysis result = isAnalytic(request.shape, request.tint1, request.tint2)
                                      ? analyseInClosedForm(request)
                                      : analyseRegistrationByRaster(request);
    result.shape = request.shape;
    result.tint1 = request.tint1;
    result.tint2 = request.tint2;
    return result;
}

RegistrationAnalysis analyseRegistration(double effective1, double effective2, double averageOfMainWindow,
                                         double rulingLpi, double sigmaMicrometres, int gridSize)
{
    return analyseRegistration({DotShape::SimpleDot, clampedCoverage(effective1), clampedCoverage(effective2),
                                averageOfMainWindow, rulingLpi, sigmaMicrometres, gridSize});
}

} // namespace model
