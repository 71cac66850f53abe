// tessellon-calc's registration figures, as it prints them, against a plain
// reference analysis on a fine raster: the program computes them on a
// coarser map than the window for speed, and holds them to the same bound.
#include "cli/RowCalculation.h"
#include "model/Coverage.h"
#include "model/DotShape.h"
#include "numbers/Separators.h"
#include "support/ReferenceRegistration.h"

#include <QTest>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(model::DotShape)

namespace {

// Every printed figure lies within this many points of the reference's.
constexpr int ReferenceGrid = 2048;
constexpr double Tolerance = 0.05;

const platform::Separators pointDecimal{QLatin1Char('.'), QLatin1Char(',')};

// A figure of the row as tessellon-calc prints it, read back; NaN where the
// row lacks it.
QString printed(const cli::RowOutcome& outcome, model::Figure figure)
{
    const model::FigureValue* value = outcome.figures.find(figure);
    return value ? model::figureText(*value, pointDecimal) : QString();
}

double number(const cli::RowOutcome& outcome, model::Figure figure)
{
    bool ok = false;
    const double value = printed(outcome, figure).toDouble(&ok);
    return ok ? value : std::nan("");
}

// Whether `figure` is, within the tolerance, a quantile of `distribution` at
// `fraction`: where a whole area of offsets takes one coverage the quantile
// may be any value at that step.
bool isQuantile(const reference::Distribution& distribution, double fraction, double figure)
{
    return distribution.shareBelow(figure - Tolerance) <= fraction
           && distribution.shareAtOrBelow(figure + Tolerance) >= fraction;
}

QString describe(const char* name, double figure, double expected)
{
    return QStringLiteral("%1: %2 vs %3")
        .arg(QLatin1String(name))
        .arg(figure, 0, 'f', 2)
        .arg(expected, 0, 'f', 4);
}

} // namespace

class TestCalcFigures : public QObject {
    Q_OBJECT

private slots:
    void figuresWithinBoundOfReference_data();
    void figuresWithinBoundOfReference();
    void platesAreAnalysedAsTheirTints_data();
    void platesAreAnalysedAsTheirTints();
};

void TestCalcFigures::figuresWithinBoundOfReference_data()
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<double>("tint1");
    QTest::addColumn<double>("tint2");
    // Without dots, a full plate, equal tints (edges on edges at dot-on-dot),
    // round dots where they touch and above it, tints adding up to 100 % (the
    // one plate's dots fill the other's white), dark tints whose white bands
    // nest, and tints on no pixel boundary.
    const std::pair<double, double> tints[] = {{0, 40},  {100, 60}, {50, 50},  {78.5, 78.5}, {85, 70},
                                               {30, 70}, {90, 95},  {5, 97.5}, {12.34, 66.6}};
    for (const model::DotShape shape : model::dotShapes()) {
        for (const auto& [tint1, tint2] : tints)
            QTest::addRow("%s %g %g", qPrintable(model::dotShapeName(shape)), tint1, tint2)
                << shape << tint1 << tint2;
    }
}

