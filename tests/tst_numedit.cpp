/*
 * Qt Test suite for TNumEdit, a numeric line edit: it drives the field with real key and mouse
 * events and checks its text, caret, value reads and writes, bounds, signals and message boxes.
 * Before each test, init builds a fresh visible field with '.' as its decimal separator and starts
 * a RecordingDialogs log. After each test, cleanup destroys the field and fails if any box was
 * left in that log. Most tests pair a _data function, whose rows become QFETCH columns, with a
 * body run once per row. ExitWindow puts two fields in one window and logs the order in which the
 * first is left and another control is entered.
 */
#include "controls/NumEdit.h"
#include "numbers/AppError.h"
#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui_NumEditForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

namespace {

using EditAction = std::function<void(TNumEdit&)>;

// The second member is ',' unless the decimal is ','. For example, withDecimal(',') gives {',',
// '.'} and withDecimal('/') gives {'/', ','}.
platform::Separators withDecimal(char decimal)
{
    return {QLatin1Char(decimal), QLatin1Char(decimal == ',' ? '.' : ',')};
}

// Two fields, a button and a label in one window, with a log of the order in
// which the first field is left, a control is entered and the button acts.
class ExitWindow : public QWidget {
public:
    // The in-class initializers have already created and parented all four widgets by the time
    // this body runs. Their creation order first, second, button, label is the default tab chain;
    // the label takes no focus, so Backtab from first wraps to button.
    ExitWindow()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* widget : std::initializer_list<QWidget*>{first, second, button, label})
            layout->addWidget(widget);
        // These names form the log text, as in "entered second".
        second->setObjectName(QStringLiteral("second"));
        button->setObjectName(QStringLiteral("button"));
        // The "&Density" mnemonic makes Alt+D move focus to second.
        label->setBuddy(second);
        // Only second and button are watched, so giving first focus before an action is never
        // logged.
        second->installEventFilter(this);
        button->installEventFilter(this);
        connect(first, &TNumEdit::exited, this, [this] { log << QStringLiteral("exited"); });
        connect(button, &QPushButton::clicked, this, [this] { log << QStringLiteral("clicked"); });
    }

    TNumEdit* first = new TNumEdit(this);
    TNumEdit* second = new TNumEdit(this);
    QPushButton* button = new QPushButton(QStringLiteral("Calculate"), this);
    QLabel* label = new QLabel(QStringLiteral("&Density"), this);
    QStringList log;

protected:
    // Logs focus-in and passes the event on unchanged through the base filter, so the controls
    // still receive it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            log << QStringLiteral("entered ") + watched->objectName();
        return QWidget::eventFilter(watched, event);
    }
};

using WindowAction = std::function<void(ExitWindow&)>;

} // namespace

// Registers the two std::function types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(EditAction)
Q_DECLARE_METATYPE(WindowAction)

class TestNumEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAsZeroAllowingBoth();
    void loadsFromStoredLayout();
    void typing_data();
    void typing();
    void altKeysTypeNothing_data();
    void altKeysTypeNothing();
    void minusKey_data();
    void minusKey();
    void assignedHandlerReplacesFilter();
    void valueWrites_data();
    void valueWrites();
    void valueReads_data();
    void valueReads();
    void boundWrites_data();
    void boundWrites();
    void changeEvent_data();
    void changeEvent();
    void equalWriteLeavesTheField();
    void exitEvent_data();
    void exitEvent();
    void keyboardEntrySelectsAll_data();
    void keyboardEntrySelectsAll();

private:
    // An optional, so each test gets a freshly emplaced recorder and cleanup can drop it.
    std::optional<RecordingDialogs> m_dialogs;
    std::unique_ptr<TNumEdit> m_edit;
};

// Runs before every test function and every data row. The window must be exposed before focus and
// key clicks reach the field.
void TestNumEdit::init()
{
    m_dialogs.emplace();
    m_edit = std::make_unique<TNumEdit>();
    m_edit->setSeparators(withDecimal('.'));
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
}

void TestNumEdit::cleanup()
{
    // The field goes first, so a box raised while it is destroyed still lands in the log taken
    // below.
    m_edit.reset();
    // A box a test did not take is a box nobody expected.
    const QStringList unexpected = m_dialogs->take();
    m_dialogs.reset();
    QCOMPARE(unexpected, QStringList());
}

