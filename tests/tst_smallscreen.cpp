#include "support/RecordingDialogs.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/InkBuild.h"
#include "ui/Main.h"
#include "ui/Registration.h"
#include "ui/ScreenPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

QMargins frameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

// The windows on the screen ctest gives this suite (a small one, a scaled
// one, a large one): each opens at its stored or centred place when its whole
// frame fits the available area, else moved the least distance that fits,
// and every control can be reached.
class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowFits();
    void helpWindowFits();
    void aboutWindowFits();
    void registrationWindowFits();
    void inkBuildWindowFits();
    void placedWindowMadeBeforehand();
    void keepOnScreen_data();
    void keepOnScreen();

private:
    void verifyPlaced(const QWidget* window, const QRect& wanted);
    void verifyReachable(const QWidget* control);

    QRect m_available;
    std::optional<RecordingDialogs> m_dialogs;
    std::unique_ptr<TMainFrm> m_window;
};

void TestSmallScreen::initTestCase()
{
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    m_available = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available area %d,%d %dx%d", m_available.x(), m_available.y(), m_available.width(),
          m_available.height());
}

void TestSmallScreen::init()
{
    m_dialogs.emplace();
    m_window = std::make_unique<TMainFrm>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestSmallScreen::cleanup()
{
    m_window.reset();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_dialogs.reset();
}

// `wanted` is where the window's frame goes when the screen is large enough.
void TestSmallScreen::verifyPlaced(const QWidget* window, const QRect& wanted)
{
    const QRect frame = window->frameGeometry();
    QCOMPARE(frame.size(), wanted.size());
    QVERIFY2(m_available.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                         .arg(window->objectName())
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
    if (m_available.contains(wanted))
        QCOMPARE(frame.topLeft(), wanted.topLeft());
    else
        QCOMPARE(frame.topLeft(), ui::fitInto(wanted, m_available).topLeft());
}

void TestSmallScreen::verifyReachable(const QWidget* control)
{
    const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
    QVERIFY2(m_available.contains(onScreen), qPrintable(control->objectName() + " is off the screen"));
}

void TestSmallScreen::mainWindowFits()
{
    verifyPlaced(m_window.get(), QRect(QPoint(413, 209), m_window->frameGeometry().size()));
    for (const char* name : {"Density1Edit", "DotGain2Edit", "ResetBtn", "MaxCoverLbl", "MaxShape"})
        verifyReachable(m_window->findChild<QWidget*>(name));
}

void TestSmallScreen::helpWindowFits()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QPointer<THelpFrm> help = HelpFrm;
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QRect centred(QPoint(), help->size());
    centred.moveCenter(m_window->geometry().center());
    verifyPlaced(help, centred.marginsAdded(frameOf(help)));
    verifyReachable(help->findChild<QPushButton*>("BitBtn1"));
    help->close();
}

void TestSmallScreen::aboutWindowFits()
{
    bool checked = false;
    QTimer::singleShot(0, m_window.get(), [&] {
        QPointer<TAboutBox> box;
        auto runChecks = [&] {
            QTRY_VERIFY(qobject_cast<TAboutBox*>(QApplication::activeModalWidget()));
            box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QRect centred(QPoint(), box->size());
            centred.moveCenter(m_window->geometry().center());
            verifyPlaced(box, centred.marginsAdded(frameOf(box)));
            verifyReachable(box->findChild<QPushButton*>("BitBtn1"));
            checked = true;
        };
        runChecks();
        if (box)
            box->reject();
    });
    showAboutBox(m_window.get());
    QVERIFY(checked);
}

// The registration window keeps its own size where the screen has room for
// it; on a smaller screen it shrinks to the available area and lays its
// content out for that width: what does not fit is a scroll away, never cut,
// and its buttons stay on the screen.
void TestSmallScreen::registrationWindowFits()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    QPointer<RegistrationWindow> window = m_window->findChild<RegistrationWindow*>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->frameGeometry();
    QVERIFY2(m_available.contains(frame), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
    const QSize room = m_available.size().shrunkBy(frameOf(window));
    if (room.width() >= 1080 && room.height() >= 720)
        QCOMPARE(window->size(), QSize(1080, 720));
    auto* scroll = window->findChild<QScrollArea*>("ContentScroll");
    QVERIFY(scroll);
    // Nothing wider than the window: no scrolling sideways.
    QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    // The scroll range follows the content once its layout has settled.
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum(),
                 std::max(0, scroll->widget()->height() - scroll->viewport()->height()));
    for (const char* name :
         {"RulingEdit", "RulingUnitCombo", "SigmaEdit", "SigmaUnitCombo", "ShapeCombo", "Tint1Edit",
          "Tint2Edit", "MapView", "DistributionView", "ProfileView", "ExpectedLbl", "CellLbl",
          "RegistrationHelp", "SaveReportBtn", "SaveImageBtn", "SaveCsvBtn", "CloseBtn"}) {
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY2(control, name);
        QVERIFY2(control->isVisible(), name);
        if (scroll->widget()->isAncestorOf(control)) {
            // The whole control, not only its text cursor as ensureWidgetVisible would.
            const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
            scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                  control->height() / 2 + 1);
            QCoreApplication::processEvents();
        }
        // Not cut by the window's or the scroll area's edge once scrolled to.
        QVERIFY2(window->rect().contains(QRect(control->mapTo(window, QPoint()), control->size()))
                     || control->height() > scroll->viewport()->height(),
                 qPrintable(QStringLiteral("%1 is outside the window").arg(name)));
        if (control->height() <= scroll->viewport()->height()) {
            QVERIFY2(control->visibleRegion().boundingRect() == control->rect(),
                     qPrintable(QStringLiteral("%1 is not wholly visible").arg(name)));
            verifyReachable(control);
        }
    }
    // The header states the analysed plates and the extremes in full: it
    // wraps rather than running past the window's edge.
    const auto* plates = window->findChild<QLabel*>("PlatesLbl");
    QVERIFY(plates);
    QVERIFY(!plates->text().isEmpty());
    const QRect needed =
        plates->fontMetrics().boundingRect(plates->contentsRect(), Qt::TextWordWrap, plates->text());
    QVERIFY2(needed.width() <= plates->contentsRect().width()
                 && needed.height() <= plates->contentsRect().height(),
             qPrintable(plates->text()));
    // Read on any width: the plots no narrower than a readable plot, the
    // explanation at least 40 characters wide.
    for (const char* name : {"MapView", "DistributionView", "ProfileView"})
        QVERIFY2(window->findChild<QWidget*>(name)->width() >= 240, name);
    const auto* help = window->findChild<QWidget*>("RegistrationHelp");
    QVERIFY(help->width() >= 40 * help->fontMetrics().averageCharWidth());
    QTest::mouseClick(window->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
    QTRY_VERIFY(!window);
}

