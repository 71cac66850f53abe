/*
 * Checks the conversion of a screen ruling given per inch or per centimetre, and of a register
 * error sigma given in micrometres or millimetres, into AnalysisSettings, and then checks that
 * model::validate accepts the in-range values and names the right SettingsProblem for the rest.
 * Each data-driven slot reads its rows from the _data table of the same name. Further slots cover
 * non-finite and overflowing input, the order in which problems are reported, the range texts
 * shown in messages, and the round trip of each unit through its stored key.
 */
#include "model/AnalysisSettings.h"
#include "model/PressUnits.h"

#include <QTest>

#include <cmath>
#include <limits>

// These declarations let QTest::addColumn and QFETCH carry the enums and optionals as table cells.
Q_DECLARE_METATYPE(model::RulingUnit)
Q_DECLARE_METATYPE(model::SigmaUnit)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<model::SettingsProblem>)

// A ruling and a register error in either unit, converted into the analysis
// settings and held to their ranges by the one check that the window, its
// remembered settings and tessellon-calc all make.
class TestPressUnits : public QObject {
    Q_OBJECT

private slots:
    void ruling_data();
    void ruling();
    void sigma_data();
    void sigma();
    void notANumber();
    void gridSize_data();
    void gridSize();
    void rangeTexts();
    void unitKeys();
};

void TestPressUnits::ruling_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<model::RulingUnit>("unit");
    QTest::addColumn<std::optional<double>>("lpi"); // nothing: out of range
    const auto inch = model::RulingUnit::LinesPerInch;
    const auto cm = model::RulingUnit::LinesPerCentimetre;
    const std::optional<double> none;
    QTest::newRow("common") << 150.0 << inch << std::optional(150.0);
    QTest::newRow("lowest") << 10.0 << inch << std::optional(10.0);
    QTest::newRow("highest") << 1000.0 << inch << std::optional(1000.0);
    // std::nextafter gives the nearest double below 10, so any tolerance at the lower bound would
    // let this row pass.
    QTest::newRow("just below") << std::nextafter(10.0, 0.0) << inch << none;
    QTest::newRow("just above") << std::nextafter(1000.0, 2000.0) << inch << none;
    QTest::newRow("zero") << 0.0 << inch << none;
    QTest::newRow("negative") << -150.0 << inch << none;
    QTest::newRow("a billion") << 1e9 << inch << none;
    // 60 lines per centimetre times 2.54 gives 152.4 lines per inch.
    QTest::newRow("60 per cm") << 60.0 << cm << std::optional(152.4);
    // 3.94 times 2.54 is 10.0076 lpi, just inside; the 3.93 row below gives 9.9822 and is refused.
    QTest::newRow("lowest shown per cm") << 3.94 << cm << std::optional(3.94 * 2.54);
    QTest::newRow("highest shown per cm") << 393.7 << cm << std::optional(393.7 * 2.54);
    QTest::newRow("below per cm") << 3.93 << cm << none;
    // 393.71 times 2.54 is about 1000.023 lpi, just past the upper end, while 393.7 gives 999.998.
    QTest::newRow("above per cm") << 393.71 << cm << none;
}

void TestPressUnits::ruling()
{
    QFETCH(double, value);
    QFETCH(model::RulingUnit, unit);
    QFETCH(std::optional<double>, lpi);
    model::AnalysisSettings settings;
    // Sigma and grid keep their defaults, which the accepted rows show to be in range, so any
    // problem reported must come from the ruling.
    settings.rulingLpi = model::rulingInLpi(value, unit);
    QCOMPARE(model::validate(settings),
             lpi ? std::nullopt : std::optional(model::SettingsProblem::RulingOutOfRange));
    // QCOMPARE compares doubles fuzzily, so a product such as 3.94 * 2.54 need not match to the
    // last bit.
    if (lpi)
        QCOMPARE(settings.rulingLpi, *lpi);
    // Shown in the unit and read back, the same ruling.
    if (lpi)
        QCOMPARE(model::rulingInLpi(model::rulingInUnit(*lpi, unit), unit), *lpi);
}

void TestPressUnits::sigma_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<model::SigmaUnit>("unit");
    QTest::addColumn<std::optional<double>>("micrometres");
    const auto um = model::SigmaUnit::Micrometres;
    const auto mm = model::SigmaUnit::Millimetres;
    const std::optional<double> none;
    QTest::newRow("typical") << 20.0 << um << std::optional(20.0);
    QTest::newRow("perfect register") << 0.0 << um << std::optional(0.0);
    QTest::newRow("highest") << 1000.0 << um << std::optional(1000.0);
    QTest::newRow("just above") << std::nextafter(1000.0, 2000.0) << um << none;
    QTest::newRow("negative") << -1.0 << um << none;
    // The negative denormal of least magnitude shows that zero is a hard lower bound with no
    // tolerance.
    QTest::newRow("smallest negative") << -std::numeric_limits<double>::denorm_min() << um << none;
    QTest::newRow("0.02 mm") << 0.02 << mm << std::optional(20.0);
    QTest::newRow("1 mm") << 1.0 << mm << std::optional(1000.0);
    // 2 mm is 2000 µm, twice the upper end.
    QTest::newRow("2 mm") << 2.0 << mm << none;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << um << none;
}