// A field made in code, not loaded from a layout, shows 0 and takes a decimal
// separator and the sign from the keyboard; with both bounds 0 it holds any value.
void TestNumEdit::startsAsZeroAllowingBoth()
{
    QCOMPARE(m_edit->text(), QStringLiteral("0"));
    m_edit->setFocus();
    // The caret goes past the "0", so the keys below type "05,25"; ',' becomes '.', and then '-'
    // adds the sign and rewrites "05.25" as "-5.25".
    QTest::keyClick(m_edit.get(), Qt::Key_End);
    QTest::keyClicks(m_edit.get(), QStringLiteral("5,25-"));
    QCOMPARE(m_edit->text(), QStringLiteral("-5.25"));
    // One million comes back without an exponent or group separators.
    m_edit->setEValue(1e6L);
    QCOMPARE(m_edit->text(), QStringLiteral("1000000"));
}

// The form from the layout sets Density1Edit to 40 with bounds 1 to 100, decimals on and negatives
// off.
void TestNumEdit::loadsFromStoredLayout()
{
    QWidget form;
    Ui::NumEditForm ui;
    ui.setupUi(&form);
    TNumEdit* edit = ui.Density1Edit;
    QCOMPARE(edit->text(), QStringLiteral("40"));
    QCOMPARE(edit->MinValue(), 1.0L);
    QCOMPARE(edit->MaxValue(), 100.0L);
    QVERIFY(edit->AllowDec());
    QVERIFY(!edit->AllowNeg());

    // The same properties through the meta-object, as a form designer sets them.
    QCOMPARE(edit->property("eValue").toDouble(), 40.0);
    QCOMPARE(edit->property("MinValue").toDouble(), 1.0);
    // A maximum below the current 40 rewrites the text to the bound, as in boundWrites.
    QVERIFY(edit->setProperty("MaxValue", 35.0));
    QCOMPARE(edit->text(), QStringLiteral("35"));
    // iValue writes nothing while decimals are allowed (see valueWrites), so AllowDec is switched
    // off first.
    QVERIFY(edit->setProperty("AllowDec", false));
    QVERIFY(edit->setProperty("iValue", 7));
    QCOMPARE(edit->text(), QStringLiteral("7"));
}

void TestNumEdit::typing_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<bool>("allowDec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // Either the '.' key or the ',' key types the current decimal separator.
    QTest::newRow(". types the separator") << '.' << true << "12" << 2 << 0 << "."
                                           << "12.";
    QTest::newRow(", types the separator") << '.' << true << "12" << 2 << 0 << ","
                                           << "12.";
    QTest::newRow(". types the comma separator") << ',' << true << "12" << 2 << 0 << "."
                                                 << "12,";
    QTest::newRow(", types the comma separator") << ',' << true << "12" << 2 << 0 << ","
                                                 << "12,";
    // The separator goes in once: the first '.' types it, and the later ',' and '.' are swallowed,
    // so only the two 5s follow.
    QTest::newRow("separator only once") << '.' << true << "12" << 2 << 0 << ".5,.5"
                                         << "12.55";
    QTest::newRow("comma separator only once") << ',' << true << "12" << 2 << 0 << ",5.,5"
                                               << "12,55";
    // A separator already in the text swallows the key even when the selection covers it. The
    // selection is therefore not replaced, as the whole-text selection in the next row also shows.
    QTest::newRow("selection over the separator") << '.' << true << "1.5" << 1 << 1 << ".."
                                                  << "1.5";
    QTest::newRow("selection over the comma") << ',' << true << "1,5" << 0 << 3 << ",."
                                              << "1,5";
    // With decimals off, both separator keys are swallowed and the digit passes.
    QTest::newRow("no decimals swallows both") << '.' << false << "12" << 2 << 0 << ".,3"
                                               << "123";
    QTest::newRow("letters and blanks pass") << '.' << true << "12" << 2 << 0 << "a Z"
                                             << "12a Z";
    // Only the '.' and ',' keys are filtered. The '/' key types unchecked like a letter, while '.'
    // becomes '/' and is swallowed because the text already holds one.
    QTest::newRow("other separator typed unchecked") << '/' << true << "1/5" << 3 << 0 << "/."
                                                     << "1/5/";
}

