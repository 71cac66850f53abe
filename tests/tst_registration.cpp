/*
 * Checks the registration model against references built independently here: a textbook lens area
 * in long double, a pixel raster of two dot lattices, and a brute-force sorted grid of offsets
 * with interpolated quantiles. Lens area feeds coverage at an offset, and coverage at an offset
 * feeds the analysis's map, percentiles, cumulative curve, profiles and Gaussian figures.
 * analysed() runs the main window's CalculateCoverage first and passes its effective tints and
 * average into analyseRegistration, so the analysis is also checked against the main window's
 * minimum and maximum. Most comparisons go through printed(), so they agree at displayed precision
 * rather than to the last bit.
 */
#include "model/Coverage.h"
#include "model/DotShape.h"
#include "model/Registration.h"
#include "numbers/AppError.h"
#include "numbers/NumberText.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Needed so DotShape can serve as a QTest data column and be read back with QFETCH in
// mapAndProfilesOnRequest.
Q_DECLARE_METATYPE(model::DotShape)

namespace {

constexpr double Pi = 3.14159265358979323846;

const platform::Separators pointComma{QLatin1Char('.'), QLatin1Char(',')};

// Formats with fixed separators, so the printed comparisons do not depend on the system locale.
QString printed(double value) { return platform::formatResult(value, pointComma); }

// Radius in cell widths of a round dot covering the given percent of a unit cell, from pi r^2 =
// e/100; 78.5 % gives sqrt(0.785/pi), about 0.49987, just under half a cell.
double radiusOf(double effective) { return std::sqrt(effective / 100.0 / Pi); }

// The lens in its textbook form, in long double: good away from the tangencies.
double textbookLens(long double r1, long double r2, long double d)
{
    // a1 is the distance from the first centre to the common chord, a2 from the second; the
    // formula only holds while the circles cross, since otherwise a1/r1 or a2/r2 falls outside
    // acos's range.
    const long double a1 = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const long double a2 = d - a1;
    // Each pair of terms is one circular segment, r^2 acos(a/r) minus a sqrt(r^2 - a^2); near a
    // tangency the square roots and acos lose digits, hence the restriction to distances away from
    // it.
    return double(r1 * r1 * std::acos(a1 / r1) + r2 * r2 * std::acos(a2 / r2)
                  - a1 * std::sqrt(r1 * r1 - a1 * a1) - a2 * std::sqrt(r2 * r2 - a2 * a2));
}

// Covered share of one cell, in percent, counted pixel by pixel: a pixel is
// covered when its centre lies in a dot of either plate (all lattice points
// within reach, not just the four corners the model uses).
double rasterCoverage(double e1, double e2, double dx, double dy, int pixels)
{
    // Plate-1 dots sit on the integer lattice and plate-2 dots on the same lattice shifted by (dx,
    // dy), so any offset, even beyond the cell, is handled by the same loop.
    const double r1 = radiusOf(e1);
    const double r2 = radiusOf(e2);
    long covered = 0;
    for (int row = 0; row < pixels; ++row) {
        // Samples pixel centres at (row + 0.5) / pixels; with 600 pixels a side each pixel is
        // 1/360000 of the cell, about 0.0003 percentage points.
        const double y = (row + 0.5) / pixels;
        for (int column = 0; column < pixels; ++column) {
            const double x = (column + 0.5) / pixels;
            bool inside = false;
            // The search stops at the first covering dot, so a pixel is counted once even where
            // dots of both plates overlap it.
            for (int k = -1; k <= 2 && !inside; ++k) {
                for (int l = -1; l <= 2 && !inside; ++l) {
                    inside = std::hypot(x - k, y - l) < r1 || std::hypot(x - k - dx, y - l - dy) < r2;
                }
            }
            covered += inside ? 1 : 0;
        }
    }
    return 100.0 * double(covered) / (double(pixels) * pixels);
}

// Every offset of an n x n grid evaluated on its own, sorted: the plain
// empirical distribution, with no symmetry and no weighting.
std::vector<double> bruteForceDistribution(double e1, double e2, int n)
{
    // Offsets i/n and j/n run over [0, 1) in both directions; n = 1000 means a million model
    // evaluations, each with equal weight.
    std::vector<double> values;
    values.reserve(std::size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            values.push_back(model::coverageAtOffset(e1, e2, double(i) / n, double(j) / n));
    std::sort(values.begin(), values.end());
    return values;
}

// Needs at least two values, because k is clamped to size - 2 so that k + 1 stays in range.
double sortedQuantile(const std::vector<double>& sorted, double fraction)
{
    // Each sorted value stands at the centre of its 1/size share; for a million values and
    // fraction 0.05 the position is 49999.5, so k = 49999 and share = 0.5, halfway between
    // sorted[49999] and sorted[50000].
    const double position = fraction * double(sorted.size()) - 0.5;
    const std::size_t k = std::size_t(std::clamp(position, 0.0, double(sorted.size() - 2)));
    // Clamping share makes fractions below the first centre or above the last give the end values
    // instead of extrapolating.
    const double share = std::clamp(position - double(k), 0.0, 1.0);
    return sorted[k] + share * (sorted[k + 1] - sorted[k]);
}

// Defaults of ruling 150, sigma 20 and a 512-point grid are the ones most tests use; only the
// effective tints and average of the main calculation reach the analysis.
model::RegistrationAnalysis analysed(double e1, double e2, double ruling = 150, double sigma = 20,
                                     int grid = 512)
{
    const model::CoverageResult main = model::CalculateCoverage({{e1, 0}, {e2, 0}});
    return model::analyseRegistration(main.effective[0], main.effective[1], main.average, ruling, sigma,
                                      grid);
}

} // namespace

class TestRegistration : public QObject {
    Q_OBJECT

private slots:
    void lensClosedForms_data();
    void lensClosedForms();
    void lensNearTangency_data();
    void lensNearTangency();
    void lensAgreesWithTextbookFormAwayFromTangency();
    void coverageAtOffset_data();
    void coverageAtOffset();
    void coverageIsPeriodicAndSymmetric();
    void coverageMatchesPixelRaster_data();
    void coverageMatchesPixelRaster();
    void analysisAgainstMainWindow_data();
    void analysisAgainstMainWindow();
    void midpointRank_data();
    void midpointRank();
    void percentilesMatchBruteForce_data();
    void percentilesMatchBruteForce();
    void gaussianLimits_data();
    void gaussianLimits();
    void gaussianMatchesDirectQuadrature_data();
    void gaussianMatchesDirectQuadrature();
    void gaussianContinuousAcrossItsTwoGrids();
    void mapLayoutAndProfiles();
    void mapAndProfilesOnRequest_data();
    void mapAndProfilesOnRequest();
    void oddGridRoundsUp();
    void rejectsRulingOrSigmaThatIsNotPositive_data();
    void rejectsRulingOrSigmaThatIsNotPositive();
};

// Rows with closed-form answers: apart or touching from outside gives 0, a dot lying inside the
// other (d at most |r1 - r2|) gives the whole smaller dot, pi r^2, and a zero radius gives 0.
void TestRegistration::lensClosedForms_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("expected");
    QTest::newRow("apart") << 0.2 << 0.3 << 0.6 << 0.0;
    QTest::newRow("touching outside") << 0.25 << 0.5 << 0.75 << 0.0;
    QTest::newRow("concentric equal") << 0.3 << 0.3 << 0.0 << Pi * 0.09;
    QTest::newRow("small inside") << 0.1 << 0.4 << 0.2 << Pi * 0.01;
    QTest::newRow("small inside, order swapped") << 0.4 << 0.1 << 0.2 << Pi * 0.01;
    QTest::newRow("touching inside") << 0.1 << 0.4 << 0.3 << Pi * 0.01;
    QTest::newRow("no dot") << 0.0 << 0.4 << 0.1 << 0.0;
    // Two unit circles one radius apart: 2*pi/3 - sqrt(3)/2.
    QTest::newRow("equal, a radius apart") << 1.0 << 1.0 << 1.0 << 2 * Pi / 3 - std::sqrt(3.0) / 2;
    // Two unit circles sqrt(2) apart meet at right angles: pi/2 - 1.
    QTest::newRow("equal, at right angles") << 1.0 << 1.0 << std::sqrt(2.0) << Pi / 2 - 1;
}