void TestCalcFigures::figuresWithinBoundOfReference()
{
    QFETCH(model::DotShape, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    model::AnalysisSettings request = cli::calcSettings(); // the program's defaults, its grid included
    request.shape = shape;
    const cli::RowOutcome outcome =
        cli::calculateTints(QString::number(tint1), QString::number(tint2), pointDecimal, request);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QVERIFY(outcome.figures.settings);
    using F = model::Figure;

    const QString name = model::dotShapeName(shape);
    const reference::Plate first(name, tint1, ReferenceGrid);
    const reference::Plate second(name, tint2, ReferenceGrid);
    const auto map = std::make_shared<const std::vector<double>>(reference::coverageMap(first, second));
    const double errorCells = request.sigmaMicrometres * request.rulingLpi / 25400.0;
    const reference::Figures expected = reference::figuresOf(map, ReferenceGrid, errorCells);

    const std::pair<const char*, std::pair<double, double>> plain[] = {
        {"minimum", {number(outcome, F::Minimum), expected.minimum}},
        {"maximum", {number(outcome, F::Maximum), expected.maximum}},
        {"random mean", {number(outcome, F::RandomMean), expected.mean}},
        {"gaussian mean", {number(outcome, F::GaussianMean), expected.gaussianMean}}};
    for (const auto& [figureName, pair] : plain) {
        const auto [figure, reference] = pair;
        QVERIFY2(std::abs(figure - reference) < Tolerance,
                 qPrintable(describe(figureName, figure, reference)));
    }

    const std::pair<const char*, std::pair<F, double>> percentiles[] = {{"p5", {F::P5, 0.05}},
                                                                        {"p25", {F::P25, 0.25}},
                                                                        {"median", {F::Median, 0.5}},
                                                                        {"p75", {F::P75, 0.75}},
                                                                        {"p95", {F::P95, 0.95}}};
    for (const auto& [figureName, pair] : percentiles) {
        const double figure = number(outcome, pair.first);
        // (The reference's quantile orders all its offsets: only for a message.)
        if (!isQuantile(expected.uniform, pair.second, figure))
            QFAIL(qPrintable(describe(figureName, figure, expected.uniform.quantile(pair.second))));
    }
    const std::pair<const char*, std::pair<F, double>> gaussian[] = {
        {"gaussian p5", {F::GaussianP5, 0.05}}, {"gaussian p95", {F::GaussianP95, 0.95}}};
    for (const auto& [figureName, pair] : gaussian) {
        const double figure = number(outcome, pair.first);
        if (!isQuantile(expected.gaussian, pair.second, figure))
            QFAIL(qPrintable(describe(figureName, figure, expected.gaussian.quantile(pair.second))));
    }

    // The rank of the midpoint of the extremes, in whole percent.
    const double midpoint = (number(outcome, F::Minimum) + number(outcome, F::Maximum)) / 2;
    const int rank = int(outcome.figures.number(F::ExtremesMidpointRank).value_or(-1));
    const double below = expected.uniform.shareBelow(midpoint - Tolerance);
    const double through = expected.uniform.shareAtOrBelow(midpoint + Tolerance);
    QVERIFY2(rank >= std::floor(100 * below) && rank <= std::ceil(100 * through),
             qPrintable(QStringLiteral("rank %1 for %2..%3").arg(rank).arg(below).arg(through)));
}

void TestCalcFigures::platesAreAnalysedAsTheirTints_data()
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<QStringList>("plates");
    QTest::addColumn<double>("tint1"); // what the analysis must take
    QTest::addColumn<double>("tint2");
    using S = model::DotShape;
    const QStringList plain{"40", "10", "60", "10"};  // effective 50 and 70
    const QStringList capped{"90", "10", "60", "10"}; // plate 1 held at 78.5 by the window
    const QStringList empty{"0", "0", "35.5", "2.25"};
    QTest::newRow("round dots") << S::SimpleDot << plain << 50.0 << 70.0;
    QTest::newRow("round dots, capped") << S::SimpleDot << capped << model::CoverageLimit << 70.0;
    QTest::newRow("line") << S::Line << plain << 50.0 << 70.0;
    QTest::newRow("square, capped") << S::Square << capped << model::CoverageLimit << 70.0;
    QTest::newRow("diamond, no plate 1") << S::Diamond << empty << 0.0 << 37.75;
}

void TestCalcFigures::platesAreAnalysedAsTheirTints()
{
    QFETCH(model::DotShape, shape);
    QFETCH(QStringList, plates);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    model::AnalysisSettings request = cli::calcSettings();
    request.shape = shape;
    const cli::RowOutcome row =
        cli::calculateRow(plates[0], plates[1], plates[2], plates[3], pointDecimal, request);
    QVERIFY2(!row.failed(), qPrintable(row.error));
    const cli::RowOutcome tints =
        cli::calculateTints(QString::number(tint1), QString::number(tint2), pointDecimal, request);
    QVERIFY(row.figures.settings && tints.figures.settings);
    QStringList fromPlates, fromTints;
    for (const model::Figure figure : {model::Figure::P5, model::Figure::P25, model::Figure::Median,
                                       model::Figure::P75, model::Figure::P95, model::Figure::GaussianMean,
                                       model::Figure::GaussianP5, model::Figure::GaussianP95}) {
        fromPlates << printed(row, figure);
        fromTints << printed(tints, figure);
    }
    QCOMPARE(fromPlates, fromTints);
}

QTEST_GUILESS_MAIN(TestCalcFigures)
#include "tst_calcfigures.moc"
