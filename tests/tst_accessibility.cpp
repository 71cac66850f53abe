/*
 * Builds a fresh main window for each test and checks what Qt's accessibility interfaces report
 * for it: each number field's role, name, value and two-way label relation, the result labels'
 * names before and after Calculate and Reset, the grey-level descriptions of the swatches, and the
 * order of the two plate panels in the tree. init makes the recording dialogs before the window
 * and cleanup destroys the window before checking them, so any message box raised while the window
 * is built, used or closed fails the test.
 */
#include "controls/NumEdit.h"
#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

// What a screen reader meets in the main window, through Qt's accessibility
// interfaces (the ones AT-SPI reads).
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any window exists, so every window built by init sees the same application
    // title.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void init();
    void cleanup();

    void fieldsAreNamedAndLabelled_data();
    void fieldsAreNamedAndLabelled();
    void resultsCarryTheirFigures();
    void swatchesDescribeTheirGrey();
    void plateOneComesFirst();

private:
    // These helpers find a widget by object name anywhere under the window and use its interface
    // directly, so every name passed to them must exist.
    QAccessibleInterface* accessible(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(m_window->findChild<QWidget*>(name));
    }
    QString nameOf(const char* name) const { return accessible(name)->text(QAccessible::Name); }
    QString descriptionOf(const char* name) const { return accessible(name)->text(QAccessible::Description); }
    void click(const char* button)
    {
        QTest::mouseClick(m_window->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Held in an optional so that each test gets an empty recorder; cleanup reads its `shown` list
    // of the dialogs that appeared.
    std::optional<RecordingDialogs> m_dialogs;
    std::unique_ptr<TMainFrm> m_window;
};

void TestAccessibility::init()
{
    // Made before the window so that a dialog opened while the window is being built is recorded
    // too.
    m_dialogs.emplace();
    m_window = std::make_unique<TMainFrm>();
    // A point as decimal separator makes the figures read "70.00 %" whatever the test machine's
    // locale.
    m_window->setSeparators(platform::PointSeparators);
    m_window->show();
    // Clicks and accessibility queries in the tests need the window shown and active first.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestAccessibility::cleanup()
{
    // The window is destroyed before the check so dialogs raised while it closes count as well;
    // the failure message lists every recorded dialog.
    m_window.reset();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_dialogs.reset();
}

void TestAccessibility::fieldsAreNamedAndLabelled_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("density 1") << "Density1Edit"
                               << "Screen density, plate 1 (%)"
                               << "Screen Density 1";
    QTest::newRow("dot gain 1") << "DotGain1Edit"
                                << "Dot gain, plate 1 (%)"
                                << "Dot Gain 1";
    QTest::newRow("density 2") << "Density2Edit"
                               << "Screen density, plate 2 (%)"
                               << "Screen Density 2";
    QTest::newRow("dot gain 2") << "DotGain2Edit"
                                << "Dot gain, plate 2 (%)"
                                << "Dot Gain 2";
}

// Each field has its name, its caption as its label (both ways), and its text
// as its value; the captions look as they did, with no mnemonic.
void TestAccessibility::fieldsAreNamedAndLabelled()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Kept in a named QByteArray so the pointer from constData stays valid while the lookup runs.
    const QByteArray fieldName = field.toLatin1();
    QAccessibleInterface* edit = accessible(fieldName.constData());
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->text(QAccessible::Name), name);
    // The value is compared with the widget's own text rather than a fixed string, so this holds
    // whatever the field starts with.
    QCOMPARE(edit->text(QAccessible::Value), m_window->findChild<TNumEdit*>(field)->text());

    const auto labels = edit->relations(QAccessible::Label);
    // Exactly one label: a second caption pointing at the same field would fail here.
    QCOMPARE(labels.size(), 1);
    QAccessibleInterface* label = labels.first().first;
    // The class name is checked first so that the static_cast below only ever sees a real QLabel.
    QCOMPARE(label->object()->metaObject()->className(), "QLabel");
    QCOMPARE(static_cast<QLabel*>(label->object())->text(), caption);
    const auto labelled = label->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    // Interface pointers can be compared because Qt hands out one cached interface per object.
    QCOMPARE(labelled.first().first, edit);
}

void TestAccessibility::resultsCarryTheirFigures()
{
    // Before any calculation the figure has no decimals; after Calculate it has two.
    QCOMPARE(nameOf("MinCoverLbl"), QStringLiteral("Minimum coverage: 0 %"));
    click("CalculateBtn");
    QCOMPARE(nameOf("MinCoverLbl"), QStringLiteral("Minimum coverage: 70.00 %"));
    QCOMPARE(nameOf("AvgCoverLbl"), QStringLiteral("Average coverage: 83.71 %"));
    QCOMPARE(nameOf("MaxCoverLbl"), QStringLiteral("Maximum coverage: 97.43 %"));
    // Reset brings the names back to the zero form.
    click("ResetBtn");
    QCOMPARE(nameOf("AvgCoverLbl"), QStringLiteral("Average coverage: 0 %"));
}

void TestAccessibility::swatchesDescribeTheirGrey()
{
    QCOMPARE(nameOf("Density1Shape"), QStringLiteral("Shade of density 1"));
    QCOMPARE(nameOf("MaxShape"), QStringLiteral("Shade of the maximum coverage"));
    QCOMPARE(descriptionOf("Density1Shape"), QStringLiteral("Grey level 255 of 255, white"));
    click("CalculateBtn");
    QCOMPARE(descriptionOf("Density1Shape"), QStringLiteral("Grey level 153 of 255"));
    QCOMPARE(descriptionOf("DensityDotGain2Shape"), QStringLiteral("Grey level 76 of 255"));
    QCOMPARE(descriptionOf("MaxShape"), QStringLiteral("Grey level 7 of 255"));
    click("ResetBtn");
    QCOMPARE(descriptionOf("MaxShape"), QStringLiteral("Grey level 255 of 255, white"));
}

// A screen reader walks the tree in order: plate 1's panel before plate 2's.
// The keyboard keeps its own order (plate 2 first, tested with the window).
void TestAccessibility::plateOneComesFirst()
{
    QAccessibleInterface* panel = accessible("Panel1");
    // indexOfChild gives -1 for a widget that is not a direct child of Panel1, which the next
    // check rejects before the order is compared.
    const int plate1 = panel->indexOfChild(accessible("Panel6"));
    const int plate2 = panel->indexOfChild(accessible("Panel5"));
    QVERIFY(plate1 >= 0 && plate2 >= 0);
    QVERIFY(plate1 < plate2);
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
