/*
 * Drives the main window through Qt Test the way a user would, with mouse clicks, key presses and
 * pastes. It checks field texts, density limits, result labels, swatch grey levels and the dialogs
 * the window raises. Before each test, init builds a fresh dialog recorder and a fresh window set
 * to point separators. After each test, cleanup destroys the window and fails if any recorded
 * dialog was left unclaimed. Helpers find widgets by object name, so every test depends on the
 * window's names. The expected limits follow 78.5 minus the plate's dot gain: 10 gives 68.5, 35
 * gives 43.5 and 30 gives 48.5.
 */
#include "controls/NumEdit.h"
#include "model/PlateFields.h"
#include "numbers/NumberText.h"
#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui/Help.h"
#include "ui/Main.h"

#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Builds the recorded text of a rejected number: the "error: " kind, the quoted text and a final
// period. For example, "x" gives "error: 'x' is not a valid floating point value.".
QString notANumber(const QString& text)
{
    return QStringLiteral("error: '%1' is not a valid floating point value.").arg(text);
}

} // namespace

// Qt Test calls init before each test function and cleanup after it, so every test starts from a
// newly built window in its start state.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any window exists; opensWithDefaults expects this title on the window.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void init();
    void cleanup();

    void opensWithDefaults();
    void layoutHoldsTheModelsLimits_data();
    void layoutHoldsTheModelsLimits();
    void calculateAfterStart();
    void exitCheckRunsBeforeCalculate();
    void dotGainIsCheckedWhileTyping();
    void notANumberStopsTheCalculation_data();
    void notANumberStopsTheCalculation();
    void resetRestoresEverything();
    void tabOrder();
    void enterAndEscapeDoNothingInAField();
    void enterPressesTheFocusedButton();
    void decimalCommaLocale();
    void separatorsFollowALocaleChange();
    void pastedDotGains_data();
    void pastedDotGains();
    void failedRadiusIsReportedAndCountsAsNoDots();
    void fieldsAreReadInTheOrderOfTheSteps();
    void helpFromTheMenuAndFromTheHelpWindow();
    void exitFromTheMenu();
    void altKeysInAFieldBelongToTheMenus();

private:
    // Looks the widget up by object name among the window's descendants.
    TNumEdit* field(const char* name) const { return m_window->findChild<TNumEdit*>(name); }
    QString label(const char* name) const { return m_window->findChild<QLabel*>(name)->text(); }
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(name); }
    int greyLevel(const char* swatch) const;
    // The three result labels in the order minimum, average, maximum; before any calculation each
    // reads "0", without decimals.
    QStringList results() const { return {label("MinCoverLbl"), label("AvgCoverLbl"), label("MaxCoverLbl")}; }
    void replaceText(TNumEdit* edit, const QString& text);
    void pasteOver(TNumEdit* edit, const QString& text);

    // Optional so that init can build a new recorder for each test and cleanup can drop it once it
    // has been checked.
    std::optional<RecordingDialogs> m_dialogs;
    // Owned here and reset first in cleanup, so the recorder always outlives the window.
    std::unique_ptr<TMainFrm> m_window;
};

void TestMainWindow::init()
{
    // Made before the window, and replaced for each test, so no dialog from an earlier test can
    // leak into this one.
    m_dialogs.emplace();
    m_window = std::make_unique<TMainFrm>();
    // Fixed point separators make expected texts such as "68.5" and "83.71" independent of the
    // machine's regional settings. decimalCommaLocale and separatorsFollowALocaleChange change
    // them on purpose.
    m_window->setSeparators(platform::PointSeparators);
    m_window->show();
    // The focus checks through QApplication::focusWidget need the window to be the active one.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    // Every dialog a test provokes must have been claimed with take(); any left over fail the test
    // and are listed one per line in the message.
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_dialogs.reset();
}