void TestRegistration::lensClosedForms()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, d);
    QFETCH(double, expected);
    // An absolute tolerance of 1e-14; the failure message prints the area to 17 digits so the size
    // of a miss is visible.
    QVERIFY2(std::abs(model::lensArea(r1, r2, d) - expected) < 1e-14,
             qPrintable(QString::number(model::lensArea(r1, r2, d), 'g', 17)));
}

// Radii come from effective tints, so the tangencies tested are those real plates reach; for equal
// radii the inner tangency is at distance 0.
void TestRegistration::lensNearTangency_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<bool>("outer"); // the tangency at r1 + r2, else at |r1 - r2|
    QTest::newRow("default plates, outside") << radiusOf(50) << radiusOf(70) << true;
    QTest::newRow("default plates, inside") << radiusOf(50) << radiusOf(70) << false;
    QTest::newRow("equal plates, outside") << radiusOf(39.27) << radiusOf(39.27) << true;
    QTest::newRow("tiny and large, inside") << 1e-9 << radiusOf(78.5) << false;
    QTest::newRow("nearly equal, inside") << 0.3 << 0.3 + 1e-13 << false;
    // Down to the smallest distance, far below a unit in the last place of the radii.
    QTest::newRow("equal, inside") << radiusOf(78.5) << radiusOf(78.5) << false;
}

