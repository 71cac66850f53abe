#include "model/DotShape.h"
#include "model/RasterRegistration.h"
#include "model/Registration.h"
#include "model/detail/DotRaster.h"
#include "model/detail/FftwLibrary.h"
#include "numbers/AppError.h"
#include "support/ReferenceRegistration.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

Q_DECLARE_METATYPE(model::DotShape)

namespace {

// Two paths of the model agree to this many points of coverage.
constexpr double Tolerance = 0.05;
// The figures agree with the reference to as many.
constexpr int ReferenceGrid = 2048;
constexpr double ReferenceTolerance = Tolerance;

model::RegistrationAnalysis analysed(model::DotShape shape, double tint1, double tint2, double sigma = 20)
{
    return model::analyseRegistration({shape, tint1, tint2, std::nullopt, 150, sigma, 512});
}

QString describe(double a, double b)
{
    return QStringLiteral("%1 vs %2").arg(a, 0, 'f', 4).arg(b, 0, 'f', 4);
}

// Whether `figure` is, within the tolerance, a quantile of `distribution` at
// `fraction`: where a whole area of offsets takes one coverage the quantile
// may be any value at that step.
bool isQuantile(const reference::Distribution& distribution, double fraction, double figure)
{
    return distribution.shareBelow(figure - ReferenceTolerance) <= fraction
           && distribution.shareAtOrBelow(figure + ReferenceTolerance) >= fraction;
}

void addShapeRows(const std::vector<std::pair<double, double>>& tints)
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<double>("tint1");
    QTest::addColumn<double>("tint2");
    for (const model::DotShape shape : model::dotShapes()) {
        for (const auto& [tint1, tint2] : tints) {
            QTest::addRow("%s %g %g", qPrintable(model::dotShapeName(shape)), tint1, tint2)
                << shape << tint1 << tint2;
        }
    }
}

} // namespace

class TestDotShapes : public QObject {
    Q_OBJECT

private slots:
    void namesLeadToShapes();
    void spotFunctionsAsWritten_data();
    void spotFunctionsAsWritten();
    void joinsWherePromised_data();
    void joinsWherePromised();
    void rasterHoldsTheTintAndNests_data();
    void rasterHoldsTheTintAndNests();
    void figuresMatchReference_data();
    void figuresMatchReference();
    void dotOnDotCoversTheLargerTint_data();
    void dotOnDotCoversTheLargerTint();
    void rasterPathAgreesWithClosedForm_data();
    void rasterPathAgreesWithClosedForm();
    void roundDotsTakeTheClosedFormUpTo785();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void missingFftwIsAClearError();
};

void TestDotShapes::namesLeadToShapes()
{
    // Scripts use the command-line names: they stay as they are.
    const QStringList names{"simple-dot", "round", "ellipse", "square", "diamond", "line"};
    QCOMPARE(model::dotShapeNames(), names);
    QStringList titles;
    for (const model::DotShape shape : model::dotShapes()) {
        QCOMPARE(model::dotShapeFromName(model::dotShapeName(shape)), std::optional<model::DotShape>(shape));
        titles << model::dotShapeTitle(shape);
        // Everything that shows a shape to people names both, so a result can be asked for again.
        QCOMPARE(model::dotShapeCaption(shape),
                 model::dotShapeTitle(shape) + " (" + model::dotShapeName(shape) + ")");
        QVERIFY(!model::dotShapeDescription(shape).isEmpty());
    }
    QCOMPARE(titles,
             QStringList({"Simple dot", "Round-square", "Elliptical chain", "Square", "Diamond", "Line"}));
    QCOMPARE(model::dotShapeCaption(model::DotShape::SimpleDot), QStringLiteral("Simple dot (simple-dot)"));

    // Read in any case, blanks around ignored; a title or another spelling is no name.
    const std::pair<const char*, std::optional<model::DotShape>> read[] = {
        {"Square", model::DotShape::Square},
        {" round ", model::DotShape::Round},
        {"SIMPLE-DOT", model::DotShape::SimpleDot},
        {"\tLine\n", model::DotShape::Line},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"chain", std::nullopt},
        {"simple_dot", std::nullopt},
        {"simple dot", std::nullopt},
        {"Round-square", std::nullopt},
        {"rou nd", std::nullopt},
    };
    for (const auto& [text, shape] : read)
        QVERIFY2(model::dotShapeFromName(QString::fromLatin1(text)) == shape, text);
}

