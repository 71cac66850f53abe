/*
 * Tests how plate coverage is worked out, plate by plate and combined: the capped sum of density
 * and dot gain, the minimum, average and maximum of the whole, and the overlap (lens) area. It
 * also covers the callback that CalculateCoverage calls for each plate whose radius fails. Most
 * figures are checked as the two-decimal text formatResult prints, so the last digit's rounding is
 * part of the contract. Last, it covers the grey shade shown for a percentage: GetGreyColour and
 * ClampedGreyLevel run on the same inputs to show where wrapping and clamping part.
 */
#include "model/Coverage.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

#include <QTest>

// Registers model::Plates with Qt's meta-type system so it can be a column of test data.
Q_DECLARE_METATYPE(model::Plates)

namespace {

const platform::Separators pointComma{QLatin1Char('.'), QLatin1Char(',')};

// Fixed separators make every expected string one exact text, whatever the machine's settings.
QString printed(double value) { return platform::formatResult(value, pointComma); }

} // namespace

class TestCoverage : public QObject {
    Q_OBJECT

private slots:
    void cappedCoverage_data();
    void cappedCoverage();
    void calculation_data();
    void calculation();
    void extendedIntermediatesDecideTheLastDigit();
    void equalPlatesOverlapOnlyAboveHalfThePitch();
    void failedRadiusCountsAsNoDots();
    void bothRadiiFailing();
    void pairOfAList_data();
    void pairOfAList();
    void greyLevels_data();
    void greyLevels();
    void greyLevelBeyondTheIntegerRange();
};

void TestCoverage::cappedCoverage_data()
{
    QTest::addColumn<double>("density");
    QTest::addColumn<double>("dotGain");
    QTest::addColumn<double>("expected");
    // CappedCoverage adds density and dot gain and caps the sum at 78.5, keeping a sum of exactly
    // 78.5. A density of 0 gives 0 unless the sum is over the cap: 0 + 80 gives 78.5, but 0 + 78.5
    // gives 0. A negative sum comes back unchanged.
    QTest::newRow("sum") << 40.0 << 10.0 << 50.0;
    QTest::newRow("capped") << 60.0 << 30.0 << 78.5;
    QTest::newRow("exactly the limit, not capped") << 60.0 << 18.5 << 78.5;
    QTest::newRow("no density, no dots") << 0.0 << 78.5 << 0.0;
    QTest::newRow("cap tested before density 0") << 0.0 << 80.0 << 78.5;
    QTest::newRow("negative sum passes") << -20.0 << 10.0 << -10.0;
}

void TestCoverage::cappedCoverage()
{
    QFETCH(double, density);
    QFETCH(double, dotGain);
    QFETCH(double, expected);
    QCOMPARE(model::CappedCoverage(density, dotGain), expected);
}

void TestCoverage::calculation_data()
{
    QTest::addColumn<QList<double>>("inputs"); // density 1, dot gain 1, density 2, dot gain 2
    QTest::addColumn<double>("effective1");
    QTest::addColumn<double>("effective2");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("maximum");

    // In these rows the minimum is the larger effective coverage. The maximum is the plain sum
    // when dots stay apart (10 + 10 = 20), and never above 100. The average is the midpoint of the
    // two: (70 + 97.43) / 2 = 83.715, printed as 83.71.
    QTest::newRow("defaults") << QList<double>{40, 10, 60, 10} << 50.0 << 70.0 << "70.00"
                              << "83.71"
                              << "97.43";
    QTest::newRow("no dot gain") << QList<double>{40, 0, 60, 0} << 40.0 << 60.0 << "60.00"
                                 << "75.80"
                                 << "91.61";
    QTest::newRow("equal plates") << QList<double>{50, 0, 50, 0} << 50.0 << 50.0 << "50.00"
                                  << "70.47"
                                  << "90.95";
    QTest::newRow("small dots apart") << QList<double>{10, 0, 10, 0} << 10.0 << 10.0 << "10.00"
                                      << "15.00"
                                      << "20.00";
    QTest::newRow("dots apart") << QList<double>{20, 5, 30, 5} << 25.0 << 35.0 << "35.00"
                                << "47.50"
                                << "60.00";
    QTest::newRow("both at the limit") << QList<double>{78.5, 0, 78.5, 0} << 78.5 << 78.5 << "78.50"
                                       << "89.25"
                                       << "100.00";
    QTest::newRow("limit through dot gain") << QList<double>{68.5, 10, 68.5, 10} << 78.5 << 78.5 << "78.50"
                                            << "89.25"
                                            << "100.00";
    // Plate 1 gets effective 0 despite its dot gain, so plate 2's 70 decides all three figures.
    QTest::newRow("plate 1 without dots") << QList<double>{0, 10, 60, 10} << 0.0 << 70.0 << "70.00"
                                          << "70.00"
                                          << "70.00";
    QTest::newRow("nothing") << QList<double>{0, 0, 0, 0} << 0.0 << 0.0 << "0.00"
                             << "0.00"
                             << "0.00";
    // Plate 1 reaches the cap through dot gain while plate 2 stays at 70, and the maximum stops
    // just short of 100.
    QTest::newRow("exit check cut density 1") << QList<double>{68.5, 10, 60, 10} << 78.5 << 70.0 << "78.50"
                                              << "89.25"
                                              << "99.99";
}