void TestPressUnits::sigma()
{
    QFETCH(double, value);
    QFETCH(model::SigmaUnit, unit);
    QFETCH(std::optional<double>, micrometres);
    model::AnalysisSettings settings;
    settings.sigmaMicrometres = model::sigmaInMicrometres(value, unit);
    QCOMPARE(model::validate(settings),
             micrometres ? std::nullopt : std::optional(model::SettingsProblem::SigmaOutOfRange));
    if (micrometres)
        QCOMPARE(settings.sigmaMicrometres, *micrometres);
}

void TestPressUnits::notANumber()
{
    // Not a number lies in no range, in either unit and for both values.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        model::AnalysisSettings ruling;
        // Multiplying by 2.54 keeps NaN and the infinities as they are, so validate itself must
        // refuse non-finite values.
        ruling.rulingLpi = model::rulingInLpi(bad, model::RulingUnit::LinesPerCentimetre);
        QCOMPARE(model::validate(ruling), std::optional(model::SettingsProblem::RulingOutOfRange));
        model::AnalysisSettings sigma;
        sigma.sigmaMicrometres = model::sigmaInMicrometres(bad, model::SigmaUnit::Millimetres);
        QCOMPARE(model::validate(sigma), std::optional(model::SettingsProblem::SigmaOutOfRange));
    }
    // A number that overflows in the conversion is refused as well.
    model::AnalysisSettings huge;
    // The largest double times 2.54 overflows to infinity, which lies outside the range.
    huge.rulingLpi =
        model::rulingInLpi(std::numeric_limits<double>::max(), model::RulingUnit::LinesPerCentimetre);
    QCOMPARE(model::validate(huge), std::optional(model::SettingsProblem::RulingOutOfRange));
    // -0 is a perfect register, never "-0".
    QVERIFY(!std::signbit(model::sigmaInMicrometres(-0.0, model::SigmaUnit::Micrometres)));
    // In IEEE arithmetic -0.0 times a scale factor stays -0.0, so this passes only if the
    // conversion clears the sign.
    QVERIFY(!std::signbit(model::sigmaInMicrometres(-0.0, model::SigmaUnit::Millimetres)));
}

// The map's size is held to its range by the same check; the first setting
// out of range is the one named.
void TestPressUnits::gridSize_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<double>("ruling");
    QTest::addColumn<std::optional<model::SettingsProblem>>("problem");
    const std::optional<model::SettingsProblem> none;
    const auto grid = std::optional(model::SettingsProblem::GridOutOfRange);
    // The grid bounds 8 and 8192 are inclusive, and the rows one step past each end are refused.
    QTest::newRow("smallest") << 8 << 150.0 << none;
    QTest::newRow("largest") << 8192 << 150.0 << none;
    QTest::newRow("too small") << 7 << 150.0 << grid;
    QTest::newRow("too large") << 8193 << 150.0 << grid;
    QTest::newRow("negative") << -512 << 150.0 << grid;
    // Grid 0 and ruling 5 are both out of range here, and the ruling is reported, so validate
    // checks the ruling before the grid.
    QTest::newRow("ruling named first")
        << 0 << 5.0 << std::optional(model::SettingsProblem::RulingOutOfRange);
}

void TestPressUnits::gridSize()
{
    QFETCH(int, grid);
    QFETCH(double, ruling);
    QFETCH(std::optional<model::SettingsProblem>, problem);
    model::AnalysisSettings settings;
    // Sigma keeps its default, so only the grid or the ruling can be reported.
    settings.gridSize = grid;
    settings.rulingLpi = ruling;
    QCOMPARE(model::validate(settings), problem);
}

void TestPressUnits::rangeTexts()
{
    // The ends a message states lie in the range, as typed in that unit.
    QCOMPARE(model::rulingRangeText(model::RulingUnit::LinesPerInch), QStringLiteral("10 to 1000 lpi"));
    // The optional second argument sets the decimal separator, and the ends are written as rounded
    // for display.
    QCOMPARE(model::rulingRangeText(model::RulingUnit::LinesPerCentimetre, QLatin1Char(',')),
             QStringLiteral("3,94 to 393,7 l/cm"));
    QCOMPARE(model::sigmaRangeText(model::SigmaUnit::Micrometres), QStringLiteral("0 to 1000 µm"));
    QCOMPARE(model::sigmaRangeText(model::SigmaUnit::Millimetres), QStringLiteral("0 to 1 mm"));
}

void TestPressUnits::unitKeys()
{
    // Each unit must come back unchanged from its own key.
    for (const auto unit : {model::RulingUnit::LinesPerInch, model::RulingUnit::LinesPerCentimetre})
        QCOMPARE(model::rulingUnitFromKey(model::rulingUnitKey(unit)), std::optional(unit));
    for (const auto unit : {model::SigmaUnit::Micrometres, model::SigmaUnit::Millimetres})
        QCOMPARE(model::sigmaUnitFromKey(model::sigmaUnitKey(unit)), std::optional(unit));
    // The unit symbols are not keys and give no unit.
    QCOMPARE(model::rulingUnitFromKey(QStringLiteral("cm")), std::nullopt);
    QCOMPARE(model::sigmaUnitFromKey(QStringLiteral("µm")), std::nullopt);
}

// The tests run without a GUI application, and the moc include supplies the meta-object code for
// the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestPressUnits)
#include "tst_pressunits.moc"
