// A random event storm on the real main window: keys, clicks and pastes from a
// seeded stream, with the help window, the About window, the registration
// window (its ruling and sigma fields, its save buttons) and the error boxes
// they open answered as a user would; a save dialog answers cancel, a path in
// a fresh folder or one that cannot be written.  After every step the program must be
// alive with at most one modal window and no box over another window's modal
// loop; at the end the fields hold only what the stream could have typed or
// the program written, and Reset then Calculate gives the default figures.
//
// TESSELLON_STORM_SEED and TESSELLON_STORM_EVENTS choose the stream; the seed
// is printed at the start and with every failure.
#include "numbers/Separators.h"
#include "platform/gui/FileDialogs.h"
#include "support/RecordingDialogs.h"
#include "support/RecordingUrlOpener.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/InkBuild.h"
#include "ui/Main.h"
#include "ui/Registration.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/NumEdit.h"

#include <functional>
#include <optional>

namespace {

constexpr int DefaultEvents = 5000;

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("TESSELLON_STORM_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::global()->generate();
}

int eventsFromEnvironment()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("TESSELLON_STORM_EVENTS", &ok);
    return ok && events > 0 ? events : DefaultEvents;
}

// Characters a paste may carry, among them bidirectional controls, a tab, a
// line break and a full-width digit.
const QString PasteAlphabet = QString::fromUtf16(u"0123456789.,-+eE xa\t\n\u202E\u200F\u2066\uFF15");
const QStringList PasteWords = {"-1E308", "1E400",   "-1E400", "99999",
                                "68.5",   "1E-5000", "-0",     "35.00000000000000001"};
// What typing can put into a field: digits, letters, the separator, a blank.
const QString TypedAlphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz., ");
// What the program writes into a field: the general form of a number.
const QString WrittenAlphabet = QStringLiteral("0123456789.-E");

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys a user presses, other than digits and letters.
const Key OtherKeys[] = {
    {Qt::Key_Period, Qt::NoModifier},     {Qt::Key_Comma, Qt::NoModifier},
    {Qt::Key_Minus, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier},  {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_F1, Qt::NoModifier},         {Qt::Key_H, Qt::AltModifier},
    {Qt::Key_A, Qt::ControlModifier},     {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},     {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},     {Qt::Key_R, Qt::ControlModifier},
};

// The registration window's controls a user types into or presses.
const char* const RegistrationFields[] = {"RulingEdit", "SigmaEdit"};
const char* const RegistrationButtons[] = {"SaveImageBtn", "SaveCsvBtn"};
// The ink build window's.
const char* const InkBuildFields[] = {"CyanEdit", "MagentaEdit", "YellowEdit", "BlackEdit", "TacLimitEdit"};
const char* const InkBuildButtons[] = {"CopyBtn", "SaveReportBtn"};

// Answers each save dialog as the stream chooses: cancelled, a new file in a
// folder of its own, or a path in a folder that does not exist.
class StormFileDialogs : public platform::FileDialogs {
public:
    explicit StormFileDialogs(std::function<int(int)> below)
        : m_below(std::move(below))
    {
    }

    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++asked;
        switch (m_below(3)) {
        case 0:
            return {};
        case 1:
            ++written;
            return m_folder.filePath(QStringLiteral("saved-%1").arg(asked));
        default:
            return m_folder.filePath(QStringLiteral("missing/saved-%1").arg(asked));
        }
    }

    // The files a save has left in the folder.
    int filesSaved() const { return int(QDir(m_folder.path()).entryList(QDir::Files).size()); }

    int asked = 0;
    int written = 0;

private:
    std::function<int(int)> m_below;
    QTemporaryDir m_folder;
};

// Records the boxes like RecordingDialogs, and notes every box that arrives
// while a modal window runs its loop: the real box would sit on top of it.
class StackCheckingDialogs : public RecordingDialogs {
public:
    void showErrorBox(const QString& text) override
    {
        noteStacking(text);
        RecordingDialogs::showErrorBox(text);
    }
    void showMessage(const QString& text) override
    {
        noteStacking(text);
        RecordingDialogs::showMessage(text);
    }

    QStringList stacked;

private:
    void noteStacking(const QString& text)
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            stacked << QStringLiteral("%1 over %2").arg(text, modal->metaObject()->className());
    }
};

// The offscreen platform cannot raise windows or grab the keyboard for a menu,
// and says so every time.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storm();
    void cleanup();

