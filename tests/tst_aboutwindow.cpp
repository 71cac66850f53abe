#include "platform/BuildSettings.h"
#include "platform/Dialogs.h"
#include "support/RecordingDialogs.h"
#include "support/RecordingUrlOpener.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/Main.h"
#include "version/VersionBlockLayout.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <elf.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

// This test's own executable with its version section renamed in the section
// name table, so that it carries no version block; empty if that is not found.
QByteArray withoutVersionBlock(QByteArray executable)
{
    Elf64_Ehdr header;
    Elf64_Shdr names;
    if (executable.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, executable.constData(), sizeof header);
    const quint64 namesHeaderAt = header.e_shoff + quint64{header.e_shstrndx} * sizeof names;
    if (namesHeaderAt + sizeof names > quint64(executable.size()))
        return {};
    std::memcpy(&names, executable.constData() + namesHeaderAt, sizeof names);
    const QByteArray name(TESSELLON_VERSION_SECTION, sizeof TESSELLON_VERSION_SECTION); // with its NUL
    const qsizetype at = executable.indexOf(name, qsizetype(names.sh_offset));
    if (at < 0 || quint64(at) + quint64(name.size()) > names.sh_offset + names.sh_size)
        return {};
    executable[at + 1] = 'X';
    return executable;
}

// A point of a label, worked out from its size once the window is laid out.
using Spot = std::function<QPoint(const QWidget*)>;

} // namespace

Q_DECLARE_METATYPE(Spot)

// The About window is modal: each test opens it from the main window's menu
// and acts on it from inside its modal loop.
class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void init();
    void cleanup();

    void showsTitleVersionAndAddresses();
    void enterClosesEscapeDoesNot();
    void closeBoxCloses();
    void linksOpenTheirAddresses();
    void linkOpensOnlyOnAClick_data();
    void linkOpensOnlyOnAClick();
    void linksThatCannotOpenShowTheAddress();
    void linksReachAssistiveTechnologyAsLinks();
    void otherWindowsAreBlocked();
    void executableWithoutVersionBlock();

private:
    // Opens About with Alt+H, A and runs `whileShown` inside its modal loop;
    // `whileShown` must close the window.
    void withAboutBox(const std::function<void(TAboutBox*)>& whileShown);
    // Without a window manager nothing hands activation back to the main
    // window when a modal window closes.
    void activateMainWindow()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    static QLabel* label(TAboutBox* box, const char* name) { return box->findChild<QLabel*>(name); }
    static TAboutBox* shownAboutBox() { return qobject_cast<TAboutBox*>(QApplication::activeModalWidget()); }

    std::optional<RecordingDialogs> m_dialogs;
    std::optional<RecordingUrlOpener> m_opener;
    std::unique_ptr<TMainFrm> m_window;
};

void TestAboutWindow::init()
{
    m_dialogs.emplace();
    m_opener.emplace();
    m_window = std::make_unique<TMainFrm>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestAboutWindow::cleanup()
{
    m_window.reset();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_opener.reset();
    m_dialogs.reset();
}

void TestAboutWindow::withAboutBox(const std::function<void(TAboutBox*)>& whileShown)
{
    activateMainWindow();
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::AltModifier);
    QMenu* helpMenu = m_window->findChild<QMenu*>(QStringLiteral("Help1"));
    QTRY_VERIFY(helpMenu->isVisible());

    bool closedByTest = false;
    QTimer::singleShot(0, m_window.get(), [&] {
        QPointer<TAboutBox> box;
        // A failed check returns from this lambda early, so the window is
        // closed below in any case and the test cannot hang in the modal loop.
        auto runChecks = [&] {
            QTRY_VERIFY(shownAboutBox() && shownAboutBox()->isVisible());
            box = shownAboutBox();
            QVERIFY(QTest::qWaitForWindowActive(box));
            whileShown(box);
            QTRY_VERIFY(!box->isVisible());
            closedByTest = true;
        };
        runChecks();
        if (box && box->isVisible())
            box->reject();
    });
    QTest::keyClick(helpMenu, Qt::Key_A); // returns when the modal loop has ended
    QVERIFY(closedByTest);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_window->findChildren<TAboutBox*>().isEmpty()); // freed, none left
}