void TestNumEdit::typing()
{
    QFETCH(char, decimal);
    QFETCH(bool, allowDec);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    m_edit->setSeparators(withDecimal(decimal));
    m_edit->setAllowDec(allowDec);
    m_edit->setText(text);
    // The selection is set after the text, because setting the text moves the caret.
    m_edit->setSelection(selectionStart, selectionLength);
    QTest::keyClicks(m_edit.get(), keys);
    QCOMPARE(m_edit->text(), expected);
}

void TestNumEdit::altKeysTypeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");

    // AltGr is modelled by the group-switch modifier; rows below also report it as Alt or as
    // Control+Alt.
    const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
    // Rows expecting "40" are keys held with Alt or Meta, which type nothing. Rows with AltGr type
    // their character.
    QTest::newRow("Alt+X") << int(Qt::Key_X) << "x" << Qt::KeyboardModifiers(Qt::AltModifier) << "40";
    QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << "X" << (Qt::AltModifier | Qt::ShiftModifier) << "40";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << "1" << Qt::KeyboardModifiers(Qt::AltModifier) << "40";
    QTest::newRow("Alt+comma") << int(Qt::Key_Comma) << "," << Qt::KeyboardModifiers(Qt::AltModifier) << "40";
    QTest::newRow("Alt+minus") << int(Qt::Key_Minus) << "-" << Qt::KeyboardModifiers(Qt::AltModifier) << "40";
    QTest::newRow("Alt on the keypad")
        << int(Qt::Key_5) << "5" << (Qt::AltModifier | Qt::KeypadModifier) << "40";
    QTest::newRow("Meta+X") << int(Qt::Key_X) << "x" << Qt::KeyboardModifiers(Qt::MetaModifier) << "40";
    QTest::newRow("AltGr+Q types @") << int(Qt::Key_At) << "@" << altGr << "40@";
    QTest::newRow("AltGr+E types the euro sign") << 0x20AC << QStringLiteral("\u20AC") << altGr << "40\u20AC";
    QTest::newRow("AltGr+Shift") << int(Qt::Key_questiondown) << QStringLiteral("\u00BF")
                                 << (altGr | Qt::ShiftModifier) << "40\u00BF";
    QTest::newRow("AltGr reported with Alt")
        << int(Qt::Key_BraceLeft) << "{" << (altGr | Qt::AltModifier) << "40{";
    QTest::newRow("AltGr as Control+Alt")
        << int(Qt::Key_At) << "@" << (Qt::ControlModifier | Qt::AltModifier) << "40@";
    // An AltGr character still passes the separator filter, so ',' becomes '.'.
    QTest::newRow("AltGr comma is the separator") << int(Qt::Key_Comma) << "," << altGr << "40.";
    QTest::newRow("no modifier types") << int(Qt::Key_X) << "x" << Qt::KeyboardModifiers() << "40x";
}

// Real key events, as the platform sends them: the key, its text and the
// modifiers held.
void TestNumEdit::altKeysTypeNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);

    m_edit->setText(QStringLiteral("40"));
    m_edit->setFocus();
    // A swallowed key must leave no change signal; a typed one gives exactly one.
    const QSignalSpy changes(m_edit.get(), &TNumEdit::textChanged);
    // The key, its text and the modifiers go in explicitly, so no text is derived from the key
    // code.
    QTest::sendKeyEvent(QTest::Click, m_edit.get(), Qt::Key(key), text, modifiers);
    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(changes.count(), expected == QLatin1String("40") ? 0 : 1);
}