void TestDotShapes::spotFunctionsAsWritten_data()
{
    QTest::addColumn<model::DotShape>("shape");
    for (const model::DotShape shape : model::dotShapes())
        QTest::newRow(qPrintable(model::dotShapeName(shape))) << shape;
}

void TestDotShapes::spotFunctionsAsWritten()
{
    QFETCH(model::DotShape, shape);
    const QString name = model::dotShapeName(shape);
    // Against the formulas written out again, at random points of the cell
    // and on the lines where a formula changes its piece.
    std::mt19937 random(15);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    for (int k = 0; k < 20000; ++k) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        QCOMPARE(model::spotValue(shape, x, y), reference::spot(name, x, y));
    }
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {0.5, 0.5}, {0.375, 0.375}, {0.615, 0.615}, {1, 0}, {0, -1}, {-1, 1}, {0.6, 0.15}, {0.2, 0.6}}) {
        QCOMPARE(model::spotValue(shape, x, y), reference::spot(name, x, y));
    }
    // The dots nest: along any ray from the centre the value never grows.
    for (int k = 0; k < 200; ++k) {
        const double angle = k * 0.0311;
        double previous = std::numeric_limits<double>::infinity();
        for (int step = 0; step <= 400; ++step) {
            const double r = step / 400.0;
            const double value = model::spotValue(shape, r * std::cos(angle), r * std::sin(angle));
            QVERIFY2(value <= previous, qPrintable(QStringLiteral("angle %1, radius %2").arg(angle).arg(r)));
            previous = value;
        }
    }
}

// Where a shape's dots join their neighbours, as its description (and with it
// the window's help, --help and the manual page) promises.  A dot of tint t
// holds the share t of the cell with the highest spot values, so it reaches
// the point p of the cell's edge, where it meets the neighbour's dot, once t
// exceeds the share of the cell whose value lies above s(p).
void TestDotShapes::joinsWherePromised_data()
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<double>("x"); // the meeting point: (1, 0) the neighbour across, (0, 1) the one below
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("tint");      // where they join, percent
    QTest::addColumn<QString>("promised"); // as the description writes it
    using model::DotShape;
    QTest::newRow("simple-dot, all four") << DotShape::SimpleDot << 1.0 << 0.0 << 78.54 << "78.5 %";
    QTest::newRow("round, checkerboard") << DotShape::Round << 1.0 << 0.0 << 50.0 << "50 %";
    QTest::newRow("ellipse, across") << DotShape::Ellipse << 1.0 << 0.0 << 37.5 << "37.5 %";
    QTest::newRow("ellipse, down") << DotShape::Ellipse << 0.0 << 1.0 << 62.5 << "62.5 %";
    QTest::newRow("diamond, across") << DotShape::Diamond << 1.0 << 0.0 << 42.5 << "42.5 %";
    QTest::newRow("diamond, down") << DotShape::Diamond << 0.0 << 1.0 << 57.5 << "57.5 %";
    QTest::newRow("square, across") << DotShape::Square << 1.0 << 0.0 << 100.0 << "until 100 %";
    QTest::newRow("square, down") << DotShape::Square << 0.0 << 1.0 << 100.0 << "until 100 %";
    QTest::newRow("line, along") << DotShape::Line << 1.0 << 0.0 << 0.0 << "at every tint";
    QTest::newRow("line, across") << DotShape::Line << 0.0 << 1.0 << 100.0 << "only at 100 %";
}

