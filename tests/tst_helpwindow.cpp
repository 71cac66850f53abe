/*
 * Drives the help window that showHelpWindow opens and HelpFrm tracks, using simulated keys and
 * mouse clicks against a QMainWindow owner. init builds the owner with an F1 Help action, counted
 * in m_helpCommands, and waits until the owner is active. Each test opens help through openHelp.
 * cleanup destroys the owner and requires that HelpFrm went with it and that RecordingDialogs
 * recorded nothing. The tests cover one window per owner, deferred deletion for every way of
 * closing, the memo undoing each edit while still allowing copying and scrolling, the text's
 * layout, the window's flags and size, and F1 reaching the owner from inside help.
 */
#include "ui/Help.h"

#include "support/RecordingDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

// Drives the help window through real key and mouse events, with a stand-in for
// the main window that owns it and carries the Help command on F1.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpTwiceShowsOneWindow();
    void closingFreesTheWindow_data();
    void closingFreesTheWindow();
    void helpWhileClosingOpensAFreshWindow();
    void escapeDoesNothing();
    void focusStartsOnOk();
    void editsAreUndone_data();
    void editsAreUndone();
    void copyingWorks();
    void restoreKeepsTheView();
    void helpText();
    void windowMakeUp();
    void ownerTakesTheWindowAlong();
    void closingTheOwnerEndsTheProgram();
    void f1ReachesTheOwner_data();
    void f1ReachesTheOwner();

private:
    // Shows help from the owner and waits until it is the active window; it returns null if either
    // step fails, so callers can QVERIFY the result.
    THelpFrm* openHelp();
    // Both helpers look up a control by object name on the current HelpFrm, so a help window must
    // exist when they are called.
    static QPlainTextEdit* memo() { return HelpFrm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
    static QPushButton* okButton() { return HelpFrm->findChild<QPushButton*>(QStringLiteral("BitBtn1")); }

    // Created fresh in init and required to be empty in cleanup, so any dialog raised during a
    // test fails it.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<QMainWindow> m_owner;
    // Counts how often the owner's Help action fires; init resets it to zero.
    int m_helpCommands = 0;
};

void TestHelpWindow::init()
{
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_helpCommands = 0;

    // What the main window must do: its Help action lives in the menu bar with
    // F1 as an application-wide short cut, so F1 reaches it from the help window.
    m_owner = std::make_unique<QMainWindow>();
    // A fixed geometry gives windowMakeUp a known centre to compare the help window's centre with.
    m_owner->setGeometry(413, 209, 385, 473);
    QMenu* helpMenu = m_owner->menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* help = helpMenu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // ApplicationShortcut lets F1 fire while the separate help window is active; the default
    // window context would fire only when the owner itself is active.
    help->setShortcutContext(Qt::ApplicationShortcut);
    connect(help, &QAction::triggered, m_owner.get(), [this] {
        ++m_helpCommands;
        showHelpWindow(m_owner.get());
    });
    m_owner->show();
    // Later key clicks need the owner to be shown and active first.
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
}

void TestHelpWindow::cleanup()
{
    // Destroying the owner must take the help window with it, which leaves HelpFrm null.
    m_owner.reset();
    QVERIFY(!HelpFrm);
    // take returns whatever dialogs were recorded during the test, and there must be none.
    QCOMPARE(m_dialogs->take(), QStringList());
    m_dialogs.reset();
}

THelpFrm* TestHelpWindow::openHelp()
{
    showHelpWindow(m_owner.get());
    if (!HelpFrm || !QTest::qWaitForWindowActive(HelpFrm))
        return nullptr;
    return HelpFrm;
}

void TestHelpWindow::helpTwiceShowsOneWindow()
{
    QPointer<THelpFrm> first = openHelp();
    QVERIFY(first);
    // Moving the window and scrolling the memo to its end creates state that a second
    // showHelpWindow call must leave untouched.
    first->move(first->pos() + QPoint(30, 20));
    QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
    const QPoint place = first->pos();
    const int scrolled = memo()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    // With the owner active again, the repeat call has to bring the existing window back to the
    // front, which qWaitForWindowActive below checks.
    m_owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
    showHelpWindow(m_owner.get());

    QCOMPARE(HelpFrm.data(), first.data());
    QVERIFY(QTest::qWaitForWindowActive(first));
    QCOMPARE(m_owner->findChildren<THelpFrm*>().size(), 1);
    QCOMPARE(first->pos(), place);
    QCOMPARE(memo()->verticalScrollBar()->value(), scrolled);
}