int TestMainWindow::greyLevel(const char* swatch) const
{
    const QColor colour = m_window->findChild<QWidget*>(swatch)->palette().color(QPalette::Window);
    // Only a colour with three equal channels counts as grey: (153,153,153) gives 153. Any other
    // colour gives -1, which fails every comparison with a level from 0 to 255.
    if (colour.red() != colour.green() || colour.green() != colour.blue())
        return -1;
    return colour.red();
}

// Selects the field's whole text with the mouse and keyboard and types over it.
void TestMainWindow::replaceText(TNumEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Clicks into the field, selects its whole text and pastes over it.
void TestMainWindow::pasteOver(TNumEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Pasting goes through the system clipboard, so it can bring in characters that typing into
    // the field would not, such as a minus.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Checks the start state: default values and bounds, "0" results, a white maximum swatch, both
// limits at 68.5 (78.5 less the start dot gain of 10), and focus on density 1 with its text
// selected so that typing replaces it.
void TestMainWindow::opensWithDefaults()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tessellon"));
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("40"));
    QCOMPARE(field("Density2Edit")->text(), QStringLiteral("60"));
    QCOMPARE(field("DotGain1Edit")->text(), QStringLiteral("10"));
    QCOMPARE(field("DotGain2Edit")->text(), QStringLiteral("10"));
    QCOMPARE(field("DotGain1Edit")->MaxValue(), 35.0L);
    QCOMPARE(field("Density1Edit")->MinValue(), 1.0L);
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
    QCOMPARE(greyLevel("MaxShape"), 255);
    QCOMPARE(m_window->Density1Limit(), 68.5);
    QCOMPARE(m_window->Density2Limit(), 68.5);
    QCOMPARE(QApplication::focusWidget(), field("Density1Edit"));
    QCOMPARE(field("Density1Edit")->selectedText(), QStringLiteral("40"));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize()); // not resizable
}

// The stored layout repeats the model's bounds and start values: the window's
// checks read the fields' bounds, tessellon-calc the model's.
void TestMainWindow::layoutHoldsTheModelsLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("start");

    const auto& defaults = model::DefaultPlates;
    // Densities take the model's minimum as their lower bound; the dot gain rows below use 0.
    QTest::newRow("density 1") << "Density1Edit" << model::DensityMinValue << model::DensityMaxValue
                               << defaults[0].density;
    QTest::newRow("dot gain 1") << "DotGain1Edit" << 0.0 << model::DotGainMaxValue << defaults[0].dotGain;
    QTest::newRow("density 2") << "Density2Edit" << model::DensityMinValue << model::DensityMaxValue
                               << defaults[1].density;
    QTest::newRow("dot gain 2") << "DotGain2Edit" << 0.0 << model::DotGainMaxValue << defaults[1].dotGain;
}

void TestMainWindow::layoutHoldsTheModelsLimits()
{
    QFETCH(QString, name);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, start);

    const TNumEdit* edit = m_window->findChild<TNumEdit*>(name);
    QCOMPARE(edit->MinValue(), static_cast<long double>(minValue));
    QCOMPARE(edit->MaxValue(), static_cast<long double>(maxValue));
    // The start text is the model's start value in the general form with point separators, so 40
    // gives "40".
    QCOMPARE(edit->text(), platform::floatToText(start, platform::PointSeparators));
    // The limits are checked in every row, although they do not depend on the row's field.
    QCOMPARE(m_window->Density1Limit(), model::InitialDensityLimit);
    QCOMPARE(m_window->Density2Limit(), model::InitialDensityLimit);
    const QString coverageLimit = platform::floatToText(model::CoverageLimit, platform::PointSeparators);
    // Label16 must quote the model's coverage limit, with a blank before it and a percent sign
    // after it.
    QVERIFY(
        m_window->findChild<QLabel*>("Label16")->text().contains(QStringLiteral(" %1%").arg(coverageLimit)));
}

