/*
 * Tests the plate checks against fake numeric fields wired the way the main window wires them.
 * Writing a new dot gain raises the field's change event, which runs the dot gain check in its own
 * handler guard. The rows show that the density limit is 78.5 minus the dot gain, that a dot gain
 * above its maximum is written back cut, and that a density above the limit is cut to it. Errors
 * are recorded as dialog texts and compared in the order they were shown.
 */
#include "model/PlateChecks.h"
#include "numbers/NumberText.h"
#include "platform/HandlerGuard.h"
#include "support/RecordingDialogs.h"

#include <QTest>

#include <functional>
#include <optional>

namespace {

const platform::Separators pointComma = platform::PointSeparators;

// A field that, like the real one, raises its change event synchronously on
// every real change of its text.
class FakeField : public model::NumericField {
public:
    FakeField(QString text, long double maxValue)
        : text(std::move(text))
        , m_maxValue(maxValue)
    {
    }

    // The text is parsed again on every call, so a write made by the check is seen at once by the
    // next read.
    long double value() const override { return platform::textToFloat(text, pointComma); }
    long double maxValue() const override { return m_maxValue; }
    void writeText(const QString& newText) override
    {
        // Writing back the text already there raises no change event; otherwise each write-back of
        // an unchanged value would start a further nested check and the counts in the rows would
        // grow.
        if (newText == text)
            return;
        text = newText;
        if (onChange)
            onChange();
    }

    QString text;
    std::function<void()> onChange;

private:
    long double m_maxValue;
};

// One plate wired as the main window wires it: the dot gain's change event
// runs the dot gain check inside its own handler guard.
struct Plate {
    Plate(const QString& densityText, const QString& dotGainText)
        : density(densityText, 100)
        , dotGain(dotGainText, 35)
        , checks(density, dotGain)
    {
        // The lambda keeps this, so a Plate must stay where it was built; density and dotGain are
        // declared before checks because checks is constructed from both.
        dotGain.onChange = [this] {
            ++dotGainChecks;
            // The nested run has a guard of its own, so a failure inside it is shown there and the
            // outer run still goes on, which is why the two-box row expects the same message
            // twice.
            platform::guarded([this] { checks.verifyDotGain(pointComma); });
        };
    }

    FakeField density;
    FakeField dotGain;
    model::PlateChecks checks;
    int dotGainChecks = 0;
};

// Expected dialog texts; they are compared as whole strings, so any change in wording fails every
// row that shows one.
const QString overflow = QStringLiteral("error: Floating point overflow.");

QString notANumber(const QString& text)
{
    return QStringLiteral("error: '%1' is not a valid floating point value.").arg(text);
}

} // namespace

class TestPlateChecks : public QObject {
    Q_OBJECT

private slots:
    void verifyDotGain_data();
    void verifyDotGain();
    void verifyDensity_data();
    void verifyDensity();
    void cutDensityDoesNotComeBack();
};

void TestPlateChecks::verifyDotGain_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("dotGain");
    QTest::addColumn<QString>("densityAfter");
    QTest::addColumn<QString>("dotGainAfter");
    QTest::addColumn<double>("limit");
    // nestedRuns counts only the change events the check raises itself by writing the cut dot gain
    // back.
    QTest::addColumn<int>("nestedRuns");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("at the maximum stays") << "40"
                                          << "35"
                                          << "40"
                                          << "35" << 43.5 << 0 << QStringList();
    // 35.5 is above the field's maximum of 35, so it is written back as 35, giving one nested run
    // and a limit of 78.5 - 35 = 43.5.
    QTest::newRow("above the maximum is cut") << "40"
                                              << "35.5"
                                              << "40"
                                              << "35" << 43.5 << 1 << QStringList();
    // With a limit of 43.5, the density 50 is above it and is cut to the limit's text.
    QTest::newRow("cut also cuts the density") << "50"
                                               << "40"
                                               << "43.5"
                                               << "35" << 43.5 << 1 << QStringList();
    QTest::newRow("typed 104 is cut at once") << "60"
                                              << "104"
                                              << "43.5"
                                              << "35" << 43.5 << 1 << QStringList();
    // The parse keeps enough digits to see this as above 35, so it is cut like 35.5.
    QTest::newRow("extra digits count as above") << "40"
                                                 << "35.00000000000000001"
                                                 << "40"
                                                 << "35" << 43.5 << 1 << QStringList();
    QTest::newRow("density at the new limit stays") << "48.5"
                                                    << "30"
                                                    << "48.5"
                                                    << "30" << 48.5 << 0 << QStringList();
    QTest::newRow("no dot gain") << "100"
                                 << "0"
                                 << "78.5"
                                 << "0" << 78.5 << 0 << QStringList();
    QTest::newRow("negative dot gain raises the limit") << "80"
                                                        << "-5"
                                                        << "80"
                                                        << "-5" << 83.5 << 0 << QStringList();
    // A lone point parses as 0, so the limit is the full 78.5.
    QTest::newRow("lone separator reads as 0") << "40"
                                               << "."
                                               << "40"
                                               << "." << 78.5 << 0 << QStringList();
    // 78.5 + 1E400 is beyond a double, so the overflow is shown and the limit stays at the 68.5 it
    // had.
    QTest::newRow("limit beyond a double overflows") << "40"
                                                     << "-1E400"
                                                     << "40"
                                                     << "-1E400" << 68.5 << 0 << QStringList{overflow};
    QTest::newRow("empty dot gain keeps the limit") << "40"
                                                    << ""
                                                    << "40"
                                                    << "" << 68.5 << 0 << QStringList{notANumber("")};
    QTest::newRow("letters keep the limit") << "40"
                                            << "1x"
                                            << "40"
                                            << "1x" << 68.5 << 0 << QStringList{notANumber("1x")};
    // The limit is set from the dot gain (78.5 - 20 = 58.5) before the density fails to parse.
    QTest::newRow("bad density after the limit") << "abc"
                                                 << "20"
                                                 << "abc"
                                                 << "20" << 58.5 << 0 << QStringList{notANumber("abc")};
    // The nested run fails on the density, then the outer run fails again.
    QTest::newRow("cut with a bad density, two boxes")
        << "abc"
        << "40"
        << "abc"
        << "35" << 43.5 << 1 << QStringList{notANumber("abc"), notANumber("abc")};
}