// The four ways the window can be closed, used as data for closingFreesTheWindow.
enum class CloseBy { OkClick, EnterOnOk, SpaceOnOk, PlatformClose };
Q_DECLARE_METATYPE(CloseBy)

void TestHelpWindow::closingFreesTheWindow_data()
{
    QTest::addColumn<CloseBy>("closeBy");
    QTest::newRow("OK clicked") << CloseBy::OkClick;
    QTest::newRow("Enter on OK") << CloseBy::EnterOnOk;
    QTest::newRow("Space on OK") << CloseBy::SpaceOnOk;
    QTest::newRow("close from the platform") << CloseBy::PlatformClose;
}

void TestHelpWindow::closingFreesTheWindow()
{
    QFETCH(CloseBy, closeBy);
    QPointer<THelpFrm> closing = openHelp();
    QVERIFY(closing);
    const QString text = memo()->toPlainText();

    switch (closeBy) {
    case CloseBy::OkClick:
        QTest::mouseClick(okButton(), Qt::LeftButton);
        break;
    case CloseBy::EnterOnOk:
        // Focus starts on OK, so Return and Space sent to the focus widget press OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case CloseBy::SpaceOnOk:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case CloseBy::PlatformClose:
        // Closing the QWindow handle goes through the platform's close path rather than the OK
        // button.
        closing->windowHandle()->close();
        break;
    }

    // Hidden at once, destroyed only after the event that closed it.
    QVERIFY(closing);
    QVERIFY(!closing->isVisible());
    QCOMPARE(HelpFrm.data(), closing.data());
    // QTRY_VERIFY runs the event loop until the deferred deletion has happened, after which
    // HelpFrm must be null.
    QTRY_VERIFY(!closing);
    QVERIFY(!HelpFrm);

    // A new window shows the same text and again starts with focus on OK.
    QPointer<THelpFrm> fresh = openHelp();
    QVERIFY(fresh);
    QCOMPARE(memo()->toPlainText(), text);
    QCOMPARE(QApplication::focusWidget(), okButton());
}

void TestHelpWindow::helpWhileClosingOpensAFreshWindow()
{
    QPointer<THelpFrm> closing = openHelp();
    QVERIFY(closing);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    QVERIFY(closing);

    // Help chosen again before the closed window is gone: a hidden window
    // about to be destroyed cannot be brought to the front.
    showHelpWindow(m_owner.get());
    // HelpFrm already points at the new window, even though the old one has not been destroyed
    // yet.
    QPointer<THelpFrm> fresh = HelpFrm;
    QVERIFY(fresh != closing);
    QVERIFY(fresh->isVisible());
    QTRY_VERIFY(!closing);
    QCOMPARE(HelpFrm.data(), fresh.data());
}

void TestHelpWindow::escapeDoesNothing()
{
    QPointer<THelpFrm> help = openHelp();
    QVERIFY(help);
    const QString text = memo()->toPlainText();
    QSignalSpy changes(memo(), &QPlainTextEdit::textChanged);

    // Neither Escape on OK nor Escape in the memo may close the window or change the text;
    // qWait(0) lets any queued close run before the checks.
    QTest::keyClick(okButton(), Qt::Key_Escape);
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), memo());
    QTest::keyClick(memo(), Qt::Key_Escape);
    QTest::qWait(0);

    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(HelpFrm.data(), help.data());
    QCOMPARE(memo()->toPlainText(), text);
    QCOMPARE(changes.count(), 0);
}

void TestHelpWindow::focusStartsOnOk()
{
    QVERIFY(openHelp());
    QCOMPARE(QApplication::focusWidget(), okButton());
    QSignalSpy changes(memo(), &QPlainTextEdit::textChanged);

    // Tab leaves the memo instead of going into the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo());
    // Tab from the memo goes back to OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), okButton());
    QCOMPARE(changes.count(), 0);
}