// The ink build window on every screen: the whole frame on it, no scrolling
// sideways, each control whole once scrolled to, the plots large enough to read.
void TestSmallScreen::inkBuildWindowFits()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    QPointer<InkBuildWindow> window = m_window->findChild<InkBuildWindow*>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->frameGeometry();
    QVERIFY2(m_available.contains(frame), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
    auto* scroll = window->findChild<QScrollArea*>("ContentScroll");
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    for (const char* name :
         {"ConditionCombo", "CyanEdit", "MagentaEdit", "YellowEdit", "BlackEdit", "TacLimitEdit", "LabLbl",
          "Layers4Lbl", "SwatchView", "LayersView", "CurvesView", "CopyBtn", "SaveReportBtn", "CloseBtn"}) {
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY2(control, name);
        QVERIFY2(control->isVisible(), name);
        if (scroll->widget()->isAncestorOf(control)) {
            const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
            scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                  control->height() / 2 + 1);
            QCoreApplication::processEvents();
        }
        QVERIFY2(window->rect().contains(QRect(control->mapTo(window, QPoint()), control->size())),
                 qPrintable(QStringLiteral("%1 is outside the window").arg(name)));
        QVERIFY2(control->visibleRegion().boundingRect() == control->rect(),
                 qPrintable(QStringLiteral("%1 is not wholly visible").arg(name)));
        verifyReachable(control);
    }
    // The figures' captions and values are not cut: each label has the room its text needs.
    for (const char* name : {"LabLbl", "PrintedTacCaption", "Layers3Caption"}) {
        auto* label = window->findChild<QLabel*>(name);
        const QRect needed =
            label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        QVERIFY2(needed.width() <= label->contentsRect().width()
                     && needed.height() <= label->contentsRect().height(),
                 qPrintable(label->text()));
    }
    for (const char* name : {"SwatchView", "LayersView", "CurvesView"}) {
        const QWidget* view = window->findChild<QWidget*>(name);
        QVERIFY2(view->width() >= 200 && view->height() >= 150, name);
    }
    QTest::mouseClick(window->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
    QTRY_VERIFY(!window);
}