void TestDotShapes::joinsWherePromised()
{
    QFETCH(model::DotShape, shape);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, tint);
    QFETCH(QString, promised);
    QVERIFY2(model::dotShapeDescription(shape).contains(promised),
             qPrintable(model::dotShapeDescription(shape)));
    const double atEdge = model::spotValue(shape, x, y);
    // Cell points each way; an odd count keeps them off the diagonals x + y = 1,
    // where some shapes change formula.
    constexpr int n = 1001;
    long above = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double px = -1 + (i + 0.5) * 2 / n;
            const double py = -1 + (j + 0.5) * 2 / n;
            above += model::spotValue(shape, px, py) > atEdge;
        }
    }
    const double joinsAt = 100.0 * double(above) / (double(n) * n);
    QVERIFY2(std::abs(joinsAt - tint) <= 0.1, qPrintable(describe(joinsAt, tint)));
}

void TestDotShapes::rasterHoldsTheTintAndNests_data()
{
    addShapeRows({{0.001, 0.4}, {12.5, 50}, {50, 78.5}, {78.5, 85}, {99, 99.999}});
}

void TestDotShapes::rasterHoldsTheTintAndNests()
{
    QFETCH(model::DotShape, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    for (const int n : {8, 512}) {
        const model::DotRaster smaller(shape, tint1, n);
        const model::DotRaster larger(shape, tint2, n);
        double total1 = 0;
        double total2 = 0;
        // (Checked in plain code and reported at the first bad pixel: a test
        // macro per pixel costs more than the rasters.)
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const double a = smaller.share(column, row);
                const double b = larger.share(column, row);
                // Mirror images about the cell's centre.
                const bool good = a >= 0 && b <= 1 && a <= b && smaller.share(n - 1 - column, row) == a
                                  && smaller.share(column, n - 1 - row) == a;
                if (!good)
                    QFAIL(
                        qPrintable(QStringLiteral("n %1, pixel %2, %3: shares %4 and %5, mirrored %6 and %7")
                                       .arg(n)
                                       .arg(column)
                                       .arg(row)
                                       .arg(a)
                                       .arg(b)
                                       .arg(smaller.share(n - 1 - column, row))
                                       .arg(smaller.share(column, n - 1 - row))));
                total1 += a;
                total2 += b;
            }
        }
        QVERIFY2(std::abs(100 * total1 / (n * n) - tint1) < 1e-9,
                 qPrintable(describe(100 * total1 / (n * n), tint1)));
        QVERIFY2(std::abs(100 * total2 / (n * n) - tint2) < 1e-9,
                 qPrintable(describe(100 * total2 / (n * n), tint2)));
    }
    // Nothing for 0 %, everything for 100 %.
    const model::DotRaster empty(shape, 0, 16);
    const model::DotRaster full(shape, 100, 16);
    QVERIFY(std::all_of(empty.shares().begin(), empty.shares().end(), [](double s) { return s == 0; }));
    QVERIFY(std::all_of(full.shares().begin(), full.shares().end(), [](double s) { return s == 1; }));
}

void TestDotShapes::figuresMatchReference_data()
{
    // Without dots, a full plate, equal tints (edges on edges at dot-on-dot),
    // round dots where they touch, tints above it, tints adding up to 100 %
    // (the one plate's dots fill the other's white), dark tints.
    addShapeRows({{0, 40}, {100, 60}, {50, 50}, {78.5, 78.5}, {85, 70}, {30, 70}, {90, 95}});
}