void TestMainWindow::calculateAfterStart()
{
    // Uses the start values: densities 40 and 60, dot gains 10 and 10.
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(results(), QStringList({"70.00", "83.71", "97.43"}));
    const QList<std::pair<const char*, int>> swatches = {{"Density1Shape", 153},
                                                         {"Density2Shape", 102},
                                                         {"DensityDotGain1Shape", 128},
                                                         {"DensityDotGain2Shape", 76},
                                                         {"MinShape", 76},
                                                         {"AvgShape", 42},
                                                         {"MaxShape", 7}};
    // Each swatch must be a pure grey of the listed level; a coloured swatch gives -1 and fails.
    for (const auto& [swatch, level] : swatches)
        QCOMPARE(greyLevel(swatch), level);
}

void TestMainWindow::exitCheckRunsBeforeCalculate()
{
    // Typing 90 puts density 1 above its limit of 68.5, but a density is only checked when its
    // field is left.
    replaceText(field("Density1Edit"), QStringLiteral("90"));
    // Clicking Calculate takes focus from the field first, which cuts 90 to 68.5. The calculation
    // then uses 68.5, so its results differ from the 70.00/83.71/97.43 of the start values.
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("68.5"));
    QCOMPARE(results(), QStringList({"78.50", "89.25", "99.99"}));
}

void TestMainWindow::dotGainIsCheckedWhileTyping()
{
    replaceText(field("Density1Edit"), QStringLiteral("50"));
    TNumEdit* dotGain = field("DotGain1Edit");
    QTest::mouseClick(dotGain, Qt::LeftButton); // leaves density 1: 50 is within 68.5
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("50"));
    // end(false) puts the cursor after "10" without selecting anything, so the next key appends to
    // the text.
    dotGain->end(false);
    QTest::keyClick(dotGain, Qt::Key_4); // 104 is cut to 35 at once
    QCOMPARE(dotGain->text(), QStringLiteral("35"));
    // The new dot gain of 35 lowers the limit to 78.5 − 35 = 43.5. The density of 50 now lies
    // above it and is cut at once, while the dot gain field still has focus.
    QCOMPARE(m_window->Density1Limit(), 43.5);
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("43.5"));
    // Backspace leaves "3", which gives a limit of 78.5 − 3 = 75.5.
    QTest::keyClick(dotGain, Qt::Key_Backspace);
    QCOMPARE(m_window->Density1Limit(), 75.5);
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("43.5")); // a cut density does not come back
}

void TestMainWindow::notANumberStopsTheCalculation_data()
{
    QTest::addColumn<QByteArray>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // A dot gain is checked on every change and when it is left; a density
    // only when it is left.  The calculation then fails on the same text.
    QTest::newRow("dot gain 1") << QByteArray("DotGain1Edit") << "x"
                                << QStringList{notANumber("x"), notANumber("x"), notANumber("x")};
    QTest::newRow("dot gain 2") << QByteArray("DotGain2Edit") << "x"
                                << QStringList{notANumber("x"), notANumber("x"), notANumber("x")};
    QTest::newRow("density 1") << QByteArray("Density1Edit") << "4x"
                               << QStringList{notANumber("4x"), notANumber("4x")};
    QTest::newRow("density 2") << QByteArray("Density2Edit") << "4x"
                               << QStringList{notANumber("4x"), notANumber("4x")};
}

void TestMainWindow::notANumberStopsTheCalculation()
{
    QFETCH(QByteArray, fieldName);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    // The first calculation gives results and swatches that the failing calculation must leave
    // untouched.
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    const QStringList before = results();
    const int swatchBefore = greyLevel("Density1Shape");
    // Typing "x" over the selection is one change, and so one check for a dot gain. "4x" is two
    // keystrokes, but a density is not checked on changes. Leaving the field for Calculate adds
    // one check, and the calculation adds one more. That gives three messages for a dot gain and
    // two for a density.
    replaceText(field(fieldName.constData()), text);
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    // The recorded dialog texts, in the order they were shown.
    QCOMPARE(m_dialogs->take(), shown);
    QCOMPARE(results(), before);
    QCOMPARE(greyLevel("Density1Shape"), swatchBefore);
}