// A window whose native window exists before it is placed (made early to set
// its transient parent): its frame, not its client area, goes to the place.
void TestSmallScreen::placedWindowMadeBeforehand()
{
    QWidget window;
    window.resize(200, 100);
    window.winId();
    const QPoint place = m_available.topLeft() + QPoint(40, 30);
    ui::placeOnScreen(&window, place);
    // Asked of the native window before it shows: a window manager places it
    // from there, and a watch that corrects it later makes it jump.
    QCOMPARE(window.windowHandle()->framePosition(), place);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry().topLeft(), place);
}

// Once the real frame is known: a window reaching over the edge moves back; a
// resizable one too large for the area shrinks until its frame fits, never
// below its minimum; a fixed one keeps its size and shows its top left edge.
void TestSmallScreen::keepOnScreen_data()
{
    QTest::addColumn<QPoint>("offset");          // of the frame from the area's top left
    QTest::addColumn<QSize>("clientBeyondArea"); // QSize(): a 200 x 100 window
    QTest::addColumn<QString>("sizing");         // "resizable", "fixed", "minimum" (its size)
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QPoint>("placedOffset");
    QTest::addColumn<QString>("frameSize"); // "same", "area", "area's height"

    QTest::newRow("inside: left alone")
        << QPoint(50, 40) << QSize() << "resizable" << false << QPoint(50, 40) << "same";
    QTest::newRow("above and left: moved in")
        << QPoint(-30, -25) << QSize() << "fixed" << true << QPoint(0, 0) << "same";
    QTest::newRow("resizable, larger than the area: shrinks to it")
        << QPoint(0, 0) << QSize(0, 0) << "resizable" << true << QPoint(0, 0) << "area";
    QTest::newRow("resizable, only too tall: keeps its width")
        << QPoint(20, 0) << QSize(-100, 0) << "resizable" << true << QPoint(20, 0) << "area's height";
    QTest::newRow("not below its minimum")
        << QPoint(10, 10) << QSize(20, 20) << "minimum" << true << QPoint(0, 0) << "same";
    QTest::newRow("fixed, larger than the area: top left edge shows")
        << QPoint(-5, 7) << QSize(0, 0) << "fixed" << true << QPoint(0, 0) << "same";
}

void TestSmallScreen::keepOnScreen()
{
    QFETCH(QPoint, offset);
    QFETCH(QSize, clientBeyondArea);
    QFETCH(QString, sizing);
    QFETCH(bool, changed);
    QFETCH(QPoint, placedOffset);
    QFETCH(QString, frameSize);

    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QMargins margins = frameOf(&window);
    QVERIFY(!margins.isNull());
    const QSize client = clientBeyondArea != QSize() ? m_available.size() + clientBeyondArea : window.size();
    if (sizing == QLatin1String("fixed"))
        window.setFixedSize(client);
    else if (sizing == QLatin1String("minimum"))
        window.setMinimumSize(client);
    window.setGeometry(QRect(m_available.topLeft() + offset + QPoint(margins.left(), margins.top()), client));
    QTRY_COMPARE(window.frameGeometry().topLeft(), m_available.topLeft() + offset);
    const QSize frameBefore = window.frameGeometry().size();

    QCOMPARE(ui::keepOnScreen(&window), changed);
    QTRY_COMPARE(window.frameGeometry().topLeft(), m_available.topLeft() + placedOffset);
    if (frameSize == QLatin1String("area"))
        QCOMPARE(window.frameGeometry().size(), m_available.size());
    else if (frameSize == QLatin1String("area's height"))
        QCOMPARE(window.frameGeometry().size(), QSize(frameBefore.width(), m_available.height()));
    else
        QCOMPARE(window.frameGeometry().size(), frameBefore);
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