private:
    void step();
    void pressKey();
    void typeCharacter();
    void clickInsideTheWindow();
    void paste();
    void useRegistrationWindow();
    void useInkBuildWindow();
    void answerAboutBox();
    void checkAlive();
    void checkFields();
    void resetAndCalculate();

    QWidget* keyTarget();
    // The About window while it is shown, or nullptr.
    TAboutBox* shownAboutBox() const
    {
        for (TAboutBox* box : m_window->findChildren<TAboutBox*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }
    void activateMainWindow();
    QString randomPaste();
    int below(int bound) { return static_cast<int>(m_random.bounded(static_cast<quint32>(bound))); }
    // The seed, the step and what the last steps did, for a failure message.
    QString context() const
    {
        return QStringLiteral("seed %1, step %2 after: %3")
            .arg(m_seed)
            .arg(m_step)
            .arg(m_trail.join(QStringLiteral(", ")));
    }
    void note(const QString& action, const QWidget* target);

    quint32 m_seed = 0;
    int m_events = 0;
    int m_step = 0;
    int m_boxes = 0;
    int m_aboutBoxes = 0;
    int m_inkBuildKeys = 0; // characters typed into the ink build window's fields
    QRandomGenerator m_random;
    QString m_madeCharacters = TypedAlphabet + PasteAlphabet + WrittenAlphabet;
    QStringList m_problems; // found inside a modal loop, reported by the next check
    QStringList m_trail;    // the last steps
    std::optional<StackCheckingDialogs> m_dialogs;
    std::optional<RecordingUrlOpener> m_opener;
    std::optional<StormFileDialogs> m_fileDialogs;
    std::optional<platform::ScopedFileDialogs> m_fileDialogScope;
    std::unique_ptr<TMainFrm> m_window;
};

void TestStorm::initTestCase()
{
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    defaultHandler = qInstallMessageHandler(quietHandler);
    m_seed = seedFromEnvironment();
    m_events = eventsFromEnvironment();
    m_random.seed(m_seed);
    for (const QString& word : PasteWords)
        m_madeCharacters += word;
    qInfo("storm: TESSELLON_STORM_SEED=%u TESSELLON_STORM_EVENTS=%d", m_seed, m_events);
}

void TestStorm::storm()
{
    m_dialogs.emplace();
    m_opener.emplace();
    m_fileDialogs.emplace([this](int bound) { return below(bound); });
    m_fileDialogScope.emplace(*m_fileDialogs);
    m_window = std::make_unique<TMainFrm>();
    m_window->setSeparators(platform::PointSeparators);
    // The keys reach File, Exit too (Alt+H, Escape, Shift+Tab, Enter, X): a
    // user who means to stay does not choose it.
    m_window->findChild<QAction*>(QStringLiteral("Exit1"))->setEnabled(false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // The About window runs its own modal loop: a user answers it from there.
    QObject watcher;
    bool answering = false;
    QTimer aboutWatch;
    aboutWatch.setInterval(0);
    connect(&aboutWatch, &QTimer::timeout, &watcher, [&] {
        if (!answering && shownAboutBox()) {
            answering = true;
            answerAboutBox();
            answering = false;
        }
    });
    aboutWatch.start();

    for (m_step = 0; m_step < m_events; ++m_step) {
        step();
        QCoreApplication::processEvents();
        checkAlive();
        if (QTest::currentTestFailed())
            return;
        m_boxes += static_cast<int>(m_dialogs->take().size()); // each answered with OK
    }
    aboutWatch.stop();
    qInfo("storm: %d events, %d boxes, %d About windows, %d save dialogs (%d to a good path), "
          "%d keys typed into the ink build window",
          m_events, m_boxes, m_aboutBoxes, m_fileDialogs->asked, m_fileDialogs->written, m_inkBuildKeys);
    // Every good path got its file, and nothing was left beside them.
    QCOMPARE(m_fileDialogs->filesSaved(), m_fileDialogs->written);
    checkFields();
    if (!QTest::currentTestFailed())
        resetAndCalculate();
}

// Also after a failure, which leaves the storm where it stood.
void TestStorm::cleanup()
{
    if (HelpFrm)
        HelpFrm->close();
    m_window.reset();
    m_fileDialogScope.reset();
    m_fileDialogs.reset();
    m_opener.reset();
    m_dialogs.reset();
}

void TestStorm::step()
{
    const int kind = below(100);
    if (kind < 35)
        typeCharacter();
    else if (kind < 75)
        pressKey();
    else if (kind < 85)
        clickInsideTheWindow();
    else if (kind < 93)
        paste();
    else if (kind < 97)
        useRegistrationWindow();
    else
        useInkBuildWindow();
}

// The window that has the keyboard: an open menu, else the focus widget of the
// active window.  With no window active, the user clicks the main window first.
QWidget* TestStorm::keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (!QApplication::activeWindow())
        activateMainWindow();
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow() ? QApplication::activeWindow() : m_window.get();
}