void TestAboutWindow::showsTitleVersionAndAddresses()
{
    withAboutBox([](TAboutBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("About"));
        QCOMPARE(label(box, "Product")->text(), QStringLiteral("Tessellon"));
        QCOMPARE(label(box, "Version")->text(), QStringLiteral(TESSELLON_VERSION));
        QCOMPARE(label(box, "EmailAdd")->text(), platform::supportEmail());
        QCOMPARE(label(box, "WebSiteLbl")->text(), platform::webAddress());
        QVERIFY(label(box, "ProgramIcon")->pixmap().size() == QSize(128, 128));
        QTRY_COMPARE(QApplication::focusWidget(), box->findChild<QPushButton*>("BitBtn1"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Every About makes a new window again.
    withAboutBox([](TAboutBox* box) { QTest::keyClick(box, Qt::Key_Return); });
}

void TestAboutWindow::enterClosesEscapeDoesNot()
{
    withAboutBox([](TAboutBox* box) {
        QTest::keyClick(box->findChild<QPushButton*>("BitBtn1"), Qt::Key_Escape);
        QVERIFY(box->isVisible());
        QTest::keyClick(box->findChild<QPushButton*>("BitBtn1"), Qt::Key_Return);
    });
}

void TestAboutWindow::closeBoxCloses()
{
    withAboutBox([](TAboutBox* box) { box->windowHandle()->close(); });
}

void TestAboutWindow::linksOpenTheirAddresses()
{
    withAboutBox([this](TAboutBox* box) {
        QTest::mouseClick(label(box, "EmailAdd"), Qt::LeftButton);
        QTest::mouseClick(label(box, "WebSiteLbl"), Qt::LeftButton);
        QTest::mouseClick(label(box, "Product"), Qt::LeftButton); // not a link
        QCOMPARE(m_opener->take(), QStringList({QStringLiteral("mailto:") + platform::supportEmail()
                                                    + "?Subject= Tessellon&Body=",
                                                platform::webAddress()}));
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// A link opens as a button acts: the left press begins on it and the release
// ends inside it.  Qt hands the release to the label that took the press
// wherever the pointer is, so the label itself must look where it ends.
void TestAboutWindow::linkOpensOnlyOnAClick_data()
{
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<QString>("releaseOn");
    QTest::addColumn<Spot>("releaseAt");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");

    const Spot centre = [](const QWidget* w) { return w->rect().center(); };
    const Spot lastPixel = [](const QWidget* w) { return w->rect().bottomRight(); };
    const Spot pastRightEdge = [](const QWidget* w) { return QPoint(w->width(), w->height() / 2); };
    const Spot belowIt = [](const QWidget* w) { return QPoint(w->width() / 2, w->height() + 20); };
    const Spot aboveLeft = [](const QWidget*) { return QPoint(-1, -1); };
    const Qt::MouseButton left = Qt::LeftButton;

    QTest::newRow("pressed and released on it") << "EmailAdd"
                                                << "EmailAdd" << centre << left << true;
    QTest::newRow("released on its last pixel") << "EmailAdd"
                                                << "EmailAdd" << lastPixel << left << true;
    QTest::newRow("released just past its edge") << "EmailAdd"
                                                 << "EmailAdd" << pastRightEdge << left << false;
    QTest::newRow("released below it") << "EmailAdd"
                                       << "EmailAdd" << belowIt << left << false;
    QTest::newRow("released above and left of it") << "EmailAdd"
                                                   << "EmailAdd" << aboveLeft << left << false;
    QTest::newRow("dragged onto the other link") << "EmailAdd"
                                                 << "WebSiteLbl" << centre << left << false;
    QTest::newRow("pressed beside it, released on it") << "Product"
                                                       << "EmailAdd" << centre << left << false;
    QTest::newRow("right button") << "EmailAdd"
                                  << "EmailAdd" << centre << Qt::RightButton << false;
}

void TestAboutWindow::linkOpensOnlyOnAClick()
{
    QFETCH(QString, pressOn);
    QFETCH(QString, releaseOn);
    QFETCH(Spot, releaseAt);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);

    withAboutBox([&](TAboutBox* box) {
        QLabel* pressed = label(box, qPrintable(pressOn));
        QLabel* released = label(box, qPrintable(releaseOn));
        QTest::mousePress(pressed, button, {}, pressed->rect().center());
        QTest::mouseRelease(pressed, button, {},
                            pressed->mapFrom(box, released->mapTo(box, releaseAt(released))));
        const QStringList expected{QStringLiteral("mailto:") + platform::supportEmail()
                                   + "?Subject= Tessellon&Body="};
        QCOMPARE(m_opener->take(), opens ? expected : QStringList());

        // A release never leaves a press behind: the next click opens once.
        QTest::mouseClick(label(box, "EmailAdd"), Qt::LeftButton);
        QCOMPARE(m_opener->take(), expected);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// With no mail client or browser, a click says so and shows the address.
void TestAboutWindow::linksThatCannotOpenShowTheAddress()
{
    m_opener->succeeds = false;
    withAboutBox([this](TAboutBox* box) {
        QTest::mouseClick(label(box, "EmailAdd"), Qt::LeftButton);
        QTest::mouseClick(label(box, "WebSiteLbl"), Qt::LeftButton);
        QCOMPARE(m_opener->take().size(), 2);
        QCOMPARE(m_dialogs->take(), QStringList({"address not opened: " + platform::supportEmail(),
                                                 "address not opened: " + platform::webAddress()}));
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// A screen reader meets the two addresses as links it can press, and the
// other lines as plain text.
void TestAboutWindow::linksReachAssistiveTechnologyAsLinks()
{
    withAboutBox([this](TAboutBox* box) {
        for (const char* name : {"EmailAdd", "WebSiteLbl"}) {
            QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label(box, name));
            QVERIFY(link);
            QCOMPARE(link->role(), QAccessible::Link);
            QCOMPARE(link->text(QAccessible::Name), label(box, name)->text());
            QVERIFY(link->state().linked);
            QVERIFY(!link->state().focusable); // the tab order holds OK alone
            QAccessibleActionInterface* actions = link->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(m_opener->take(), QStringList({QStringLiteral("mailto:") + platform::supportEmail()
                                                    + "?Subject= Tessellon&Body=",
                                                platform::webAddress()}));
        QCOMPARE(QAccessible::queryAccessibleInterface(label(box, "Product"))->role(),
                 QAccessible::StaticText);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

void TestAboutWindow::otherWindowsAreBlocked()
{
    withAboutBox([this](TAboutBox* box) {
        QCOMPARE(QApplication::activeModalWidget(), box);
        QTest::keyClick(m_window.get(), Qt::Key_F1); // the Help short cut is blocked
        QVERIFY(!HelpFrm);
        QTest::keyClick(box, Qt::Key_Return);
    });
    activateMainWindow();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(HelpFrm);
    QTRY_VERIFY(HelpFrm->isVisible());
}

// Runs this test once more from a copy of the executable without its version
// block: About shows the error box, then the window with the version's
// placeholder.
void TestAboutWindow::executableWithoutVersionBlock()
{
    if (qEnvironmentVariableIsSet("TST_ABOUTWINDOW_UNVERSIONED")) {
        withAboutBox([](TAboutBox* box) {
            QCOMPARE(label(box, "Product")->text(), QStringLiteral("Tessellon"));
            QCOMPARE(label(box, "Version")->text(), QStringLiteral("X.X"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(m_dialogs->take(), QStringList{QStringLiteral(
                                        "error: The version information of this program cannot be read.")});
        return;
    }

    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    const QByteArray copy = withoutVersionBlock(self.readAll());
    QVERIFY(!copy.isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile unversioned(dir.filePath(QStringLiteral("unversioned")));
    QVERIFY(unversioned.open(QIODevice::WriteOnly));
    QCOMPARE(unversioned.write(copy), copy.size());
    unversioned.close();
    QVERIFY(unversioned.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TST_ABOUTWINDOW_UNVERSIONED"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unversioned.fileName(), {QStringLiteral("executableWithoutVersionBlock")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