void TestNumEdit::minusKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("allowDec");
    QTest::addColumn<bool>("allowNeg");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    // Adding the sign moves the caret one right, from 2 to 3.
    QTest::newRow("adds the sign, caret right") << "12.5" << 2 << 0 << true << true << "-"
                                                << "-12.5" << 3 << none;
    QTest::newRow("removes the sign, caret left") << "-12.5" << 3 << 0 << true << true << "-"
                                                  << "12.5" << 2 << none;
    // -0 is written as "0", and a result of 0 moves the caret right, from 0 to 1.
    QTest::newRow("0 stays, caret right") << "0" << 0 << 0 << true << true << "-"
                                          << "0" << 1 << none;
    // Removing the sign would put the caret at -1; it is held at 0.
    QTest::newRow("caret kept inside the text") << "-12.5" << 0 << 0 << true << true << "-"
                                                << "12.5" << 0 << none;
    // The caret would go to 2 but is held at the text length, 1.
    QTest::newRow("caret kept at the end") << "0" << 1 << 0 << true << true << "-"
                                           << "0" << 1 << none;
    // The caret starts from the selection start: 1 plus 1 for the sign gives 2, and the selection
    // is dropped.
    QTest::newRow("selection start counts") << "12.5" << 1 << 3 << true << true << "-"
                                            << "-12.5" << 2 << none;
    // "1.50" is rewritten as "-1.5", and the caret at 5 is held at the length, 4.
    QTest::newRow("text rewritten in general form") << "1.50" << 4 << 0 << true << true << "-"
                                                    << "-1.5" << 4 << none;
    QTest::newRow("leading zeros dropped") << "007" << 0 << 0 << true << true << "-"
                                           << "-7" << 1 << none;
    // Without decimals -2.5 rounds half to even, to -2, and the caret at 4 is held at 2.
    QTest::newRow("no decimals rounds to even") << "2.5" << 3 << 0 << false << true << "-"
                                                << "-2" << 2 << none;
    // The second '-' turns "-2" with the caret at 2 back into "2" with the caret at 1.
    QTest::newRow("no decimals, twice") << "2.5" << 3 << 0 << false << true << "--"
                                        << "2" << 1 << none;
    // Removing the sign would move the caret left, but 0.4 rounds to 0, so it moves right instead:
    // 2, held at 1.
    QTest::newRow("removed sign, rounded to 0: caret right") << "-0.4" << 1 << 0 << false << true << "-"
                                                             << "0" << 1 << none;
    QTest::newRow("no negatives swallows") << "12.5" << 2 << 0 << true << false << "-"
                                           << "12.5" << 2 << none;
    // With negatives off the key is swallowed before the text is read, so even an empty text
    // raises no box.
    QTest::newRow("no negatives, non-number") << "" << 0 << 0 << true << false << "-"
                                              << "" << 0 << none;
    // With negatives on, a text that does not read as a number raises the conversion error box and
    // stays as it was.
    QTest::newRow("empty text is an error")
        << "" << 0 << 0 << true << true << "-"
        << "" << 0 << QStringList{"error: '' is not a valid floating point value."};
    QTest::newRow("non-number is an error")
        << "1-2" << 1 << 0 << true << true << "-"
        << "1-2" << 1 << QStringList{"error: '1-2' is not a valid floating point value."};
}

void TestNumEdit::minusKey()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, allowDec);
    QFETCH(bool, allowNeg);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    QFETCH(QStringList, boxes);

    m_edit->setAllowDec(allowDec);
    m_edit->setAllowNeg(allowNeg);
    m_edit->setText(text);
    m_edit->setSelection(selectionStart, selectionLength);
    QTest::keyClicks(m_edit.get(), keys);
    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(m_edit->cursorPosition(), caret);
    // The sign key always ends with no selection.
    QVERIFY(!m_edit->hasSelectedText());
    // Boxes must be taken here; any left over would fail cleanup.
    QCOMPARE(m_dialogs->take(), boxes);
}

void TestNumEdit::assignedHandlerReplacesFilter()
{
    // The handler gets each typed character by reference. Setting it to a null QChar swallows the
    // key, and assigning another character types that one instead.
    m_edit->OnKeyPress = [](QChar& key) {
        if (key == QLatin1Char('x'))
            key = QChar();
        else if (key == QLatin1Char('a'))
            key = QLatin1Char('b');
    };
    m_edit->setText(QStringLiteral("1.5"));
    // With the handler assigned, the built-in filter is off: '.', ',' and '-' type literally, 'a'
    // becomes 'b', and 'x' vanishes.
    QTest::keyClicks(m_edit.get(), QStringLiteral(".,-axy"));
    QCOMPARE(m_edit->text(), QStringLiteral("1.5.,-by"));

    // Keys that type no character never reach the handler: Control+X cuts
    // although the handler swallows "x".
    QTest::keyClick(m_edit.get(), Qt::Key_Backspace);
    QCOMPARE(m_edit->text(), QStringLiteral("1.5.,-b"));
    // Control+A selects all and Control+X cuts it to the clipboard, although the handler swallows
    // a typed "x".
    QTest::keyClick(m_edit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_edit.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.5.,-b"));

    // With the handler cleared, no filter runs at all: '-' types instead of toggling the sign, so
    // no box is raised about "x".
    m_edit->OnKeyPress = nullptr;
    QTest::keyClicks(m_edit.get(), QStringLiteral("x-."));
    QCOMPARE(m_edit->text(), QStringLiteral("x-."));
}

void TestNumEdit::valueWrites_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<bool>("allowDec");
    QTest::addColumn<EditAction>("write");
    QTest::addColumn<QString>("expected");

    const EditAction eValue68p5 = [](TNumEdit& e) { e.setEValue(68.5L); };
    QTest::newRow("eValue, decimals") << '.' << true << eValue68p5 << "68.5";
    QTest::newRow("eValue, decimals, comma") << ',' << true << eValue68p5 << "68,5";
    // Without decimals 68.5 rounds half to even, to 68; 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("eValue, no decimals, 68.5") << '.' << false << eValue68p5 << "68";
    QTest::newRow("eValue, no decimals, 2.5")
        << '.' << false << EditAction([](TNumEdit& e) { e.setEValue(2.5L); }) << "2";
    QTest::newRow("eValue, no decimals, 3.5")
        << '.' << false << EditAction([](TNumEdit& e) { e.setEValue(3.5L); }) << "4";
    // -0.4 rounds to 0 and is written without a sign.
    QTest::newRow("eValue, no decimals, -0.4")
        << '.' << false << EditAction([](TNumEdit& e) { e.setEValue(-0.4L); }) << "0";
    const EditAction iValue7 = [](TNumEdit& e) { e.setIValue(7); };
    QTest::newRow("iValue, no decimals") << '.' << false << iValue7 << "7";
    // iValue writes only when decimals are off, so "12.5" stays.
    QTest::newRow("iValue, decimals: nothing") << '.' << true << iValue7 << "12.5";
}