void TestDotShapes::figuresMatchReference()
{
    QFETCH(model::DotShape, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    const model::RegistrationAnalysis a = analysed(shape, tint1, tint2);
    const QString name = model::dotShapeName(shape);
    const int n = ReferenceGrid;
    const reference::Plate first(name, tint1, n);
    const reference::Plate second(name, tint2, n);
    const auto shared = std::make_shared<const std::vector<double>>(reference::coverageMap(first, second));
    const std::vector<double>& map = *shared;
    const double errorCells = 20 * 150 / 25400.0;
    const reference::Figures figures = reference::figuresOf(shared, n, errorCells);

    // The reference's transform against its own pixel counting, and the
    // model's map at the same offsets.
    const int step = n / a.gridSize;
    for (const auto& [i, j] :
         std::vector<std::pair<int, int>>{{0, 0}, {n / 2, n / 2}, {n / 8, n / 4}, {n / 2, 12}}) {
        const double counted = reference::countedCoverage(first, second, i, j);
        QVERIFY2(std::abs(map[std::size_t(j) * n + std::size_t(i)] - counted) < 1e-9,
                 qPrintable(describe(map[std::size_t(j) * n + std::size_t(i)], counted)));
        const double model = a.map[std::size_t(j / step) * std::size_t(a.gridSize) + std::size_t(i / step)];
        QVERIFY2(std::abs(model - counted) < ReferenceTolerance,
                 qPrintable(QStringLiteral("offset %1, %2: %3").arg(i).arg(j).arg(describe(model, counted))));
    }

    QVERIFY2(std::abs(a.mapMinimum - figures.minimum) < ReferenceTolerance,
             qPrintable(describe(a.mapMinimum, figures.minimum)));
    QVERIFY2(std::abs(a.mapMaximum - figures.maximum) < ReferenceTolerance,
             qPrintable(describe(a.mapMaximum, figures.maximum)));
    QVERIFY2(std::abs(a.exactMean - figures.mean) < ReferenceTolerance,
             qPrintable(describe(a.exactMean, figures.mean)));
    const std::vector<std::pair<double, double>> percentiles{
        {a.p5, 0.05}, {a.p25, 0.25}, {a.median, 0.5}, {a.p75, 0.75}, {a.p95, 0.95}};
    // (The reference's quantile orders all its offsets: only for a message.)
    for (const auto& [figure, fraction] : percentiles) {
        if (!isQuantile(figures.uniform, fraction, figure))
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(fraction).arg(
                describe(figure, figures.uniform.quantile(fraction)))));
    }
    // The rank is the share of offsets below the rank's coverage, in whole percent.
    const double below = figures.uniform.shareBelow(a.rankCoverage - ReferenceTolerance);
    const double through = figures.uniform.shareAtOrBelow(a.rankCoverage + ReferenceTolerance);
    QVERIFY2(a.midpointRank >= std::floor(100 * below) && a.midpointRank <= std::ceil(100 * through),
             qPrintable(QStringLiteral("rank %1 for %2..%3").arg(a.midpointRank).arg(below).arg(through)));
    QCOMPARE(a.rankCoverage, (a.mapMinimum + a.mapMaximum) / 2);

    QVERIFY2(std::abs(a.gaussianMean - figures.gaussianMean) < ReferenceTolerance,
             qPrintable(describe(a.gaussianMean, figures.gaussianMean)));
    for (const auto& [figure, fraction] : {std::pair{a.gaussianP5, 0.05}, std::pair{a.gaussianP95, 0.95}}) {
        if (!isQuantile(figures.gaussian, fraction, figure))
            QFAIL(qPrintable(QStringLiteral("Gaussian %1: %2")
                                 .arg(fraction)
                                 .arg(describe(figure, figures.gaussian.quantile(fraction)))));
    }

    // The profiles at offsets that are points of both maps.
    for (int k = 0; k <= 200; k += 25) {
        const int along = int(std::lround(k / 200.0 * n / 2));
        const double axis = map[std::size_t(along)];
        const double diagonal = map[std::size_t(along) * n + std::size_t(along)];
        QVERIFY2(std::abs(a.axisProfile[std::size_t(k)].coverage - axis) < ReferenceTolerance,
                 qPrintable(describe(a.axisProfile[std::size_t(k)].coverage, axis)));
        QVERIFY2(std::abs(a.diagonalProfile[std::size_t(k)].coverage - diagonal) < ReferenceTolerance,
                 qPrintable(describe(a.diagonalProfile[std::size_t(k)].coverage, diagonal)));
    }
}