void TestRegistration::lensNearTangency()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(bool, outer);
    // The outer tangency is at r1 + r2, the inner at |r1 - r2|.
    const double tangent = outer ? r1 + r2 : std::abs(r1 - r2);
    // The lens can never exceed the smaller dot, so its area bounds every result.
    const double full = Pi * std::min(r1, r2) * std::min(r1, r2);
    double previous = std::numeric_limits<double>::infinity();
    // Through the tangency in steps from 1e-6 down to a few units in the last
    // place: finite, within 0..full, and never growing with the distance.
    std::vector<double> distances;
    // Steps of 1e-6, 1e-7 and so on down to about 1e-16 on both sides; the smallest fall below a
    // unit in the last place of radii near 0.4, so they round to the tangent or its neighbours,
    // and such repeats still pass the never-growing check.
    for (double step = 1e-6; step > 1e-17; step /= 10) {
        distances.push_back(tangent - step);
        distances.push_back(tangent + step);
    }
    distances.push_back(tangent);
    // One unit in the last place on each side of the tangent; toward 1.0 is upward because every
    // tangent here is below 1.
    distances.push_back(std::nextafter(tangent, 0.0));
    distances.push_back(std::nextafter(tangent, 1.0));
    std::sort(distances.begin(), distances.end());
    for (double d : distances) {
        // For equal radii the inner tangency is at 0, and distances below it are skipped because a
        // distance cannot be negative.
        if (d < 0)
            continue;
        const double area = model::lensArea(r1, r2, d);
        QVERIFY2(std::isfinite(area), qPrintable(QString::number(d, 'g', 17)));
        QVERIFY2(area >= 0 && area <= full, qPrintable(QString::number(area, 'g', 17)));
        // previous starts at infinity; the 1e-12 relative slack allows rounding noise, and the
        // 1e-300 lets a zero area follow a zero area.
        QVERIFY2(area <= previous * (1 + 1e-12) + 1e-300, qPrintable(QString::number(d, 'g', 17)));
        previous = area;
    }
    // Near the outer tangency the lens is a sliver; near the inner one, all of the small dot.
    QVERIFY(model::lensArea(r1, r2, tangent + 1e-9) <= (outer ? 0.0 : full));
    // A millionth inside the outer tangency the lens is still a sliver under 1e-8, while a
    // millionth past the inner tangency nearly all of the smaller dot is still covered.
    if (outer)
        QVERIFY(model::lensArea(r1, r2, tangent - 1e-6) < 1e-8);
    else
        QVERIFY(model::lensArea(r1, r2, tangent + 1e-6) > full - 1e-6);
}

