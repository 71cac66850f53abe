#include "model/PressUnits.h"

#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(model::RulingUnit)
Q_DECLARE_METATYPE(model::SigmaUnit)
Q_DECLARE_METATYPE(std::optional<double>)

// The one check of a ruling and a register error, in either unit, that the
// window, its remembered settings and tessellon-calc all make.
class TestPressUnits : public QObject {
    Q_OBJECT

private slots:
    void ruling_data();
    void ruling();
    void sigma_data();
    void sigma();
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
    QTest::newRow("just below") << std::nextafter(10.0, 0.0) << inch << none;
    QTest::newRow("just above") << std::nextafter(1000.0, 2000.0) << inch << none;
    QTest::newRow("zero") << 0.0 << inch << none;
    QTest::newRow("negative") << -150.0 << inch << none;
    QTest::newRow("a billion") << 1e9 << inch << none;
    QTest::newRow("60 per cm") << 60.0 << cm << std::optional(152.4);
    QTest::newRow("lowest shown per cm") << 3.94 << cm << std::optional(3.94 * 2.54);
    QTest::newRow("highest shown per cm") << 393.7 << cm << std::optional(393.7 * 2.54);
    QTest::newRow("below per cm") << 3.93 << cm << none;
    QTest::newRow("above per cm") << 393.71 << cm << none;
}

void TestPressUnits::ruling()
{
    QFETCH(double, value);
    QFETCH(model::RulingUnit, unit);
    QFETCH(std::optional<double>, lpi);
    const model::PressValue checked = model::checkRuling(value, unit);
    QCOMPARE(checked.usable(), bool(lpi));
    if (lpi)
        QCOMPARE(checked.canonical, *lpi);
    else
        QCOMPARE(checked.problem, std::optional(model::PressValueProblem::OutOfRange));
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
    QTest::newRow("smallest negative") << -std::numeric_limits<double>::denorm_min() << um << none;
    QTest::newRow("0.02 mm") << 0.02 << mm << std::optional(20.0);
    QTest::newRow("1 mm") << 1.0 << mm << std::optional(1000.0);
    QTest::newRow("2 mm") << 2.0 << mm << none;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << um << none;
}

void TestPressUnits::sigma()
{
    QFETCH(double, value);
    QFETCH(model::SigmaUnit, unit);
    QFETCH(std::optional<double>, micrometres);
    const model::PressValue checked = model::checkSigma(value, unit);
    QCOMPARE(checked.usable(), bool(micrometres));
    if (micrometres)
        QCOMPARE(checked.canonical, *micrometres);
}

void TestPressUnits::rangeTexts()
{
    // Not a number at all is a reason of its own, in either unit and for both values.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        QCOMPARE(model::checkRuling(bad, model::RulingUnit::LinesPerCentimetre).problem,
                 std::optional(model::PressValueProblem::NotANumber));
        QCOMPARE(model::checkSigma(bad, model::SigmaUnit::Millimetres).problem,
                 std::optional(model::PressValueProblem::NotANumber));
    }
    // -0 is a perfect register, never "-0".
    QVERIFY(!std::signbit(model::checkSigma(-0.0, model::SigmaUnit::Micrometres).canonical));

    // The ends a message states lie in the range, as typed in that unit.
    QCOMPARE(model::rulingRangeText(model::RulingUnit::LinesPerInch), QStringLiteral("10 to 1000 lpi"));
    QCOMPARE(model::rulingRangeText(model::RulingUnit::LinesPerCentimetre, QLatin1Char(',')),
             QStringLiteral("3,94 to 393,7 l/cm"));
    QCOMPARE(model::sigmaRangeText(model::SigmaUnit::Micrometres), QStringLiteral("0 to 1000 µm"));
    QCOMPARE(model::sigmaRangeText(model::SigmaUnit::Millimetres), QStringLiteral("0 to 1 mm"));
}

void TestPressUnits::unitKeys()
{
    for (const auto unit : {model::RulingUnit::LinesPerInch, model::RulingUnit::LinesPerCentimetre})
        QCOMPARE(model::rulingUnitFromKey(model::rulingUnitKey(unit)), std::optional(unit));
    for (const auto unit : {model::SigmaUnit::Micrometres, model::SigmaUnit::Millimetres})
        QCOMPARE(model::sigmaUnitFromKey(model::sigmaUnitKey(unit)), std::optional(unit));
    QCOMPARE(model::rulingUnitFromKey(QStringLiteral("cm")), std::nullopt);
    QCOMPARE(model::sigmaUnitFromKey(QStringLiteral("µm")), std::nullopt);
}

QTEST_GUILESS_MAIN(TestPressUnits)
#include "tst_pressunits.moc"