void TestNumEdit::valueWrites()
{
    QFETCH(char, decimal);
    QFETCH(bool, allowDec);
    QFETCH(EditAction, write);
    QFETCH(QString, expected);

    m_edit->setSeparators(withDecimal(decimal));
    m_edit->setText(QStringLiteral("12.5"));
    m_edit->setAllowDec(allowDec);
    write(*m_edit);
    QCOMPARE(m_edit->text(), expected);
}

void TestNumEdit::valueReads_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("eValue");
    QTest::addColumn<int>("iValue");

    QTest::newRow("decimal") << '.' << "12.5" << true << 12.5 << 12;
    // Blanks around the number are accepted.
    QTest::newRow("comma decimal") << ',' << " 12,5 " << true << 12.5 << 12;
    // Under a comma separator "12.5" is not a number for eValue, while iValue still reads 12.
    QTest::newRow("dot under comma locale") << ',' << "12.5" << false << 0.0 << 12;
    // iValue reads a '$' hexadecimal integer that eValue rejects; "$1F" gives 31.
    QTest::newRow("hexadecimal integer") << '.' << "$1F" << false << 0.0 << 31;
    // iValue yields 0 for letters instead of throwing.
    QTest::newRow("letters") << '.' << "abc" << false << 0.0 << 0;
}

void TestNumEdit::valueReads()
{
    QFETCH(char, decimal);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, eValue);
    QFETCH(int, iValue);

    m_edit->setSeparators(withDecimal(decimal));
    m_edit->setText(text);
    if (isNumber)
        QCOMPARE(m_edit->eValue(), static_cast<long double>(eValue));
    else
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, m_edit->eValue());
    QCOMPARE(m_edit->iValue(), iValue);
}

void TestNumEdit::boundWrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowDec");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("throws");

    // A new maximum above the minimum clamps a larger value down to it: 50 becomes 35. Both bounds
    // at 0 count as no bounds.
    QTest::newRow("max below the value") << "50" << true << 0.0 << 0.0 << "max" << 35.0 << "35" << false;
    // A maximum not above the minimum is stored but not applied, so 50 stays.
    QTest::newRow("max not above the min") << "50" << true << 40.0 << 0.0 << "max" << 30.0 << "50" << false;
    QTest::newRow("max equal to the min") << "50" << true << 30.0 << 0.0 << "max" << 30.0 << "50" << false;
    QTest::newRow("max above the value") << "50" << true << 0.0 << 0.0 << "max" << 60.0 << "50" << false;
    // Without decimals the clamped 35.5 is written rounded, as 36.
    QTest::newRow("max, no decimals") << "50" << false << 0.0 << 0.0 << "max" << 35.5 << "36" << false;
    // A minimum not below the maximum is stored but not applied.
    QTest::newRow("min not below the max") << "0" << true << 0.0 << 0.0 << "min" << 1.0 << "0" << false;
    QTest::newRow("min above the value") << "0" << true << 0.0 << 100.0 << "min" << 1.0 << "1" << false;
    QTest::newRow("min below the value") << "40" << true << 0.0 << 100.0 << "min" << 1.0 << "40" << false;
    // Applying a bound reads the value, so a non-number throws and the text stays.
    QTest::newRow("max on a non-number") << "abc" << true << 0.0 << 0.0 << "max" << 35.0 << "abc" << true;
    QTest::newRow("min on a non-number") << "" << true << 0.0 << 100.0 << "min" << 1.0 << "" << true;
}