void TestRegistration::lensAgreesWithTextbookFormAwayFromTangency()
{
    const double r1 = radiusOf(50);
    const double r2 = radiusOf(70);
    for (int k = 1; k < 100; ++k) {
        // d runs strictly between r2 - r1 and r2 + r1 (k from 1 to 99), so both tangencies are
        // avoided; for tints 50 and 70 that is from about 0.081 to 0.863.
        const double d = (r2 - r1) + (2 * r1) * k / 100.0;
        QVERIFY2(std::abs(model::lensArea(r1, r2, d) - textbookLens(r1, r2, d)) < 1e-15,
                 qPrintable(QString::number(d, 'g', 17)));
    }
}

// Effective tints in percent; 78.5 puts each dot just under half a cell across in radius, so
// neighbouring dots of one plate almost touch.
void TestRegistration::coverageAtOffset_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::newRow("defaults") << 50.0 << 70.0;
    QTest::newRow("no dot gain") << 40.0 << 60.0;
    QTest::newRow("equal plates") << 50.0 << 50.0;
    QTest::newRow("small dots apart") << 10.0 << 10.0;
    QTest::newRow("dots apart") << 25.0 << 35.0;
    QTest::newRow("both at the limit") << 78.5 << 78.5;
    QTest::newRow("plate 1 without dots") << 0.0 << 70.0;
    QTest::newRow("plate 2 without dots") << 70.0 << 0.0;
}

void TestRegistration::coverageAtOffset()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    const model::CoverageResult main = model::CalculateCoverage({{e1, 0}, {e2, 0}});
    // At offset (0, 0) the dots are concentric, so the smaller lies inside the larger and coverage
    // is the larger tint.
    QCOMPARE(printed(model::coverageAtOffset(e1, e2, 0, 0)), printed(std::max(e1, e2)));
    // A hair off dot-on-dot, far below a unit in the last place of the radii.
    QCOMPARE(printed(model::coverageAtOffset(e1, e2, 1e-20, 1e-20)), printed(std::max(e1, e2)));
    // At (0.5, 0.5) plate-2 dots sit midway between plate-1 dots, which must give the main
    // window's maximum, both printed and within 1e-9.
    QCOMPARE(printed(model::coverageAtOffset(e1, e2, 0.5, 0.5)), printed(main.maximum));
    QVERIFY(std::abs(model::coverageAtOffset(e1, e2, 0.5, 0.5) - main.maximum) < 1e-9);
    // Compared exactly: for 50 and 70 the mean is 50 + 70 - 35 = 85.
    QCOMPARE(model::exactMeanCoverage(e1, e2), e1 + e2 - e1 * e2 / 100);
}

void TestRegistration::coverageIsPeriodicAndSymmetric()
{
    for (double dx : {0.03, 0.21, 0.37, 0.5}) {
        for (double dy : {0.0, 0.11, 0.44}) {
            const double c = model::coverageAtOffset(50, 70, dx, dy);
            // Shifting by whole cells must give the identical value, not merely a close one; the
            // mirror, the x-y swap and the plate swap are allowed 1e-12.
            QCOMPARE(model::coverageAtOffset(50, 70, dx + 3, dy - 2), c);
            QVERIFY(std::abs(model::coverageAtOffset(50, 70, -dx, dy) - c) < 1e-12);
            QVERIFY(std::abs(model::coverageAtOffset(50, 70, dy, dx) - c) < 1e-12);
            QVERIFY(std::abs(model::coverageAtOffset(70, 50, dx, dy) - c) < 1e-12);
        }
    }
}

void TestRegistration::coverageMatchesPixelRaster_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::newRow("defaults, off axis") << 50.0 << 70.0 << 0.17 << 0.06;
    QTest::newRow("defaults, near centre") << 50.0 << 70.0 << 0.46 << 0.41;
    QTest::newRow("equal, a third along") << 60.0 << 60.0 << 0.33 << 0.0;
    // An offset beyond the cell checks that the model wraps it the way the raster's shifted
    // lattice does.
    QTest::newRow("at the limit, beyond the cell") << 78.5 << 78.5 << 1.29 << -0.38;
}