void TestMainWindow::resetRestoresEverything()
{
    replaceText(field("Density2Edit"), QStringLiteral("20"));
    replaceText(field("DotGain2Edit"), QStringLiteral("30"));
    replaceText(field("Density1Edit"), QStringLiteral("5"));
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    // A dot gain 2 of 30 gives a limit of 78.5 − 30 = 48.5 for density 2.
    QCOMPARE(m_window->Density2Limit(), 48.5);
    QVERIFY(results() != QStringList({"0", "0", "0"}));

    // Reset must restore the start values and limits, the unformatted "0" results and the white
    // (255) swatches.
    QTest::mouseClick(button("ResetBtn"), Qt::LeftButton);
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("40"));
    QCOMPARE(field("Density2Edit")->text(), QStringLiteral("60"));
    QCOMPARE(field("DotGain1Edit")->text(), QStringLiteral("10"));
    QCOMPARE(field("DotGain2Edit")->text(), QStringLiteral("10"));
    QCOMPARE(m_window->Density1Limit(), 68.5);
    QCOMPARE(m_window->Density2Limit(), 68.5);
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
    for (const char* swatch : {"Density1Shape", "Density2Shape", "DensityDotGain1Shape",
                               "DensityDotGain2Shape", "MinShape", "AvgShape", "MaxShape"})
        QCOMPARE(greyLevel(swatch), 255);
}

void TestMainWindow::tabOrder()
{
    // Focus starts in density 1, so the first Tab reaches dot gain 1 and the cycle ends back at
    // density 1.
    const QList<QWidget*> expected = {field("DotGain1Edit"), button("CalculateBtn"), button("ResetBtn"),
                                      field("Density2Edit"), field("DotGain2Edit"),  field("Density1Edit")};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Going back from density 1 reaches dot gain 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), field("DotGain2Edit"));
    QCOMPARE(field("DotGain2Edit")->selectedText(), QStringLiteral("10")); // keyboard entry selects all
}

void TestMainWindow::enterAndEscapeDoNothingInAField()
{
    TNumEdit* density = field("Density1Edit");
    // None of Return, Enter or Escape may close the window, move focus, change the text or start a
    // calculation.
    QTest::keyClick(density, Qt::Key_Return);
    QTest::keyClick(density, Qt::Key_Enter);
    QTest::keyClick(density, Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QCOMPARE(QApplication::focusWidget(), density);
    QCOMPARE(density->text(), QStringLiteral("40"));
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    // Two Tabs from density 1 pass dot gain 1 and land on Calculate.
    QTest::keyClick(field("Density1Edit"), Qt::Key_Tab);
    QTest::keyClick(field("DotGain1Edit"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button("CalculateBtn"));
    // Return on the focused Calculate button runs the calculation with the start values.
    QTest::keyClick(button("CalculateBtn"), Qt::Key_Return);
    QCOMPARE(results(), QStringList({"70.00", "83.71", "97.43"}));
    QTest::keyClick(button("CalculateBtn"), Qt::Key_Tab);
    // Space on the focused Reset button resets the results to "0".
    QTest::keyClick(button("ResetBtn"), Qt::Key_Space);
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
}

void TestMainWindow::decimalCommaLocale()
{
    // Decimal comma with point grouping.
    m_window->setSeparators({QLatin1Char(','), QLatin1Char('.')});
    replaceText(field("Density1Edit"), QStringLiteral("12.5")); // "." types the locale's ","
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("12,5"));
    // Each key is checked here: "35" passes, "35," reads as 35, and "35,5" exceeds the maximum of
    // 35 and is cut to "35". The limit then drops to 43.5, which leaves density 1's 12,5 as it is.
    replaceText(field("DotGain1Edit"), QStringLiteral("35.5"));
    QCOMPARE(field("DotGain1Edit")->text(), QStringLiteral("35"));
    QCOMPARE(m_window->Density1Limit(), 43.5);
    // The density's 1234 is not checked while it is typed; leaving the field for Calculate cuts it
    // to the limit of 68,5.
    replaceText(field("Density2Edit"), QStringLiteral("1234"));
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(field("Density2Edit")->text(), QStringLiteral("68,5"));
    QCOMPARE(results(), QStringList({"78,50", "89,06", "99,62"}));
}

// The window follows the regional settings while it runs: fields, checks and
// results use the system's separators again after a change is announced.
void TestMainWindow::separatorsFollowALocaleChange()
{
    // A semicolon as the decimal separator and an underscore for grouping, so the typed "." shows
    // up as ";".
    m_window->setSeparators({QLatin1Char(';'), QLatin1Char('_')});
    replaceText(field("Density1Edit"), QStringLiteral("12.5"));
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("12;5"));

    // A LocaleChange event sent to the application makes the window take the system's separators
    // again.
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    const platform::Separators system = platform::systemSeparators();
    QCOMPARE(m_window->separators(), system);
    replaceText(field("Density1Edit"), QStringLiteral("12.5"));
    // The expected texts are built from the system separators, so the test holds under any
    // regional settings.
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("12") + system.decimal + QStringLiteral("5"));
    replaceText(field("DotGain1Edit"), QStringLiteral("35.5"));
    QCOMPARE(field("DotGain1Edit")->text(), QStringLiteral("35"));
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    // Only the point is swapped for the system's decimal separator; no result here reaches a
    // thousand, so grouping never appears.
    QCOMPARE(results(),
             QStringList({"70.00", "83.55", "97.10"}).replaceInStrings(".", QString(system.decimal)));
}