void TestStorm::activateMainWindow()
{
    m_window->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(m_window.get()), qPrintable(context()));
}

void TestStorm::note(const QString& action, const QWidget* target)
{
    if (m_trail.size() == 12)
        m_trail.removeFirst();
    m_trail << QStringLiteral("%1 on %2")
                   .arg(action, target->objectName().isEmpty()
                                    ? QString::fromLatin1(target->metaObject()->className())
                                    : target->objectName());
}

void TestStorm::typeCharacter()
{
    const QChar c = TypedAlphabet[below(static_cast<int>(TypedAlphabet.size()))];
    QWidget* target = keyTarget();
    note(QStringLiteral("'%1'").arg(c), target);
    QTest::keyClick(target, c.toLatin1());
}

void TestStorm::pressKey()
{
    const Key& key = OtherKeys[below(static_cast<int>(std::size(OtherKeys)))];
    QWidget* target = keyTarget();
    note(QKeySequence(key.key | key.modifiers).toString(), target);
    QTest::keyClick(target, key.key, key.modifiers);
}

// A press anywhere in the window below its menu bar, on whatever lies there:
// a field, a button, a label, a swatch or a panel.  A click in an inactive
// window activates it first, and one while a menu is open closes the menu.
void TestStorm::clickInsideTheWindow()
{
    QWidget* central = m_window->centralWidget();
    if (!QApplication::activePopupWidget() && QApplication::activeWindow() != m_window.get())
        activateMainWindow();
    const QPoint point(below(central->width()), below(central->height()));
    QWidget* target = central->childAt(point);
    if (!target)
        target = central;
    note(QStringLiteral("click"), target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(central, point));
}

QString TestStorm::randomPaste()
{
    if (below(4) == 0)
        return PasteWords[below(static_cast<int>(PasteWords.size()))];
    QString text;
    for (int length = below(13); length > 0; --length)
        text += PasteAlphabet[below(static_cast<int>(PasteAlphabet.size()))];
    return text;
}

void TestStorm::paste()
{
    const QString text = randomPaste();
    QApplication::clipboard()->setText(text);
    QWidget* target = keyTarget();
    note(QStringLiteral("paste \"%1\"").arg(text.toHtmlEscaped()), target);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// In the registration window, opened with Ctrl+R from the main window when
// it is not open: a click into the ruling or sigma field and a few typed
// characters ended by Enter or Tab, or a press on a save button.
void TestStorm::useRegistrationWindow()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return pressKey(); // a user answers the open window first
    RegistrationWindow* window = m_window->findChild<RegistrationWindow*>();
    if (!window || !window->isVisible()) {
        if (QApplication::activeWindow() != m_window.get())
            activateMainWindow();
        note(QStringLiteral("Ctrl+R"), m_window.get());
        QTest::keyClick(keyTarget(), Qt::Key_R, Qt::ControlModifier);
        return;
    }
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(context()));
    }
    if (below(3) == 0) {
        auto* button = window->findChild<QPushButton*>(RegistrationButtons[below(2)]);
        note(QStringLiteral("click"), button);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    auto* field = window->findChild<QLineEdit*>(RegistrationFields[below(2)]);
    note(QStringLiteral("click"), field);
    QTest::mouseClick(field, Qt::LeftButton);
    for (int count = below(5); count > 0; --count) {
        const QChar c = TypedAlphabet[below(static_cast<int>(TypedAlphabet.size()))];
        note(QStringLiteral("'%1'").arg(c), field);
        QTest::keyClick(field, c.toLatin1());
    }
    QTest::keyClick(field, below(2) ? Qt::Key_Return : Qt::Key_Tab);
}