void TestRegistration::coverageMatchesPixelRaster()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    QFETCH(double, dx);
    QFETCH(double, dy);
    const double raster = rasterCoverage(e1, e2, dx, dy, 600);
    const double model = model::coverageAtOffset(e1, e2, dx, dy);
    // 600 pixels a side keeps raster error well under the 0.05 percentage-point tolerance.
    QVERIFY2(std::abs(raster - model) < 0.05, qPrintable(QStringLiteral("%1 vs %2").arg(raster).arg(model)));
}

// Reuses the coverageAtOffset rows, so both tests see the same tints.
void TestRegistration::analysisAgainstMainWindow_data() { coverageAtOffset_data(); }

void TestRegistration::analysisAgainstMainWindow()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    const model::CoverageResult main = model::CalculateCoverage({{e1, 0}, {e2, 0}});
    const model::RegistrationAnalysis a = analysed(e1, e2);
    QCOMPARE(printed(a.mapMinimum), printed(main.minimum));
    QCOMPARE(printed(a.mapMaximum), printed(main.maximum));
    // The first map entry is offset (0, 0), dot on dot, and the centre entry is offset (0.5, 0.5).
    QCOMPARE(a.map.front(), a.mapMinimum);
    QCOMPARE(a.map[std::size_t(a.gridSize / 2) * a.gridSize + a.gridSize / 2], a.mapMaximum);
    QCOMPARE(printed(a.exactMean), printed(e1 + e2 - e1 * e2 / 100));

    // The map's own mean is the exact one up to the grid.
    double sum = 0;
    for (double c : a.map)
        sum += c;
    // The plain average of all map points must approach the exact mean within 0.01; a finer grid
    // tightens this.
    QVERIFY(std::abs(sum / double(a.map.size()) - a.exactMean) < 0.01);

    const std::vector<double> ordered{a.mapMinimum, a.p5, a.p25, a.median, a.p75, a.p95, a.mapMaximum};
    QVERIFY(std::is_sorted(ordered.begin(), ordered.end()));
    QVERIFY(a.gaussianP5 <= a.gaussianMean && a.gaussianMean <= a.gaussianP95);
    // The Gaussian figures are weightings of the same map, so they cannot leave its range.
    QVERIFY(a.gaussianP5 >= a.mapMinimum && a.gaussianP95 <= a.mapMaximum);

    // The cumulative curve runs from the minimum at fraction 0 to the maximum at 1, with coverage
    // never falling and fraction always rising.
    QCOMPARE(a.cumulative.front().coverage, a.mapMinimum);
    QCOMPARE(a.cumulative.front().fraction, 0.0);
    QCOMPARE(a.cumulative.back().coverage, a.mapMaximum);
    QCOMPARE(a.cumulative.back().fraction, 1.0);
    for (std::size_t k = 1; k < a.cumulative.size(); ++k) {
        QVERIFY(a.cumulative[k].coverage >= a.cumulative[k - 1].coverage);
        QVERIFY(a.cumulative[k].fraction > a.cumulative[k - 1].fraction);
    }
}

void TestRegistration::midpointRank_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::addColumn<int>("rank");
    QTest::newRow("defaults") << 50.0 << 70.0 << 45;
    QTest::newRow("two 70 % plates") << 70.0 << 70.0 << 13;
    // One plate alone: every registration gives the same coverage.
    QTest::newRow("plate 1 without dots") << 0.0 << 70.0 << 50;
}

void TestRegistration::midpointRank()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    QFETCH(int, rank);
    // The expected ranks are fixed integers checked as they are; with one plate alone the value is
    // 50.
    QCOMPARE(analysed(e1, e2).midpointRank, rank);
}

void TestRegistration::percentilesMatchBruteForce_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::newRow("defaults") << 50.0 << 70.0;
    QTest::newRow("equal plates") << 50.0 << 50.0;
    QTest::newRow("small and large") << 5.0 << 78.5;
}