void TestCoverage::calculation()
{
    QFETCH(QList<double>, inputs);
    QFETCH(double, effective1);
    QFETCH(double, effective2);
    QFETCH(QString, minimum);
    QFETCH(QString, average);
    QFETCH(QString, maximum);

    bool radiusFailed = false;
    // The callback only records that it ran; in every row here both radii must be found.
    const model::CoverageResult result = model::CalculateCoverage(
        {{inputs[0], inputs[1]}, {inputs[2], inputs[3]}}, [&radiusFailed] { radiusFailed = true; });
    QCOMPARE(result.effective[0], effective1);
    QCOMPARE(result.effective[1], effective2);
    QCOMPARE(printed(result.minimum), minimum);
    QCOMPARE(printed(result.average), average);
    QCOMPARE(printed(result.maximum), maximum);
    QVERIFY(!radiusFailed);
}

void TestCoverage::extendedIntermediatesDecideTheLastDigit()
{
    // Plain double arithmetic would give 10.125000000000002 and print 10.13.
    const model::CoverageResult result = model::CalculateCoverage({{10, 0.125}, {10, 0}});
    // The minimum is exactly the double just below 10.125, so two-decimal printing rounds down.
    // The comparison is exact, not fuzzy.
    QCOMPARE(result.minimum, 10.124999999999998);
    QCOMPARE(printed(result.minimum), QStringLiteral("10.12"));
}

void TestCoverage::equalPlatesOverlapOnlyAboveHalfThePitch()
{
    // Two equal plates touch at 100*pi/8 = 39.27 %; below that nothing overlaps.
    QCOMPARE(model::CalculateCoverage({{39.2, 0}, {39.2, 0}}).lensArea, 0.0);
    // With no overlap the maximum is the plain sum, 39.2 + 39.2 = 78.40.
    QCOMPARE(printed(model::CalculateCoverage({{39.2, 0}, {39.2, 0}}).maximum), QStringLiteral("78.40"));
    // 39.3 % is just past the touching point of 39.27 %, so a lens appears.
    QVERIFY(model::CalculateCoverage({{39.3, 0}, {39.3, 0}}).lensArea > 0);
}

void TestCoverage::failedRadiusCountsAsNoDots()
{
    int failures = 0;
    const model::CoverageResult result =
        model::CalculateCoverage({{-20, 10}, {60, 10}}, [&failures] { ++failures; });
    // Plate 1's effective coverage, -20 + 10 = -10, yields no radius. The callback runs once, the
    // radius is set to 0, and plate 2's 70 decides all three figures.
    QCOMPARE(failures, 1);
    QCOMPARE(result.effective[0], -10.0);
    QCOMPARE(result.radius[0], 0.0);
    QCOMPARE(printed(result.minimum), QStringLiteral("70.00"));
    QCOMPARE(printed(result.average), QStringLiteral("70.00"));
    QCOMPARE(printed(result.maximum), QStringLiteral("70.00"));
}

void TestCoverage::bothRadiiFailing()
{
    int failures = 0;
    const model::CoverageResult result =
        model::CalculateCoverage({{-1, 0}, {-2, 0}}, [&failures] { ++failures; });
    // The callback runs once for each failing plate. With no dots on either plate, the maximum
    // prints as 0.00.
    QCOMPARE(failures, 2);
    QCOMPARE(printed(result.maximum), QStringLiteral("0.00"));
}