void TestHelpWindow::editsAreUndone_data()
{
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<int>("edits");

    // Each row pairs a key sequence with the number of edits it makes; moving and selecting make
    // no edits.
    QTestEventList typing;
    typing.addKeyClicks(QStringLiteral("abc"));
    QTest::newRow("typing three letters") << typing << 3;

    QTestEventList enter;
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("Enter") << enter << 1;

    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("Backspace twice") << backspace << 2;

    QTestEventList del;
    del.addKeyClick(Qt::Key_Home, Qt::ControlModifier);
    del.addKeyClick(Qt::Key_Delete);
    QTest::newRow("Delete at the start") << del << 1;

    QTestEventList paste;
    // The paste inserts the clipboard text that editsAreUndone sets up.
    paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);
    QTest::newRow("paste") << paste << 1;

    QTestEventList cut;
    cut.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    cut.addKeyClick(Qt::Key_X, Qt::ControlModifier);
    QTest::newRow("cut everything") << cut << 1;

    QTestEventList overwrite;
    overwrite.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    overwrite.addKeyClicks(QStringLiteral("x"));
    QTest::newRow("typing over a selection") << overwrite << 1;

    QTestEventList moving;
    moving.addKeyClick(Qt::Key_Home, Qt::ControlModifier);
    moving.addKeyClick(Qt::Key_Down, Qt::ShiftModifier);
    moving.addKeyClick(Qt::Key_PageDown);
    QTest::newRow("moving and selecting") << moving << 0;
}

void TestHelpWindow::editsAreUndone()
{
    QFETCH(QTestEventList, events);
    QFETCH(int, edits);
    QVERIFY(openHelp());
    // The clipboard holds text so that the paste row really changes the memo.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\ntext"));
    const QString text = memo()->toPlainText();
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), memo());
    // Starting at the end of the text means Backspace deletes and typing appends.
    QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
    QSignalSpy changes(memo(), &QPlainTextEdit::textChanged);

    events.simulate(memo());

    QCOMPARE(memo()->toPlainText(), text);
    // Each edit runs Memo1Change once for itself and once for the restore,
    // which finds the text in place and ends there.
    QCOMPARE(changes.count(), 2 * edits);
    // After one pass of the event loop the count must be unchanged, so no further change is
    // queued.
    QTest::qWait(0);
    QCOMPARE(changes.count(), 2 * edits);
}

void TestHelpWindow::copyingWorks()
{
    QVERIFY(openHelp());
    // Clearing the clipboard first shows that Ctrl+C is what filled it.
    QGuiApplication::clipboard()->clear();
    QSignalSpy changes(memo(), &QPlainTextEdit::textChanged);

    QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo(), Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), memo()->toPlainText());
    QCOMPARE(changes.count(), 0);
}

void TestHelpWindow::restoreKeepsTheView()
{
    QVERIFY(openHelp());
    QScrollBar* scrollBar = memo()->verticalScrollBar();
    QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
    const int scrolled = scrollBar->value();
    QVERIFY(scrolled > 0);

    // Clicking the centre of the viewport puts the cursor in the visible part; typing there and
    // the restore that follows must not move the scroll bar.
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, {}, memo()->viewport()->rect().center());
    QTest::keyClicks(memo(), QStringLiteral("xy"));

    QCOMPARE(scrollBar->value(), scrolled);
}