void TestMainWindow::pastedDotGains_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QStringList>("shown");

    // The minus key is swallowed in these fields, but a paste is not filtered.
    QTest::newRow("negative raises the limit") << "-5" << 83.5 << QStringList();
    // This value overflows with one message and leaves the limit at 68.5.
    QTest::newRow("beyond a double overflows")
        << "-1E400" << 68.5 << QStringList{"error: Floating point overflow."};
    QTest::newRow("a sentence") << "ten percent" << 68.5 << QStringList{notANumber("ten percent")};
    // Pasted bidirectional controls cannot turn the message around.
    QTest::newRow("right-to-left controls")
        << QString::fromUtf16(u"\u200F12\u202E5") << 68.5 << QStringList{notANumber("<U+200F>12<U+202E>5")};
}

void TestMainWindow::pastedDotGains()
{
    QFETCH(QString, pasted);
    QFETCH(double, limit);
    QFETCH(QStringList, shown);

    TNumEdit* dotGain = field("DotGain1Edit");
    QTest::mouseClick(dotGain, Qt::LeftButton);
    // A typed minus must leave "10" unchanged.
    QTest::keyClick(dotGain, Qt::Key_Minus);
    QCOMPARE(dotGain->text(), QStringLiteral("10"));
    QTest::keyClick(dotGain, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(dotGain, Qt::Key_V, Qt::ControlModifier);
    // The field keeps the pasted text exactly, even when the text is rejected.
    QCOMPARE(dotGain->text(), pasted);
    QCOMPARE(m_window->Density1Limit(), limit);
    QCOMPARE(m_dialogs->take(), shown);
}

void TestMainWindow::failedRadiusIsReportedAndCountsAsNoDots()
{
    TNumEdit* density = field("Density1Edit");
    // Focus is still in density 1 from the start, so Ctrl+A selects its text without a click.
    QTest::keyClick(density, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("-20")); // effective coverage -10
    QTest::keyClick(density, Qt::Key_V, Qt::ControlModifier);
    // The calculation raises one message, and all three results come out equal at 70.00.
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(m_dialogs->take(), QStringList{"message:  Error in calculation of R value"});
    QCOMPARE(results(), QStringList({"70.00", "70.00", "70.00"}));
}

// Plate 1's effective coverage is computed before density 2 is read: its
// overflow (-1E308 plus -1E308) is the calculation's error, not the bad density 2.
void TestMainWindow::fieldsAreReadInTheOrderOfTheSteps()
{
    // Each pasteOver click leaves the previous field, so that field is checked. Density 1's −1E308
    // lies below its limit, and dot gain 1's −1E308 raises the limit.
    pasteOver(field("Density1Edit"), QStringLiteral("-1E308"));
    pasteOver(field("DotGain1Edit"), QStringLiteral("-1E308")); // limit 78.5 + 1E308 still fits
    pasteOver(field("Density2Edit"), QStringLiteral("x"));
    QCOMPARE(m_dialogs->take(), QStringList());
    QCOMPARE(field("DotGain2Edit")->text(), QStringLiteral("10"));

    // Leaving density 2 checks plate 2 and fails on "x"; then the calculation.
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    // The check of density 2 comes before the calculation's own error.
    QCOMPARE(m_dialogs->take(), QStringList({notANumber("x"), "error: Floating point overflow."}));
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
    // The swatch stays white (255) after the failed calculation.
    QCOMPARE(greyLevel("Density1Shape"), 255);

    // With a number in density 2 the same plate 1 still stops the calculation.
    pasteOver(field("Density2Edit"), QStringLiteral("60"));
    QTest::mouseClick(button("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(m_dialogs->take(), QStringList({"error: Floating point overflow."}));
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
}

void TestMainWindow::helpFromTheMenuAndFromTheHelpWindow()
{
    // Focus starts in density 1 with "40" selected, so the typed "90" replaces it. F1 must not
    // count as leaving the field, or 90 would be cut to 68.5.
    QTest::keyClicks(field("Density1Edit"), QStringLiteral("90")); // over the selected 40
    QTest::keyClick(field("Density1Edit"), Qt::Key_F1);
    QVERIFY(HelpFrm);
    QVERIFY(QTest::qWaitForWindowActive(HelpFrm));
    // A guarded pointer to the first help window. Comparing it with HelpFrm later shows whether
    // the same window was reused.
    QPointer<THelpFrm> help = HelpFrm;
    QCOMPARE(QApplication::focusWidget()->window(), help.data());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); // F1 in the help window itself
    QCOMPARE(HelpFrm.data(), help.data());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // F1 from the main window raises the existing help window; its activation can come later,
    // hence QTRY_VERIFY.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); // brings the same window to the front
    QCOMPARE(HelpFrm.data(), help.data());
    QTRY_VERIFY(QApplication::activeWindow() == help.data());
    // Exactly one help window is a child of the main window.
    QCOMPARE(m_window->findChildren<THelpFrm*>().size(), 1);
    // A short cut and another window's activation are no exit from the field.
    QCOMPARE(field("Density1Edit")->text(), QStringLiteral("90"));
}

void TestMainWindow::exitFromTheMenu()
{
    QMenuBar* menuBar = m_window->menuBar();
    QAction* file = menuBar->actions().at(0);
    QCOMPARE(file->text(), QStringLiteral("File"));
    // Clicks the centre of the File entry; the popup appears asynchronously, hence QTRY_VERIFY
    // below.
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* exit = menu->actions().at(0);
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
    // Exit hides the window; the window object itself is destroyed later, in cleanup.
    QTRY_VERIFY(!m_window->isVisible());
}

// Alt with a letter opens the menu it names; with a key no menu takes, it types
// nothing and runs no check.
void TestMainWindow::altKeysInAFieldBelongToTheMenus()
{
    TNumEdit* dotGain = field("DotGain1Edit");
    dotGain->setFocus();
    dotGain->setText(QStringLiteral("10"));
    // Neither Alt+X nor Alt+1 may type anything into the field.
    QTest::keyClick(dotGain, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(dotGain, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(dotGain->text(), QStringLiteral("10"));

    // Alt+H opens the menu whose object name is Help1. Escape closes it, and the field must keep
    // its text.
    QTest::keyClick(dotGain, Qt::Key_H, Qt::AltModifier);
    QMenu* helpMenu = m_window->findChild<QMenu*>(QStringLiteral("Help1"));
    QTRY_VERIFY(helpMenu->isVisible());
    QTest::keyClick(helpMenu, Qt::Key_Escape);
    QTRY_VERIFY(!helpMenu->isVisible());
    QCOMPARE(dotGain->text(), QStringLiteral("10"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