void TestRegistration::percentilesMatchBruteForce()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    const model::RegistrationAnalysis a = analysed(e1, e2);
    // The brute-force grid of 1000 a side is independent of the analysis's 512 grid and of any
    // symmetry it uses; a 0.05-point tolerance allows for both grids.
    const std::vector<double> sorted = bruteForceDistribution(e1, e2, 1000);
    const std::vector<std::pair<double, double>> checks{
        {a.p5, 0.05}, {a.p25, 0.25}, {a.median, 0.5}, {a.p75, 0.75}, {a.p95, 0.95}};
    for (const auto& [figure, fraction] : checks) {
        const double expected = sortedQuantile(sorted, fraction);
        QVERIFY2(std::abs(figure - expected) < 0.05,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(fraction).arg(figure).arg(expected)));
    }
}

void TestRegistration::gaussianLimits_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::newRow("defaults") << 50.0 << 70.0;
    QTest::newRow("equal plates") << 60.0 << 60.0;
}

void TestRegistration::gaussianLimits()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    // A press in perfect register prints dot on dot ...
    const model::RegistrationAnalysis tight = analysed(e1, e2, 150, 1e-3);
    QVERIFY(std::abs(tight.gaussianMean - tight.mapMinimum) < 0.01);
    QVERIFY(std::abs(tight.gaussianP95 - tight.mapMinimum) < 0.01);
    // ... and one far out of register spreads evenly over the cell.
    const model::RegistrationAnalysis loose = analysed(e1, e2, 150, 1e5);
    QVERIFY(std::abs(loose.gaussianMean - loose.exactMean) < 0.01);
    QVERIFY(std::abs(loose.gaussianP5 - loose.p5) < 0.01);
    QVERIFY(std::abs(loose.gaussianP95 - loose.p95) < 0.01);
}

void TestRegistration::gaussianMatchesDirectQuadrature_data()
{
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::addColumn<double>("ruling");
    QTest::addColumn<double>("sigma");
    QTest::newRow("defaults") << 50.0 << 70.0 << 150.0 << 20.0;
    QTest::newRow("equal plates, fine screen") << 70.0 << 70.0 << 200.0 << 35.0;
    QTest::newRow("narrow error") << 60.0 << 60.0 << 150.0 << 5.0;
    QTest::newRow("wide error") << 40.0 << 60.0 << 100.0 << 120.0;
}

void TestRegistration::gaussianMatchesDirectQuadrature()
{
    QFETCH(double, e1);
    QFETCH(double, e2);
    QFETCH(double, ruling);
    QFETCH(double, sigma);
    const model::RegistrationAnalysis a = analysed(e1, e2, ruling, sigma);
    // The normal density summed over its images in a 21 x 21 block of cells,
    // on a plain grid over the whole cell centred on dot-on-dot.
    const double s = sigma / (25400 / ruling);
    const int n = 800;
    std::vector<double> axis(n);
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) / n - 0.5;
        // Summing images from k = -10 to 10 wraps the normal density onto one cell; the density is
        // separable, so one axis table serves both directions.
        for (int k = -10; k <= 10; ++k)
            axis[std::size_t(i)] += std::exp(-0.5 * (x + k) * (x + k) / (s * s));
    }
    std::vector<std::pair<double, double>> weighted; // coverage, weight
    double total = 0;
    double mean = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Offsets run from -0.5 to 0.5, centring the grid on dot on dot where the density
            // peaks.
            const double c = model::coverageAtOffset(e1, e2, (i + 0.5) / n - 0.5, (j + 0.5) / n - 0.5);
            const double w = axis[std::size_t(i)] * axis[std::size_t(j)];
            weighted.emplace_back(c, w);
            total += w;
            mean += w * c;
        }
    }
    mean /= total;
    std::sort(weighted.begin(), weighted.end());
    // Returns the first coverage whose weight up to its middle reaches the fraction of the total,
    // the weighted analogue of sortedQuantile's midpoint rule.
    auto quantile = [&](double fraction) {
        double below = 0;
        for (const auto& [c, w] : weighted) {
            if (below + w / 2 >= fraction * total)
                return c;
            below += w;
        }
        // Reached only if rounding leaves the last midpoint short of the target.
        return weighted.back().first;
    };
    QVERIFY2(std::abs(a.gaussianMean - mean) < 0.05,
             qPrintable(QStringLiteral("%1 vs %2").arg(a.gaussianMean).arg(mean)));
    QVERIFY2(std::abs(a.gaussianP5 - quantile(0.05)) < 0.05,
             qPrintable(QStringLiteral("%1 vs %2").arg(a.gaussianP5).arg(quantile(0.05))));
    QVERIFY2(std::abs(a.gaussianP95 - quantile(0.95)) < 0.05,
             qPrintable(QStringLiteral("%1 vs %2").arg(a.gaussianP95).arg(quantile(0.95))));
}

