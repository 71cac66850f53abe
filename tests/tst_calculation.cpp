/*
 * Checks model::Calculate on lists of plate texts, density and dot gain for each plate in turn.
 * The firstFailure rows check which failure Calculate reports first, with its error kind, the text
 * that failed and the fields the failing step took. threePlates checks that a third plate is read
 * and computed without changing the pair's figures. platesOf turns the flat test texts into
 * plates, Calculate runs on them, and fieldNames turns the failed inputs into text that can be
 * compared with the data column.
 */
#include "model/Calculation.h"
#include "numbers/AppError.h"

#include <QTest>

namespace {

// Separators are {decimal, grouping}: every text is read with a point as decimal, so "6O" or
// "1e400" fail on their own text, not on a separator.
const platform::Separators pointComma{QLatin1Char('.'), QLatin1Char(',')};

// "density 1, dot gain 1": the fields a failed step took.
QString fieldNames(const std::vector<model::PlateField>& fields)
{
    // PlateField::plate counts from zero, hence the + 1 below, and any field that is not Density
    // is shown as a dot gain.
    QStringList names;
    for (const model::PlateField& input : fields)
        names << QStringLiteral("%1 %2")
                     .arg(input.field == model::PlateField::Density ? QStringLiteral("density")
                                                                    : QStringLiteral("dot gain"))
                     .arg(input.plate + 1);
    return names.join(QStringLiteral(", "));
}

model::PlateTexts platesOf(const QStringList& texts)
{
    model::PlateTexts plates;
    // Takes the texts two at a time as density and dot gain: six texts give three plates, and an
    // odd last text is dropped because k + 1 must stay within the list.
    for (qsizetype k = 0; k + 1 < texts.size(); k += 2)
        plates.push_back({texts[k], texts[k + 1]});
    return plates;
}

} // namespace

// Registers ErrorKind with Qt's meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(platform::ErrorKind)

// The window's Calculate over a list of plates: the first failure in the
// window's order, with its kind and the fields it took.
class TestCalculation : public QObject {
    Q_OBJECT

private slots:
    void firstFailure_data();
    void firstFailure();
    void threePlates();
};

void TestCalculation::firstFailure_data()
{
    using platform::ErrorKind;
    // texts[0] and texts[1] are plate 1's density and dot gain, texts[2] and texts[3] plate 2's,
    // and so on for a third plate.
    QTest::addColumn<QStringList>("texts"); // density, dot gain of each plate in turn
    QTest::addColumn<ErrorKind>("kind");
    // Empty in the overflow rows, where the error's data text is expected to be empty too.
    QTest::addColumn<QString>("failedText"); // for a text that is not a number
    QTest::addColumn<QString>("fields");

    // Dot gains are read before densities: density 1 "x" and dot gain 1 "a" are both bad, and the
    // failure reported is "a".
    QTest::newRow("dot gain 1 before everything")
        << QStringList{"x", "a", "60", "b"} << ErrorKind::NotANumber << "a"
        << "dot gain 1";
    // Every dot gain is read before any density, so dot gain 2's "y" comes before density 1's "x".
    QTest::newRow("dot gain 2 before density 1")
        << QStringList{"x", "10", "60", "y"} << ErrorKind::NotANumber << "y"
        << "dot gain 2";
    QTest::newRow("density beyond a double")
        << QStringList{"1e400", "10", "x", "10"} << ErrorKind::Overflow << ""
        << "density 1";
    // -1e308 twice reads as two numbers, but plate 1's coverage from them overflows; that step
    // fails before density 2's bad text is read, and it names both fields it used.
    QTest::newRow("plate 1's coverage before density 2")
        << QStringList{"-1e308", "-1e308", "x", "10"} << ErrorKind::Overflow << ""
        << "density 1, dot gain 1";
    QTest::newRow("density 2") << QStringList{"40", "10", "6O", "10"} << ErrorKind::NotANumber << "6O"
                               << "density 2";
    // With two plates the step that overflows on plate 2 takes all four fields, so all four are
    // named.
    QTest::newRow("plate 2's coverage is the pair's")
        << QStringList{"40", "10", "-1e308", "-1e308"} << ErrorKind::Overflow << ""
        << "density 1, dot gain 1, density 2, dot gain 2";
    QTest::newRow("three plates: every dot gain before density 1")
        << QStringList{"x", "10", "60", "10", "30", "y"} << ErrorKind::NotANumber << "y"
        << "dot gain 3";
    // With three plates, plate 2's coverage is a step of its own and names only its two fields,
    // unlike the two-plate row above.
    QTest::newRow("three plates: plate 2's coverage is a step of its own")
        << QStringList{"40", "10", "-1e308", "-1e308", "x", "5"} << ErrorKind::Overflow << ""
        << "density 2, dot gain 2";
}

void TestCalculation::firstFailure()
{
    QFETCH(QStringList, texts);
    QFETCH(platform::ErrorKind, kind);
    QFETCH(QString, failedText);
    QFETCH(QString, fields);

    // Calculate must fail and carry an error; data().text is the text that could not be read,
    // empty for an overflow.
    const model::CalculationOutcome outcome = model::Calculate(platesOf(texts), pointComma);
    QVERIFY(outcome.failed());
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), kind);
    QCOMPARE(outcome.error->data().text, failedText);
    QCOMPARE(fieldNames(outcome.failedInputs), fields);
}

// A list of three plates reads and computes each; the pair's figures are
// those of plates 1 and 2, as the window computes them.
void TestCalculation::threePlates()
{
    // The same first two plates with and without a third, so the pair's figures can be compared
    // directly.
    const model::CalculationOutcome three =
        model::Calculate(platesOf({"40", "10", "60", "10", "30", "5"}), pointComma);
    const model::CalculationOutcome two = model::Calculate(platesOf({"40", "10", "60", "10"}), pointComma);
    QVERIFY(!three.failed());
    QVERIFY(!two.failed());
    const model::Calculation& calculation = *three.calculation;
    // inputs holds the densities as double, while read holds the dot gains as long double, hence
    // the 5.0L below.
    QCOMPARE(calculation.inputs.size(), std::size_t(3));
    QCOMPARE(calculation.inputs[2].density, 30.0);
    QCOMPARE(calculation.read[2].dotGain, 5.0L);
    // Here each effective coverage is density plus dot gain: 40 + 10 = 50, 60 + 10 = 70, 30 + 5 =
    // 35.
    QCOMPARE(calculation.coverage.effective, (std::vector<double>{50, 70, 35}));
    // maximum, average and the swatches come from plates 1 and 2 only, so they equal the two-plate
    // run's.
    QCOMPARE(calculation.coverage.maximum, two.calculation->coverage.maximum);
    QCOMPARE(calculation.coverage.average, two.calculation->coverage.average);
    QCOMPARE(model::swatchPercentages(calculation), model::swatchPercentages(*two.calculation));
}

QTEST_GUILESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