void TestDotShapes::dotOnDotCoversTheLargerTint_data()
{
    addShapeRows({{0, 35}, {20, 20}, {40, 60}, {50, 50}, {78.5, 80}, {85, 85}, {99.5, 100}});
}

void TestDotShapes::dotOnDotCoversTheLargerTint()
{
    QFETCH(model::DotShape, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    // A press in perfect register: the dots of the smaller tint lie inside
    // the larger ones, so the larger tint is all that is covered.
    const model::RegistrationAnalysis a = analysed(shape, tint1, tint2, 0);
    const double larger = std::max(tint1, tint2);
    QVERIFY2(std::abs(a.mapMinimum - larger) < 1e-9, qPrintable(describe(a.mapMinimum, larger)));
    QCOMPARE(a.map.front(), a.mapMinimum);
    for (const double figure : {a.gaussianMean, a.gaussianP5, a.gaussianP95})
        QVERIFY2(std::abs(figure - larger) < 1e-9, qPrintable(describe(figure, larger)));
    QCOMPARE(a.shape, shape);
    QCOMPARE(a.tint1, tint1);
    QCOMPARE(a.tint2, tint2);

    // Every offset alike: a1 + a2 - a1 * a2 / 100, which the map's own mean
    // meets only when each raster holds its tint (the extremes, counted point
    // by point, may move it by a row of the map times a tenth of a point).
    QCOMPARE(a.exactMean, tint1 + tint2 - tint1 * tint2 / 100);
    double sum = 0;
    for (const double c : a.map)
        sum += c;
    QVERIFY2(std::abs(sum / double(a.map.size()) - a.exactMean) < 5e-4,
             qPrintable(describe(sum / double(a.map.size()), a.exactMean)));

    const std::vector<double> ordered{a.mapMinimum, a.p5, a.p25, a.median, a.p75, a.p95, a.mapMaximum};
    QVERIFY(std::is_sorted(ordered.begin(), ordered.end()));
    QVERIFY(a.mapMaximum <= std::min(100.0, tint1 + tint2) + 1e-9);
    QCOMPARE(a.cumulative.front().coverage, a.mapMinimum);
    QCOMPARE(a.cumulative.back().coverage, a.mapMaximum);
}

void TestDotShapes::rasterPathAgreesWithClosedForm_data()
{
    QTest::addColumn<double>("tint1");
    QTest::addColumn<double>("tint2");
    QTest::newRow("defaults") << 50.0 << 70.0;
    QTest::newRow("equal") << 60.0 << 60.0;
    QTest::newRow("small inside large") << 5.0 << 78.5;
    QTest::newRow("apart") << 20.0 << 30.0;
    QTest::newRow("touching") << 78.5 << 78.5;
}

void TestDotShapes::rasterPathAgreesWithClosedForm()
{
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    for (const double sigma : {0.0, 3.0, 20.0, 150.0}) {
        const model::RegistrationRequest request{
            model::DotShape::SimpleDot, tint1, tint2, std::nullopt, 150, sigma, 512};
        const model::RegistrationAnalysis closed = model::analyseRegistration(request);
        const model::RegistrationAnalysis raster = model::analyseRegistrationByRaster(request);
        const std::vector<std::pair<double, double>> figures{{closed.mapMinimum, raster.mapMinimum},
                                                             {closed.mapMaximum, raster.mapMaximum},
                                                             {closed.exactMean, raster.exactMean},
                                                             {closed.p5, raster.p5},
                                                             {closed.p25, raster.p25},
                                                             {closed.median, raster.median},
                                                             {closed.p75, raster.p75},
                                                             {closed.p95, raster.p95},
                                                             {closed.gaussianMean, raster.gaussianMean},
                                                             {closed.gaussianP5, raster.gaussianP5},
                                                             {closed.gaussianP95, raster.gaussianP95}};
        for (std::size_t k = 0; k < figures.size(); ++k) {
            QVERIFY2(std::abs(figures[k].first - figures[k].second) < Tolerance,
                     qPrintable(QStringLiteral("figure %1, sigma %2: %3")
                                    .arg(k)
                                    .arg(sigma)
                                    .arg(describe(figures[k].first, figures[k].second))));
        }
        QVERIFY2(std::abs(closed.midpointRank - raster.midpointRank) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(closed.midpointRank).arg(raster.midpointRank)));
        double worst = 0;
        for (std::size_t k = 0; k < closed.map.size(); ++k)
            worst = std::max(worst, std::abs(closed.map[k] - raster.map[k]));
        QVERIFY2(worst < 0.1, qPrintable(QString::number(worst)));
    }
}