void TestNumEdit::boundWrites()
{
    QFETCH(QString, text);
    QFETCH(bool, allowDec);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, bound);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QFETCH(bool, throws);

    m_edit->setMaxValue(maximum);
    m_edit->setMinValue(minimum);
    m_edit->setAllowDec(allowDec);
    // The text is set after the bounds, because writing a bound can rewrite it.
    m_edit->setText(text);
    const bool isMax = bound == QLatin1String("max");
    const auto write = [&] { isMax ? m_edit->setMaxValue(value) : m_edit->setMinValue(value); };
    if (throws)
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, write());
    else
        write();
    QCOMPARE(m_edit->text(), expected);
    // The bound is stored first, also when reading the value fails.
    QCOMPARE(isMax ? m_edit->MaxValue() : m_edit->MinValue(), static_cast<long double>(value));
}

void TestNumEdit::changeEvent_data()
{
    QTest::addColumn<EditAction>("action");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    // Every field starts as "40" with the caret at the end.
    QTest::newRow("typing two digits")
        << EditAction([](TNumEdit& e) { QTest::keyClicks(&e, "12"); }) << "4012" << 2;
    // Only the first separator changes the text; the two swallowed ones emit nothing.
    QTest::newRow("typing a swallowed separator")
        << EditAction([](TNumEdit& e) { QTest::keyClicks(&e, ".,,"); }) << "40." << 1;
    QTest::newRow("minus key") << EditAction([](TNumEdit& e) { QTest::keyClick(&e, '-'); }) << "-40" << 1;
    QTest::newRow("backspace") << EditAction([](TNumEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); })
                               << "4" << 1;
    // A paste passes no key filter, so the minus and separator go in as pasted.
    QTest::newRow("paste") << EditAction([](TNumEdit& e) {
        QApplication::clipboard()->setText(QStringLiteral("-2.5"));
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    }) << "40-2.5" << 1;
    // Typing and undoing are one change each: two signals.
    QTest::newRow("undo") << EditAction([](TNumEdit& e) {
        QTest::keyClick(&e, '1');
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    }) << "40" << 2;
    // Writing an equal text emits nothing, and neither does an equal eValue below.
    QTest::newRow("setText, equal") << EditAction([](TNumEdit& e) { e.setText(QStringLiteral("40")); })
                                    << "40" << 0;
    QTest::newRow("setText") << EditAction([](TNumEdit& e) { e.setText(QStringLiteral("41")); }) << "41" << 1;
    QTest::newRow("eValue, equal") << EditAction([](TNumEdit& e) { e.setEValue(40); }) << "40" << 0;
    QTest::newRow("eValue") << EditAction([](TNumEdit& e) { e.setEValue(41.5L); }) << "41.5" << 1;
    QTest::newRow("iValue") << EditAction([](TNumEdit& e) {
        e.setAllowDec(false);
        e.setIValue(7);
    }) << "7" << 1;
    // Clamping to a new maximum is one change.
    QTest::newRow("bound rewrite") << EditAction([](TNumEdit& e) { e.setMaxValue(35); }) << "35" << 1;
}

void TestNumEdit::changeEvent()
{
    QFETCH(EditAction, action);
    QFETCH(QString, expected);
    QFETCH(int, changes);

    m_edit->setText(QStringLiteral("40"));
    // TNumEdit's own QLineEdit signal is watched.
    QSignalSpy spy(m_edit.get(), &QLineEdit::textChanged);
    action(*m_edit);
    QCOMPARE(m_edit->text(), expected);
    // Counted on return, without running the event loop: the event is synchronous.
    QCOMPARE(spy.count(), changes);
    // The last signal carries the final text.
    if (changes > 0)
        QCOMPARE(spy.last().first().toString(), expected);
}