// Each plate of the list gets its coverage and radius; the pair's figures are
// plates 1 and 2's, a missing one counting as a plate without dots.
void TestCoverage::pairOfAList_data()
{
    QTest::addColumn<model::Plates>("plates");
    QTest::addColumn<QList<double>>("effective");
    QTest::addColumn<model::Plates>("pair"); // the two plates whose figures the list's must be
    QTest::addColumn<int>("radiusFailures");

    QTest::newRow("third plate ignored by the pair")
        << model::Plates{{40, 10}, {60, 10}, {30, 5}} << QList<double>{50, 70, 35}
        << model::Plates{{40, 10}, {60, 10}} << 0;
    QTest::newRow("third plate's radius fails, the pair's figures stand")
        << model::Plates{{40, 10}, {60, 10}, {-20, 5}} << QList<double>{50, 70, -15}
        << model::Plates{{40, 10}, {60, 10}} << 1;
    QTest::newRow("one plate: the second without dots")
        << model::Plates{{50, 10}} << QList<double>{60} << model::Plates{{50, 10}, {0, 0}} << 0;
    QTest::newRow("no plates") << model::Plates{} << QList<double>{} << model::Plates{{0, 0}, {0, 0}} << 0;
}

void TestCoverage::pairOfAList()
{
    QFETCH(model::Plates, plates);
    QFETCH(QList<double>, effective);
    QFETCH(model::Plates, pair);
    QFETCH(int, radiusFailures);

    int failures = 0;
    const model::CoverageResult result = model::CalculateCoverage(plates, [&failures] { ++failures; });
    // Effective coverage is checked for every plate, third ones included. The combined figures
    // must equal exactly those of the pair computed on its own.
    QCOMPARE(QList<double>(result.effective.begin(), result.effective.end()), effective);
    // The radius list has one entry per plate, so an empty list gives none.
    QCOMPARE(result.radius.size(), plates.size());
    QCOMPARE(failures, radiusFailures);
    const model::CoverageResult expected = model::CalculateCoverage(pair);
    QCOMPARE(result.lensArea, expected.lensArea);
    QCOMPARE(result.minimum, expected.minimum);
    QCOMPARE(result.average, expected.average);
    QCOMPARE(result.maximum, expected.maximum);
}

void TestCoverage::greyLevels_data()
{
    QTest::addColumn<double>("percentage");
    QTest::addColumn<int>("level"); // the window's, wrapped to 8 bits
    QTest::addColumn<int>("held");  // tessellon-calc's, clamped to 0..255
    QTest::addColumn<bool>("clamped");
    QTest::newRow("0 % white") << 0.0 << 255 << 255 << false;
    QTest::newRow("100 % black") << 100.0 << 0 << 0 << false;
    // These rows fit level = 255 × (1 − p/100), rounded half to even and taken modulo 256. For
    // example, -10 % gives 280.5, which rounds to 280 and wraps to 24, and 150 % gives -127.5,
    // which rounds to -128 and wraps to 128. The held level clamps to 0 or 255 instead and sets
    // clamped.
    QTest::newRow("50 % tie to even") << 50.0 << 128 << 128 << false;
    QTest::newRow("70 % tie to even") << 70.0 << 76 << 76 << false;
    QTest::newRow("10 % tie to even") << 10.0 << 230 << 230 << false;
    QTest::newRow("100.19 %, -0.48 rounds to 0") << 100.19 << 0 << 0 << false;
    QTest::newRow("-10 %, a tie at 280.5, wraps") << -10.0 << 24 << 255 << true;
    QTest::newRow("-20 % wraps") << -20.0 << 50 << 255 << true;
    QTest::newRow("150 % wraps") << 150.0 << 128 << 0 << true;
}

void TestCoverage::greyLevels()
{
    QFETCH(double, percentage);
    QFETCH(int, level);
    QFETCH(int, held);
    QFETCH(bool, clamped);
    // Red, green and blue are equal.
    QCOMPARE(model::GetGreyColour(percentage), static_cast<std::uint32_t>(level) * 0x010101u);
    const model::ClampedGrey grey = model::ClampedGreyLevel(percentage);
    QCOMPARE(grey.level, held);
    QCOMPARE(grey.clamped, clamped);
}

void TestCoverage::greyLevelBeyondTheIntegerRange()
{
    // 1e300 gives a level far outside any integer, so GetGreyColour throws FloatingPointError
    // while ClampedGreyLevel clamps: a huge percentage gives 0 and a huge negative one gives 255.
    QVERIFY_THROWS_EXCEPTION(platform::FloatingPointError, model::GetGreyColour(1e300));
    QCOMPARE(model::ClampedGreyLevel(1e300).level, 0);
    QCOMPARE(model::ClampedGreyLevel(-1e300).level, 255);
}

QTEST_GUILESS_MAIN(TestCoverage)
#include "tst_coverage.moc"