void TestDotShapes::roundDotsTakeTheClosedFormUpTo785()
{
    QVERIFY(model::isAnalytic(model::DotShape::SimpleDot, 0, 78.5));
    QVERIFY(!model::isAnalytic(model::DotShape::SimpleDot, 78.51, 10));
    QVERIFY(!model::isAnalytic(model::DotShape::Round, 10, 10));
    // The main window's form gives the same digits as the request form.
    const model::RegistrationAnalysis old = model::analyseRegistration(50, 70, 83.71, 150, 20);
    const model::RegistrationAnalysis request =
        model::analyseRegistration({model::DotShape::SimpleDot, 50, 70, 83.71, 150, 20, 512});
    QCOMPARE(request.map, old.map);
    QCOMPARE(request.p5, old.p5);
    QCOMPARE(request.gaussianP95, old.gaussianP95);
    QCOMPARE(request.midpointRank, old.midpointRank);
    QCOMPARE(request.rankCoverage, 83.71);
}

void TestDotShapes::rejectsBadInput_data()
{
    QTest::addColumn<double>("tint1");
    QTest::addColumn<double>("tint2");
    QTest::addColumn<double>("ruling");
    QTest::addColumn<double>("sigma");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("tint below 0") << -0.01 << 50.0 << 150.0 << 20.0;
    QTest::newRow("tint above 100") << 50.0 << 100.01 << 150.0 << 20.0;
    QTest::newRow("tint not a number") << nan << 50.0 << 150.0 << 20.0;
    QTest::newRow("zero ruling") << 50.0 << 50.0 << 0.0 << 20.0;
    QTest::newRow("negative sigma") << 50.0 << 50.0 << 150.0 << -1.0;
    QTest::newRow("sigma not a number") << 50.0 << 50.0 << 150.0 << nan;
}

void TestDotShapes::rejectsBadInput()
{
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    QFETCH(double, ruling);
    QFETCH(double, sigma);
    for (const model::DotShape shape : {model::DotShape::SimpleDot, model::DotShape::Diamond}) {
        QVERIFY_THROWS_EXCEPTION(
            platform::AppError,
            model::analyseRegistration({shape, tint1, tint2, std::nullopt, ruling, sigma, 64}));
    }
}

void TestDotShapes::missingFftwIsAClearError()
{
    try {
        model::FftwLibrary library(QStringLiteral("libfftw3-not-here.so.3"));
        QFAIL("a library that is not there loaded");
    } catch (const platform::AppError& error) {
        QCOMPARE(error.kind(), platform::ErrorKind::LibraryMissing);
        QCOMPARE(error.data().text, QStringLiteral("libfftw3-not-here.so.3"));
        QVERIFY(!error.data().detail.isEmpty()); // the loader's reason
    }
}

QTEST_GUILESS_MAIN(TestDotShapes)
#include "tst_dotshapes.moc"