void TestNumEdit::equalWriteLeavesTheField()
{
    // An equal text is not written at all, so the caret and the undo history stay.
    m_edit->setText(QStringLiteral("40"));
    // "401" is typed, the caret goes to 1, and setEValue(401) gives the equal text "401". Nothing
    // is written, so the caret stays at 1 and undo takes back the typed '1'.
    QTest::keyClick(m_edit.get(), '1');
    m_edit->setCursorPosition(1);
    m_edit->setEValue(401);
    QCOMPARE(m_edit->cursorPosition(), 1);
    QTest::keyClick(m_edit.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QStringLiteral("40"));
}

void TestNumEdit::exitEvent_data()
{
    QTest::addColumn<WindowAction>("action");
    QTest::addColumn<QStringList>("log");

    // exited fires before focus reaches the next control.
    QTest::newRow("Tab") << WindowAction([](ExitWindow& w) { QTest::keyClick(w.first, Qt::Key_Tab); })
                         << QStringList{"exited", "entered second"};
    QTest::newRow("Backtab") << WindowAction([](ExitWindow& w) { QTest::keyClick(w.first, Qt::Key_Backtab); })
                             << QStringList{"exited", "entered button"};
    // Leaving by mouse also fires exited first.
    QTest::newRow("mouse on a field")
        << WindowAction([](ExitWindow& w) { QTest::mouseClick(w.second, Qt::LeftButton); })
        << QStringList{"exited", "entered second"};
    // exited comes before the button takes focus and before its click acts.
    QTest::newRow("mouse on a button")
        << WindowAction([](ExitWindow& w) { QTest::mouseClick(w.button, Qt::LeftButton); })
        << QStringList{"exited", "entered button", "clicked"};
    // A label takes no focus, so first is not left.
    QTest::newRow("mouse on a label")
        << WindowAction([](ExitWindow& w) { QTest::mouseClick(w.label, Qt::LeftButton); }) << QStringList();
    // Leaving through a buddy shortcut moves focus without firing exited.
    QTest::newRow("short cut to a field")
        << WindowAction([](ExitWindow& w) { QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier); })
        << QStringList{"entered second"};
    // Focus going to another window and coming back fires nothing; first is not watched, so its
    // return is not logged.
    QTest::newRow("another window") << WindowAction([](ExitWindow&) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }) << QStringList();
    QTest::newRow("popup menu") << WindowAction([](ExitWindow& w) {
        QMenu menu;
        menu.addAction(QStringLiteral("Help"));
        // The menu opens just below first.
        menu.popup(w.first->mapToGlobal(QPoint(0, w.first->height())));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Escape);
        // The row ends only after the menu has closed and focus has gone back.
        QTRY_VERIFY(!menu.isVisible());
    }) << QStringList();
}

void TestNumEdit::exitEvent()
{
    QFETCH(WindowAction, action);
    QFETCH(QStringList, log);

    ExitWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is given only once the window is active, so first really holds it when the action
    // starts.
    window.first->setFocus();
    QVERIFY(window.first->hasFocus());
    action(window);
    QCOMPARE(window.log, log);
}

void TestNumEdit::keyboardEntrySelectsAll_data()
{
    QTest::addColumn<char>("decimal");
    QTest::newRow("dot") << '.';
    QTest::newRow("comma") << ',';
}

void TestNumEdit::keyboardEntrySelectsAll()
{
    QFETCH(char, decimal);

    ExitWindow window;
    // Only second gets the row's separator; first keeps the default.
    window.second->setSeparators(withDecimal(decimal));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.first->setFocus();
    window.second->setText(QStringLiteral("40"));

    // Entering by Tab selects the whole text.
    QTest::keyClick(window.first, Qt::Key_Tab);
    QVERIFY(window.second->hasFocus());
    QCOMPARE(window.second->selectedText(), QStringLiteral("40"));
    // The '.' key replaces the selection with the field's decimal separator, leaving just that
    // character, which eValue reads as 0 instead of throwing.
    QTest::keyClick(window.second, '.');
    QCOMPARE(window.second->text(), QString(QLatin1Char(decimal)));
    QCOMPARE(window.second->eValue(), 0.0L);

    // Entering by mouse selects nothing.
    QTest::mouseClick(window.first, Qt::LeftButton);
    QVERIFY(window.first->hasFocus());
    QVERIFY(!window.first->hasSelectedText());
}

// Creates the application object and runs every private slot of TestNumEdit; the moc file is
// included because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