void TestRegistration::gaussianContinuousAcrossItsTwoGrids()
{
    // A register error of a twelfth of a cell is where the narrow error's own
    // grid hands over to the map's grid; both sides must agree.
    const double cell = 25400.0 / 150;
    // A twelfth of a cell is about 14.11 micrometres at 150; the factors 1 plus or minus 1e-9
    // straddle the handover by far less than any figure could move.
    const model::RegistrationAnalysis below = analysed(50, 70, 150, cell / 12 * (1 - 1e-9));
    const model::RegistrationAnalysis above = analysed(50, 70, 150, cell / 12 * (1 + 1e-9));
    QVERIFY(std::abs(below.gaussianMean - above.gaussianMean) < 0.02);
    QVERIFY(std::abs(below.gaussianP5 - above.gaussianP5) < 0.05);
    QVERIFY(std::abs(below.gaussianP95 - above.gaussianP95) < 0.05);
}

void TestRegistration::mapLayoutAndProfiles()
{
    const model::RegistrationAnalysis a = analysed(50, 70);
    // Row-major layout: row j, column i sits at index j * 512 + i.
    QCOMPARE(a.gridSize, 512);
    QCOMPARE(a.map.size(), std::size_t(512 * 512));
    QCOMPARE(printed(a.cellMicrometres), QStringLiteral("169.33"));
    // Row j, column i is the offset (i, j) / 512 cells.
    QCOMPARE(a.map[std::size_t(7 * 512 + 100)], model::coverageAtOffset(50, 70, 100.0 / 512, 7.0 / 512));
    // Swapping row and column mirrors the offset about the diagonal, which must give the same
    // coverage.
    QVERIFY(std::abs(a.map[std::size_t(100 * 512 + 7)] - a.map[std::size_t(7 * 512 + 100)]) < 1e-12);
    QVERIFY(std::abs(a.map[std::size_t(400 * 512 + 300)]
                     - model::coverageAtOffset(50, 70, 300.0 / 512, 400.0 / 512))
            < 1e-12);

    QCOMPARE(a.axisProfile.front().micrometres, 0.0);
    QCOMPARE(a.axisProfile.front().coverage, a.mapMinimum);
    // The axis profile runs from dot on dot out to half a cell along one axis.
    QVERIFY(std::abs(a.axisProfile.back().micrometres - a.cellMicrometres / 2) < 1e-9);
    QVERIFY(std::abs(a.axisProfile.back().coverage - model::coverageAtOffset(50, 70, 0.5, 0)) < 1e-12);
    // The diagonal profile ends at half the cell's diagonal, cell/sqrt(2), which is offset (0.5,
    // 0.5) and so the map maximum.
    QVERIFY(std::abs(a.diagonalProfile.back().micrometres - a.cellMicrometres / std::sqrt(2.0)) < 1e-9);
    QCOMPARE(printed(a.diagonalProfile.back().coverage), printed(a.mapMaximum));
}