void TestPlateChecks::verifyDotGain()
{
    QFETCH(QString, density);
    QFETCH(QString, dotGain);
    QFETCH(QString, densityAfter);
    QFETCH(QString, dotGainAfter);
    QFETCH(double, limit);
    QFETCH(int, nestedRuns);
    QFETCH(QStringList, shown);

    RecordingDialogs dialogs;
    Plate plate(density, dotGain);
    // The check is called directly, not through writeText, so dotGainChecks counts only the nested
    // runs.
    platform::guarded([&] { plate.checks.verifyDotGain(pointComma); });

    QCOMPARE(plate.density.text, densityAfter);
    QCOMPARE(plate.dotGain.text, dotGainAfter);
    QCOMPARE(plate.checks.densityLimit(), limit);
    QCOMPARE(plate.dotGainChecks, nestedRuns);
    QCOMPARE(dialogs.take(), shown);
}

void TestPlateChecks::verifyDensity_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("densityAfter");
    QTest::addColumn<QStringList>("shown");

    // Only an upper cut is made: low and negative densities pass untouched, and 1E400 is cut like
    // any other value above the limit.
    QTest::newRow("at the limit stays") << "68.5"
                                        << "68.5" << QStringList();
    QTest::newRow("above the limit is cut") << "68.6"
                                            << "68.5" << QStringList();
    QTest::newRow("far above") << "1E400"
                               << "68.5" << QStringList();
    QTest::newRow("below the minimum passes") << "0.5"
                                              << "0.5" << QStringList();
    QTest::newRow("negative passes") << "-20"
                                     << "-20" << QStringList();
    QTest::newRow("not a number") << "4O"
                                  << "4O" << QStringList{notANumber("4O")};
}

void TestPlateChecks::verifyDensity()
{
    QFETCH(QString, density);
    QFETCH(QString, densityAfter);
    QFETCH(QStringList, shown);

    RecordingDialogs dialogs;
    // verifyDotGain is never run here, so the limit stays InitialDensityLimit whatever the dot
    // gain text.
    Plate plate(density, QStringLiteral("10"));
    platform::guarded([&] { plate.checks.verifyDensity(pointComma); });
    QCOMPARE(plate.density.text, densityAfter);
    QCOMPARE(plate.checks.densityLimit(), model::InitialDensityLimit);
    QCOMPARE(dialogs.take(), shown);
}

void TestPlateChecks::cutDensityDoesNotComeBack()
{
    RecordingDialogs dialogs;
    Plate plate(QStringLiteral("60"), QStringLiteral("10"));
    // Going through writeText raises the change event as typing would: 104 is cut to 35 and the
    // density 60 is cut to 43.5.
    plate.dotGain.writeText(QStringLiteral("104"));
    QCOMPARE(plate.density.text, QStringLiteral("43.5"));
    // A smaller dot gain raises the limit to 68.5, but the density that was cut is not written
    // back to 60.
    plate.dotGain.writeText(QStringLiteral("10"));
    QCOMPARE(plate.checks.densityLimit(), 68.5);
    QCOMPARE(plate.density.text, QStringLiteral("43.5"));
    plate.checks.resetDensityLimit();
    QCOMPARE(plate.checks.densityLimit(), 68.5);
    // No row here reads text that fails to parse, so no dialog may appear.
    QVERIFY(dialogs.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestPlateChecks)
#include "tst_platechecks.moc"