// In the ink build window, opened with Ctrl+I from the main window when it
// is not open: a click into a tone value or the TAC limit and a few typed
// characters ended by Enter or Tab, or a press on Copy or Save report.
void TestStorm::useInkBuildWindow()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return pressKey(); // a user answers the open window first
    InkBuildWindow* window = m_window->findChild<InkBuildWindow*>();
    if (!window || !window->isVisible()) {
        if (QApplication::activeWindow() != m_window.get())
            activateMainWindow();
        note(QStringLiteral("Ctrl+I"), m_window.get());
        QTest::keyClick(keyTarget(), Qt::Key_I, Qt::ControlModifier);
        return;
    }
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(context()));
    }
    if (below(4) == 0) {
        auto* button = window->findChild<QPushButton*>(InkBuildButtons[below(2)]);
        note(QStringLiteral("click"), button);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    auto* field = window->findChild<QLineEdit*>(InkBuildFields[below(5)]);
    note(QStringLiteral("click"), field);
    QTest::mouseClick(field, Qt::LeftButton);
    for (int count = below(6); count > 0; --count) {
        const QChar c = TypedAlphabet[below(static_cast<int>(TypedAlphabet.size()))];
        note(QStringLiteral("'%1'").arg(c), field);
        QTest::keyClick(field, c.toLatin1());
        ++m_inkBuildKeys;
    }
    QTest::keyClick(field, below(2) ? Qt::Key_Return : Qt::Key_Tab);
}

// A few keys that do nothing here (Escape, F1 while modal, Tab), then Enter,
// which must close the window.
void TestStorm::answerAboutBox()
{
    QPointer<TAboutBox> box = shownAboutBox();
    ++m_aboutBoxes;
    if (QApplication::activeModalWidget() != box)
        m_problems << QStringLiteral("the About window is not the active modal window");
    const Key idle[] = {
        {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_F1, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}};
    for (int count = below(3); count > 0 && box; --count) {
        const Key& key = idle[below(3)];
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), key.key, key.modifiers);
    }
    if (HelpFrm && HelpFrm->isVisible() && HelpFrm->isActiveWindow())
        m_problems << QStringLiteral("F1 opened help over the About window");
    if (box)
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
    if (box && box->isVisible()) {
        m_problems << QStringLiteral("Enter did not close the About window");
        box->reject();
    }
}

void TestStorm::checkAlive()
{
    const QString where = context();
    QVERIFY2(m_problems.isEmpty(),
             qPrintable(where + QStringLiteral(": ") + m_problems.join(QStringLiteral("; "))));
    QVERIFY2(m_dialogs->stacked.isEmpty(), qPrintable(where + QStringLiteral(": box stacked: ")
                                                      + m_dialogs->stacked.join(QStringLiteral("; "))));
    QVERIFY2(m_window->isVisible(), qPrintable(where + QStringLiteral(": the main window closed")));
    QVERIFY2(m_window->findChildren<TAboutBox*>().isEmpty(),
             qPrintable(where + QStringLiteral(": the About window outlived its loop")));
    int modal = 0;
    int help = 0;
    int registration = 0;
    int inkBuild = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        modal += window->isModal() ? 1 : 0;
        help += qobject_cast<THelpFrm*>(window) ? 1 : 0;
        registration += qobject_cast<RegistrationWindow*>(window) ? 1 : 0;
        inkBuild += qobject_cast<InkBuildWindow*>(window) ? 1 : 0;
    }
    QVERIFY2(modal <= 1, qPrintable(where + QStringLiteral(": %1 modal windows").arg(modal)));
    QVERIFY2(help <= 1, qPrintable(where + QStringLiteral(": %1 help windows").arg(help)));
    QVERIFY2(registration <= 1,
             qPrintable(where + QStringLiteral(": %1 registration windows").arg(registration)));
    QVERIFY2(inkBuild <= 1, qPrintable(where + QStringLiteral(": %1 ink build windows").arg(inkBuild)));
}

void TestStorm::checkFields()
{
    for (TNumEdit* field : m_window->findChildren<TNumEdit*>()) {
        const QString text = field->text();
        for (QChar c : text) {
            QVERIFY2(m_madeCharacters.contains(c),
                     qPrintable(context()
                                + QStringLiteral(": %1 holds U+%2, which nothing typed, pasted or wrote")
                                      .arg(field->objectName())
                                      .arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        }
    }
}

void TestStorm::resetAndCalculate()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    activateMainWindow();
    QTest::mouseClick(m_window->findChild<QPushButton*>("ResetBtn"), Qt::LeftButton);
    m_dialogs->take(); // leaving a field may report its text
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(m_dialogs->take(), QStringList());
    const QStringList results = {m_window->findChild<QLabel*>("MinCoverLbl")->text(),
                                 m_window->findChild<QLabel*>("AvgCoverLbl")->text(),
                                 m_window->findChild<QLabel*>("MaxCoverLbl")->text()};
    QVERIFY2(results == QStringList({"70.00", "83.71", "97.43"}),
             qPrintable(context() + QStringLiteral(": ") + results.join(QStringLiteral(" / "))));
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