void TestHelpWindow::helpText()
{
    QVERIFY(openHelp());
    const QStringList lines = memo()->toPlainText().split(QLatin1Char('\n'));

    QCOMPARE(lines.size(), 44);
    QCOMPARE(lines[0], QString(33, QLatin1Char(' ')) + QStringLiteral("Tessellon"));
    // The project version's major and minor numbers, as CMake has them.
    QCOMPARE(lines[1], QString(40, QLatin1Char(' ')) + QStringLiteral("Version " TESSELLON_HELP_VERSION));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[42], QStringLiteral(" "));
    QCOMPARE(lines[43], QStringLiteral(" "));
    QVERIFY(!lines[41].trimmed().isEmpty());

    QStringList headings;
    // Body lines stay within 65 characters. A non-empty line after a blank one is a heading, in
    // capitals and ending with a colon, with text on the next line; lines[i + 1] stays in range
    // because i stops at 41.
    for (int i = 3; i < 42; ++i) {
        QVERIFY2(lines[i].size() <= 65, qPrintable(lines[i]));
        if (lines[i].isEmpty()) {
            continue;
        }
        if (lines[i - 1].isEmpty()) {
            // A section starts after every empty line, with its heading and at
            // least one line of text.
            QCOMPARE(lines[i], lines[i].toUpper());
            QVERIFY(lines[i].endsWith(QLatin1Char(':')));
            QVERIFY(!lines[i + 1].isEmpty());
            headings << lines[i];
        }
    }
    // The six headings, in order.
    QCOMPARE(headings,
             QStringList({QStringLiteral("DOT GAIN, SCREEN DENSITIES:"), QStringLiteral("MINIMUM COVERAGE:"),
                          QStringLiteral("MAXIMUM COVERAGE:"), QStringLiteral("AVERAGE COVERAGE:"),
                          QStringLiteral("LINES PER INCH:"), QStringLiteral("THE ALGORITHM:")}));
}

void TestHelpWindow::windowMakeUp()
{
    THelpFrm* help = openHelp();
    QVERIFY(help);

    QCOMPARE(help->windowTitle(), QStringLiteral("Help "));
    QCOMPARE(help->windowType(), Qt::Window);
    QVERIFY(!help->isModal());
    const Qt::WindowFlags flags = help->windowFlags();
    // CustomizeWindowHint together with WindowTitleHint and none of the button hints leaves a
    // title bar without a system menu or buttons.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY(!flags.testFlag(button));

    // Fixed size: the minimum size equals the maximum size.
    QCOMPARE(help->size(), QSize(352, 362));
    QCOMPARE(help->minimumSize(), help->maximumSize());
    QVERIFY(!memo()->isReadOnly());
    QCOMPARE(memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Owned by the main window, centred on it, but not kept above it.
    QCOMPARE(help->parentWidget(), m_owner.get());
    // The centres of the two windows may differ by at most 2 pixels in Manhattan distance.
    QVERIFY((help->geometry().center() - m_owner->geometry().center()).manhattanLength() <= 2);
    // With no transient parent, the platform does not keep help above its owner.
    QCOMPARE(help->windowHandle()->transientParent(), nullptr);
}

void TestHelpWindow::ownerTakesTheWindowAlong()
{
    QPointer<THelpFrm> help = openHelp();
    QVERIFY(help);
    m_owner.reset();
    QVERIFY(!help);
    QVERIFY(!HelpFrm);
}

void TestHelpWindow::closingTheOwnerEndsTheProgram()
{
    QPointer<THelpFrm> help = openHelp();
    QVERIFY(help);
    // The owner is closed by a queued timer once exec is running, so the close happens inside the
    // event loop being tested.
    QTimer::singleShot(0, m_owner.get(), [this] { m_owner->close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop is still running after 5 s, the watchdog exits it with 1, which fails the
    // comparison instead of hanging the test.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);

    // The event loop ends although the help window was still open; quitting
    // closes it, and it frees itself.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!help);
    QVERIFY(!HelpFrm);
}

void TestHelpWindow::f1ReachesTheOwner_data()
{
    QTest::addColumn<bool>("inMemo");
    QTest::newRow("focus on OK") << false;
    QTest::newRow("focus in the memo") << true;
}

void TestHelpWindow::f1ReachesTheOwner()
{
    QFETCH(bool, inMemo);
    // F1 sent to the owner fires the Help action once, which opens the window.
    QTest::keyClick(m_owner.get(), Qt::Key_F1);
    QCOMPARE(m_helpCommands, 1);
    QPointer<THelpFrm> help = HelpFrm;
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    if (inMemo)
        QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    QSignalSpy changes(memo(), &QPlainTextEdit::textChanged);

    // F1 pressed inside help, with focus on OK or in the memo, reaches the owner's action again;
    // the same window stays active, and the memo does not take the key as text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);

    QCOMPARE(m_helpCommands, 2);
    QCOMPARE(HelpFrm.data(), help.data());
    QVERIFY(help->isActiveWindow());
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