void TestRegistration::mapAndProfilesOnRequest_data()
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<bool>("map");
    QTest::addColumn<bool>("profiles");
    // Both shapes get the same three rows; row names take the shape's own name.
    for (const model::DotShape shape : {model::DotShape::SimpleDot, model::DotShape::Square}) {
        const QByteArray name = model::dotShapeName(shape).toUtf8();
        QTest::newRow(name + ", map alone") << shape << true << false;
        QTest::newRow(name + ", profiles alone") << shape << false << true;
        QTest::newRow(name + ", neither") << shape << false << false;
    }
}

// What the analysis hands over besides its figures is the caller's to ask
// for, each part on its own; the figures and what is handed over stay those
// of the whole analysis.
void TestRegistration::mapAndProfilesOnRequest()
{
    QFETCH(model::DotShape, shape);
    QFETCH(bool, map);
    QFETCH(bool, profiles);
    model::RegistrationRequest request;
    request.shape = shape;
    request.tint1 = 45;
    request.tint2 = 60;
    request.gridSize = 64;
    // The first run keeps the request's own settings for map and profiles and serves as the whole
    // analysis to compare against.
    const model::RegistrationAnalysis whole = model::analyseRegistration(request);
    request.map = map;
    request.profiles = profiles;
    const model::RegistrationAnalysis part = model::analyseRegistration(request);

    // A part not asked for comes back empty; one asked for must equal the whole run's.
    QCOMPARE(part.map, map ? whole.map : std::vector<double>());
    QCOMPARE(part.axisProfile.size(), profiles ? whole.axisProfile.size() : 0);
    QCOMPARE(part.diagonalProfile.size(), profiles ? whole.diagonalProfile.size() : 0);
    if (profiles) {
        QCOMPARE(part.axisProfile.back().coverage, whole.axisProfile.back().coverage);
        QCOMPARE(part.diagonalProfile.back().coverage, whole.diagonalProfile.back().coverage);
    }
    // Pointers to members let one loop compare each listed figure between the two runs.
    for (const auto figure : {&model::RegistrationAnalysis::mapMinimum,
                              &model::RegistrationAnalysis::mapMaximum, &model::RegistrationAnalysis::median,
                              &model::RegistrationAnalysis::p95, &model::RegistrationAnalysis::gaussianMean})
        QCOMPARE(part.*figure, whole.*figure);
}

void TestRegistration::oddGridRoundsUp()
{
    // An odd grid of 9 is rounded up to 10, which keeps offset 0.5 on the grid at index 5.
    const model::RegistrationAnalysis a = analysed(50, 70, 150, 20, 9);
    QCOMPARE(a.gridSize, 10);
    QCOMPARE(a.map.size(), std::size_t(100));
    QCOMPARE(a.map[5 * 10 + 5], a.mapMaximum);
    // Every point, those mirrored about the centre too, is the coverage at its offset.
    for (int row = 0; row < 10; ++row) {
        // Every point is compared, not only a sample, so a mirrored half filled from the wrong
        // offset would fail here.
        for (int column = 0; column < 10; ++column)
            QVERIFY(std::abs(a.map[std::size_t(row * 10 + column)]
                             - model::coverageAtOffset(50, 70, column / 10.0, row / 10.0))
                    < 1e-12);
    }
}

void TestRegistration::rejectsRulingOrSigmaThatIsNotPositive_data()
{
    QTest::addColumn<double>("ruling");
    QTest::addColumn<double>("sigma");
    // Zero, negative and NaN rulings and negative or infinite sigmas must all throw AppError
    // rather than return figures.
    QTest::newRow("zero ruling") << 0.0 << 20.0;
    QTest::newRow("negative ruling") << -150.0 << 20.0;
    QTest::newRow("ruling not a number") << std::nan("") << 20.0;
    QTest::newRow("negative sigma") << 150.0 << -1.0;
    QTest::newRow("infinite sigma") << 150.0 << std::numeric_limits<double>::infinity();
}

void TestRegistration::rejectsRulingOrSigmaThatIsNotPositive()
{
    QFETCH(double, ruling);
    QFETCH(double, sigma);
    QVERIFY_THROWS_EXCEPTION(platform::AppError, model::analyseRegistration(50, 70, 83.71, ruling, sigma));
}

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
