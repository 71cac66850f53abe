/*
 * Drives the registration window the way a user reaches it, by keys and clicks from the main
 * window, and checks its figures, fields, units, saved files, clipboard, layout and colours.
 * Before every test function, init clears the remembered settings, makes fresh fake dialogs and a
 * fresh main window, and waits for that window to become active. Afterwards, cleanup destroys the
 * main window, which takes the registration window with it. It then fails the test if a message
 * box appeared that the test did not take, or if a file dialog was asked for unexpectedly. The
 * helpers find the one visible registration window among the top-level widgets and read its
 * controls by object name. clickSave queues the path that the fake file dialog will answer before
 * it clicks, and returns any box that was shown. The report tests run poppler's pdfinfo, pdftotext
 * and pdftoppm as separate processes.
 */
#include "cli/CsvReader.h"
#include "controls/NumEdit.h"
#include "model/Coverage.h"
#include "model/DotShape.h"
#include "model/FigureNames.h"
#include "model/PressUnits.h"
#include "numbers/Separators.h"
#include "support/AnsweringFileDialogs.h"
#include "support/FailingFileWriter.h"
#include "support/RecordingDialogs.h"
#include "ui/Contrast.h"
#include "ui/Main.h"
#include "ui/Registration.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Two paintings of one picture: the same size and, pixel for pixel, the
// same colours but for a few levels at a few antialiased edges (around the
// map's outlined "max"), which the first paint rounds differently from the
// next.
bool samePicture(const QImage& one, const QImage& other)
{
    // Different sizes count as different pictures at once, before any pixel is read, so the loops
    // below only index pixels that exist in both images.
    if (one.size() != other.size())
        return false;
    // Both images are converted to one 32-bit RGB format, so that a PNG read from disk and an
    // image taken from the clipboard compare channel by channel whatever format each arrived in;
    // alpha plays no part.
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // most is the largest difference over the red, green and blue channels of this one
            // pixel, for example 3 for colours (200,10,10) and (197,12,10).
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            // A pixel more than 12 levels off in any channel is a real change, not antialiasing,
            // so the pictures differ and no further pixel is looked at.
            if (most > 12)
                return false;
            // Counts the pixels that differ at all, by 1 to 12 levels, for the share test below.
            differing += most > 0;
        }
    }
    // Fewer than one pixel in a thousand may differ. For 1200 x 600 = 720000 pixels, differing *
    // 1000 must stay below 720000, so at most 719 pixels may be slightly off.
    return differing * 1000 < qsizetype(a.width()) * a.height();
}

} // namespace

// The registration window as the user reaches it: from the main window's
// Analysis menu, by keys and clicks.
class TestRegistrationWindow : public QObject {
    Q_OBJECT

private slots:
    // QTest runs initTestCase once before everything, and runs init and cleanup around every test
    // function and around every row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    // The test functions run in declaration order, but each one starts from init's fresh state, so
    // none depends on another having run.
    void nothingIsBuiltAtStartUp();
    void ctrlROpensAfterCalculating();
    void altAThenROpensFromTheMenu();
    void oneWindowRaisedAgain();
    void failedCalculationOpensNothing();
    void opensOnTheLastCalculationWithoutCalculatingAgain();
    void followsEveryCalculation();
    // Each slot ending in _data fills a table with addColumn and newRow; QTest then runs the slot
    // of the same name once per row, and that slot reads the row with QFETCH.
    void rulingInput_data();
    void rulingInput();
    void sigmaInput_data();
    void sigmaInput();
    void goodInputAfterBadClearsTheMessage();
    void decimalCommaLocale();
    void savesCsv();
    void savesImage_data();
    void savesImage();
    void pictureKeepsItsSizeInALargeFont();
    void saveThatCannotWriteNamesTheFile_data();
    void saveThatCannotWriteNamesTheFile();
    void cancelledSaveWritesNothing();
    void closeFreesTheWindow();
    void escapeCloses_data();
    void escapeCloses();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
    void saveDialogProposesAndCompletes_data();
    void saveDialogProposesAndCompletes();
    void askedBeforeReplacing_data();
    void askedBeforeReplacing();
    void savesReport_data();
    void savesReport();
    void reportsReadWithoutErrors_data();
    void reportsReadWithoutErrors();
    void copiesFigures();
    void copiedTextStartsWithTheInputs_data();
    void copiedTextStartsWithTheInputs();
    void copiesThePictureItSaves();
    void plotMenuCopiesAndSavesItsImage_data();
    void plotMenuCopiesAndSavesItsImage();
    void mnemonicsReachTheirControls_data();
    void mnemonicsReachTheirControls();
    void contextMenuCopiesFigures();
    void messagesReadOnLightAndDark_data();
    void messagesReadOnLightAndDark();
    void sigmaFieldStaysPutWhenRulingComplains();
    void figuresSayWhatTheyWereComputedFor();
    void settingsAreRemembered();
    void unitsShowTheSameValue();
    void tabOrderFollowsTheFields();
    void helpNamesTheShapesAsListed();
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void shapeChosenByKeys_data();
    void shapeChosenByKeys();
    void typedTint_data();
    void typedTint();
    void badTintKeepsTheFigures_data();
    void badTintKeepsTheFigures();
    void calculateResetsTheTints();
    void filesSayShapeAndTints();
    void statedExtremesHoldEveryFigure_data();
    void statedExtremesHoldEveryFigure();

private:
    // Searches the main window's children only. The registration window is a separate top-level
    // window, so its labels are read through figure instead.
    QLabel* mainLabel(const char* name) const { return m_window->findChild<QLabel*>(name); }
    // figure, input and button all search the window that registration() returns, so they need a
    // registration window open and visible; figure returns a label's text exactly as shown, with
    // the current separators.
    RegistrationWindow* registration() const;
    QString figure(const char* name) const { return registration()->findChild<QLabel*>(name)->text(); }
    QLineEdit* input(const char* name) const { return registration()->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return registration()->findChild<QPushButton*>(name); }
    // Returns the seven uniform-registration figures in one fixed order: mean, 5th, 25th, 50th,
    // 75th and 95th percentile, then the rank of the main window's "Average". Tests compare the
    // whole list to see that nothing moved.
    QStringList uniformFigures() const;
    RegistrationWindow* openWithCtrlR();
    void replaceText(QWidget* edit, const QString& text);

    // Declared here and defined among the tests, beside the save tests that use it most.
    QString clickSave(const char* buttonName, const QString& path);

    // Lives for the whole run. initTestCase points the user configuration folder at it, so
    // QSettings reads and writes there and not in the real user's settings.
    QTemporaryDir m_settingsHome;
    // The fakes are optionals so that init can emplace a new one for each test and cleanup can
    // inspect it before resetting it; nothing recorded in one test reaches the next.
    std::optional<RecordingDialogs> m_dialogs;
    std::optional<AnsweringFileDialogs> m_files;
    // Owning the main window here lets init build a new one per test, and lets cleanup destroy it
    // together with any registration window it opened.
    std::unique_ptr<TMainFrm> m_window;
};

void TestRegistrationWindow::initTestCase()
{
    // The application and organisation names decide the file QSettings uses, so they are set
    // before anything reads settings.
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    // The remembered settings live in a folder of this run's own, read
    // first when the window opens.
    QVERIFY(m_settingsHome.isValid());
    // QSettings on Linux places its files under XDG_CONFIG_HOME. Setting the variable before the
    // first QSettings is made keeps every remembered ruling, error, unit and shape inside the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsHome.path()));
}

void TestRegistrationWindow::init()
{
    // Clearing here, before the main window exists, means each test opens on the defaults (150
    // lpi, 20 µm, simple dots, lpi and µm) whatever an earlier test stored.
    QSettings().clear();
    // The fakes are made anew before the main window, so the answers queued, dialogs asked and
    // boxes shown belong to this test alone.
    m_dialogs.emplace();
    m_files.emplace();
    m_window = std::make_unique<TMainFrm>();
    // Fixes the decimal point and grouping comma whatever the system locale, so expected texts
    // such as "85.00" and "2,540.00" hold. decimalCommaLocale switches to a comma on purpose.
    m_window->setSeparators(platform::PointSeparators);
    m_window->show();
    // openWithCtrlR sends its key to the focus widget, so the main window has to be active before
    // a test starts pressing keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestRegistrationWindow::cleanup()
{
    // The windows go first, so any box they show while closing is still recorded and counted by
    // the checks below. The fakes are reset only after those checks.
    m_window.reset(); // takes the registration window with it
    // The failure message lists every box that no test took, one per line, so a failure names what
    // appeared.
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    QVERIFY2(m_files->unexpected.isEmpty(), qPrintable(m_files->unexpected.join(QLatin1Char('\n'))));
    m_files.reset();
    m_dialogs.reset();
}

// Only visible windows count, so a registration window that has been closed but not yet deleted is
// not found. Two visible ones would make every figure ambiguous, so the run stops at once.
RegistrationWindow* TestRegistrationWindow::registration() const
{
    RegistrationWindow* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<RegistrationWindow*>(window);
            candidate && candidate->isVisible()) {
            if (found)
                qFatal("more than one registration window is open");
            found = candidate;
        }
    }
    return found;
}

QStringList TestRegistrationWindow::uniformFigures() const
{
    // The label names are listed in the same order as the expected defaults {"85.00", "72.86",
    // "81.10", "84.40", "89.77", "96.27", "45"}.
    QStringList figures;
    for (const char* name :
         {"ExpectedLbl", "P5Lbl", "P25Lbl", "MedianLbl", "P75Lbl", "P95Lbl", "MidpointRankLbl"})
        figures << figure(name);
    return figures;
}

RegistrationWindow* TestRegistrationWindow::openWithCtrlR()
{
    // The shortcut goes to whatever holds the focus, as a user's press would. It returns null if
    // no registration window appears, or if the one that appears does not become active within
    // qWaitForWindowActive's timeout.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    RegistrationWindow* window = registration();
    if (window && !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

// Selects the field's whole text by keyboard and types over it.
void TestRegistrationWindow::replaceText(QWidget* edit, const QString& text)
{
    // The click gives the field the focus, so the Ctrl+A that follows selects this field's text
    // and not text in whatever was focused before.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // keyClicks with an empty string sends no key, which would leave the old text selected but in
    // place; Delete removes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// The registration window and its map view are built only when they are asked for. After start-up
// there is neither a top-level registration window nor any child of that name under the main
// window.
void TestRegistrationWindow::nothingIsBuiltAtStartUp()
{
    QVERIFY(!registration());
    QVERIFY(m_window->findChildren<RegistrationWindow*>().isEmpty());
    QVERIFY(m_window->findChildren<QWidget*>(QStringLiteral("MapView")).isEmpty());
}

void TestRegistrationWindow::ctrlROpensAfterCalculating()
{
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    // The object name and title are what the other helpers and the remembered settings are looked
    // up by. The window must be a separate top-level window and not modal, so the main window
    // stays usable.
    QCOMPARE(window->objectName(), QStringLiteral("TRegistrationFrm"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Registration"));
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    // The calculation ran as the Calculate button runs it.
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("83.71"));
    // Defaults: plates at 50 % and 70 %; the mean is 50 + 70 - 35, and the
    // main window's "Average" sits at the 45th percentile.
    QCOMPARE(uniformFigures(), QStringList({"85.00", "72.86", "81.10", "84.40", "89.77", "96.27", "45"}));
    // The cell size is 25400 divided by the ruling in lpi, 25400 being the micrometres in an inch:
    // 25400 / 150 = 169.33. The rulingInput rows follow the same rule, for example 25400 / 200 =
    // 127.00.
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    QCOMPARE(figure("SigmaMeanLbl"), QStringLiteral("74.43"));
    // With σ 20 µm, the register-error figures lie between the perfect register, where all three
    // read 70.00 (see sigmaInput), and the uniform figures with their mean of 85.00, which σ 1000
    // reaches.
    QCOMPARE(figure("SigmaP5Lbl"), QStringLiteral("70.00"));
    QCOMPARE(figure("SigmaP95Lbl"), QStringLiteral("81.78"));
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("150"));
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("20"));
    // All three plots exist once the window opens. Before that, nothingIsBuiltAtStartUp finds
    // none.
    for (const char* view : {"MapView", "DistributionView", "ProfileView"})
        QVERIFY2(window->findChild<QWidget*>(view), view);
}

void TestRegistrationWindow::altAThenROpensFromTheMenu()
{
    // Menu positions are fixed: Analysis is the second entry of the menu bar and Help the third,
    // and both are checked by object name so that a reordering shows up here.
    QAction* analysis = m_window->menuBar()->actions().at(1);
    QCOMPARE(analysis->text(), QStringLiteral("&Analysis"));
    QCOMPARE(analysis->menu()->objectName(), QStringLiteral("Analysis1"));
    QCOMPARE(m_window->menuBar()->actions().at(2)->menu()->objectName(), QStringLiteral("Help1"));

    // Alt+A goes to the focus widget, as a user's press would. The menu pops up through the event
    // loop, so QTRY waits for it to become visible.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QMenu* menu = analysis->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = menu->actions().at(0);
    QCOMPARE(item->objectName(), QStringLiteral("RegistrationMenu"));
    QCOMPARE(item->text(), QStringLiteral("&Registration..."));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // A plain R inside the open menu triggers the item whose text carries "&R", the same path a
    // user takes with Alt+A then R.
    QTest::keyClick(menu, Qt::Key_R);
    QTRY_VERIFY(registration());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));
}

void TestRegistrationWindow::oneWindowRaisedAgain()
{
    QPointer<RegistrationWindow> first = openWithCtrlR();
    QVERIFY(first);
    // The sigma text is typed but not applied. If the second Ctrl+R built a new window, the text
    // would go back to the stored "20"; the last check tells the two cases apart.
    replaceText(input("SigmaEdit"), QStringLiteral("5")); // typed, not applied
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    // Raising and activating the existing window happens through the window system, so the check
    // retries until it is active.
    QTRY_VERIFY(QApplication::activeWindow() == first.data());
    QCOMPARE(registration(), first.data());
    QCOMPARE(m_window->findChildren<RegistrationWindow*>().size(), 1);
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("5")); // the same window, as it was
}

void TestRegistrationWindow::failedCalculationOpensNothing()
{
    TNumEdit* density = m_window->findChild<TNumEdit*>("Density2Edit");
    // "6x" cannot be read as a number, so the Ctrl+R sent from the field makes the calculation
    // fail before any registration window is built.
    replaceText(density, QStringLiteral("6x"));
    QTest::keyClick(density, Qt::Key_R, Qt::ControlModifier);
    // take() returns the recorded boxes and empties the record, so cleanup does not count this
    // expected error box as unexpected.
    QCOMPARE(m_dialogs->take(), QStringList{"error: '6x' is not a valid floating point value."});
    QVERIFY(!registration());
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("0"));

    // Once the density is good again, the same key calculates and opens the window on the default
    // figures.
    replaceText(density, QStringLiteral("60"));
    QTest::keyClick(density, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(registration());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));
}

void TestRegistrationWindow::opensOnTheLastCalculationWithoutCalculatingAgain()
{
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    // This text is typed after Calculate and never calculated, so Ctrl+R opening on 85.00 shows
    // that the last good results are reused and the fields are not read again.
    replaceText(m_window->findChild<TNumEdit*>("Density1Edit"), QStringLiteral("not yet"));
    QVERIFY(openWithCtrlR());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));

    // After Reset the main window shows no results: the command calculates again.
    registration()->close();
    // Reset clears the main window's results. The calculation that Ctrl+R runs next succeeds, so
    // Reset must also have replaced the "not yet" density with a number.
    QTest::mouseClick(m_window->findChild<QPushButton*>("ResetBtn"), Qt::LeftButton);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // With dot gain 0, plate 1 is 40 % against 70 %: 40 + 70 - 40 * 70 / 100 = 82. The main
    // window's own figure for the same plates is 82.95.
    replaceText(m_window->findChild<TNumEdit*>("DotGain1Edit"), QStringLiteral("0"));
    QVERIFY(openWithCtrlR());
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("82.95"));
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("82.00")); // 40 + 70 - 28
}

// The registration window stays open while the main window calculates, and it takes every new
// result without being opened again.
void TestRegistrationWindow::followsEveryCalculation()
{
    QVERIFY(openWithCtrlR());
    const QString sigmaMean = figure("SigmaMeanLbl");
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    replaceText(m_window->findChild<TNumEdit*>("Density1Edit"), QStringLiteral("60"));
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    // Two 70 % plates: mean 91, and the midpoint only at the 13th percentile.
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("91.00"));
    QCOMPARE(figure("MidpointRankLbl"), QStringLiteral("13"));
    QVERIFY(figure("SigmaMeanLbl") != sigmaMean);
    // The cell size depends only on the ruling, so new plates leave it at 169.33.
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
}

void TestRegistrationWindow::rulingInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // Enter applies, Tab leaves the field
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("cell");
    // The cell column is what CellLbl shows after the key. Rejected rows keep the last good
    // 169.33, which comes from 25400 / 150.
    QTest::newRow("200, Enter") << "200" << int(Qt::Key_Return) << true << "127.00";
    QTest::newRow("100, Tab") << "100" << int(Qt::Key_Tab) << true << "254.00";
    QTest::newRow("fraction") << "133.5" << int(Qt::Key_Enter) << true << "190.26";
    QTest::newRow("zero") << "0" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("negative") << "-150" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("letters") << "abc" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("empty, Tab") << "" << int(Qt::Key_Tab) << false << "169.33";
    // "1E5000" overflows a double. "1E-320" is a positive subnormal double, but 25400 divided by
    // it does not fit in a double, so that cell cannot be computed.
    QTest::newRow("beyond a double") << "1E5000" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("cell beyond a double") << "1E-320" << int(Qt::Key_Return) << false << "169.33";
    // Within the rulings print uses, as tessellon-calc takes them.
    QTest::newRow("lowest") << "10" << int(Qt::Key_Return) << true << "2,540.00";
    // The accepted range is 10 to 1000 lpi inclusive: 25400 / 10 = 2540, shown with the grouping
    // comma as "2,540.00", and 25400 / 1000 = 25.40. Anything below 10, such as 9.99, is rejected.
    QTest::newRow("highest") << "1000" << int(Qt::Key_Return) << true << "25.40";
    QTest::newRow("below the lowest") << "9.99" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("a billion") << "1E9" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("largest double") << "1E308" << int(Qt::Key_Return) << false << "169.33";
}

void TestRegistrationWindow::rulingInput()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    QFETCH(QString, cell);
    QVERIFY(openWithCtrlR());
    const QStringList before = uniformFigures();
    replaceText(input("RulingEdit"), typed);
    // Typing alone changes nothing: a value is applied only on Enter or when the focus leaves the
    // field.
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33")); // nothing before Enter or leaving
    QTest::keyClick(input("RulingEdit"), Qt::Key(key));
    QCOMPARE(figure("CellLbl"), cell);
    // The message label is empty exactly when the text was accepted, so its emptiness is compared
    // with the row's accepted flag.
    QCOMPARE(figure("RulingMessageLbl").isEmpty(), accepted);
    QCOMPARE(figure("SigmaMessageLbl"), QString());
    // The uniform figures do not depend on the ruling.
    QCOMPARE(uniformFigures(), before);
    QCOMPARE(input("RulingEdit")->text(), typed); // a bad text stays for the user to mend
}

void TestRegistrationWindow::sigmaInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("sigmaFigures"); // mean, 5th, 95th percentile
    const QStringList defaults{"74.43", "70.00", "81.78"};
    // The sigma range is 0 to 1000 µm inclusive. "1000" is accepted and "1000.5" is rejected, and
    // a rejected text keeps the default figures 74.43, 70.00 and 81.78 of σ 20.
    QTest::newRow("tight press") << "5" << true << QStringList{"70.02", "70.00", "70.00"};
    QTest::newRow("same value") << "20.0" << true << defaults;
    // At σ 1000 the three figures equal the uniform mean, 5th and 95th percentile (85.00, 72.86,
    // 96.27), and a tight σ 5 sits almost at the perfect-register 70.00.
    QTest::newRow("loose press") << "1000" << true << QStringList{"85.00", "72.86", "96.27"};
    QTest::newRow("zero: a perfect register") << "0" << true << QStringList{"70.00", "70.00", "70.00"};
    // "-0" reads as zero, which is inside the range, unlike "-3".
    QTest::newRow("negative zero") << "-0" << true << QStringList{"70.00", "70.00", "70.00"};
    QTest::newRow("beyond a millimetre") << "1000.5" << false << defaults;
    QTest::newRow("a million") << "1E6" << false << defaults;
    QTest::newRow("negative") << "-3" << false << defaults;
    QTest::newRow("two separators") << "2.0.1" << false << defaults;
    QTest::newRow("blank") << " " << false << defaults;
}

void TestRegistrationWindow::sigmaInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QStringList, sigmaFigures);
    QVERIFY(openWithCtrlR());
    replaceText(input("SigmaEdit"), typed);
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    QCOMPARE(QStringList({figure("SigmaMeanLbl"), figure("SigmaP5Lbl"), figure("SigmaP95Lbl")}),
             sigmaFigures);
    QCOMPARE(figure("SigmaMessageLbl").isEmpty(), accepted);
    // The register error leaves the ruling alone, so the cell stays 169.33 whether the sigma was
    // accepted or not.
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
}

void TestRegistrationWindow::goodInputAfterBadClearsTheMessage()
{
    QVERIFY(openWithCtrlR());
    replaceText(input("RulingEdit"), QStringLiteral("x"));
    // Tab applies the field, the same as Enter, and moves on. The bad text leaves a message, and
    // the focus lands on the ruling's unit choice.
    QTest::keyClick(input("RulingEdit"), Qt::Key_Tab); // on to the ruling's unit
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RulingUnitCombo"));
    // A calculation in the main window meanwhile uses the last good ruling.
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    replaceText(input("RulingEdit"), QStringLiteral("254"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QCOMPARE(figure("RulingMessageLbl"), QString());
    // Once "254" is applied the message clears, and the cell is 25400 / 254 = 100.00.
    QCOMPARE(figure("CellLbl"), QStringLiteral("100.00"));
}

void TestRegistrationWindow::decimalCommaLocale()
{
    // The separators are set before the window opens, so its very first figures already use the
    // comma.
    m_window->setSeparators({QLatin1Char(','), QLatin1Char('.')});
    QVERIFY(openWithCtrlR());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85,00"));
    replaceText(input("RulingEdit"), QStringLiteral("133,5"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QCOMPARE(figure("CellLbl"), QStringLiteral("190,26"));
    // With the comma as decimal separator, "133.5" is rejected and the cell keeps 190,26, which
    // came from the comma form of 25400 / 133.5.
    replaceText(input("RulingEdit"), QStringLiteral("133.5")); // not this locale's separator
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    QCOMPARE(figure("CellLbl"), QStringLiteral("190,26"));
}

void TestRegistrationWindow::savesCsv()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("analysis.csv"));
    // The fake file dialog answers this path when the save asks for a name, so the answer must be
    // queued before the click.
    m_files->answers << path;
    QVERIFY(openWithCtrlR());
    QTest::mouseClick(button("SaveCsvBtn"), Qt::LeftButton);
    // Exactly one dialog was asked for, so one click on the button makes one request for a name.
    QCOMPARE(m_files->asked.size(), 1);

    // Read back as any CSV reader would: the program's own.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<std::vector<std::string>> records;
    bool clean = true;
    // readCsv calls back once per record. clean turns false if any record reports a problem, such
    // as an unclosed quote.
    cli::readCsv(std::string_view(bytes.constData(), std::size_t(bytes.size())), ',',
                 [&](const cli::CsvRow& row) {
                     records.push_back(row.fields);
                     clean = clean && row.problem == cli::CsvRow::Problem::None;
                 });
    QVERIFY(clean);
    // There are 21 figure rows plus the header, so any real file has more than 20 records. The
    // exact counts are checked below.
    QVERIFY(records.size() > 20);
    QCOMPARE(records.front(), (std::vector<std::string>{"figure", "value", "unit"}));
    // Every figure row up to the blank line holds a key, a value and a unit;
    // the keys are the ones tessellon-calc's columns carry.
    std::set<std::string> keys;
    for (int i = 0; i < model::FigureCount; ++i)
        keys.insert(model::figureName(model::Figure(i)).key);
    std::map<std::string, std::string> figures;
    std::size_t row = 1;
    // The figure block ends at a record holding a single empty field, that is a blank line. row is
    // left on that blank record for the map check.
    for (; row < records.size() && records[row] != std::vector<std::string>{""}; ++row) {
        QCOMPARE(records[row].size(), std::size_t(3));
        QVERIFY2(keys.count(records[row][0]), records[row][0].c_str());
        figures[records[row][0]] = records[row][1];
    }
    // Every key is one of model::figureName's keys, and the map keyed by them holds 21 entries, so
    // no key appears twice.
    QCOMPARE(figures.size(), std::size_t(21));
    QCOMPARE(figures["shape"], "simple-dot");
    QCOMPARE(figures["shape_minimum"], "70.000000");
    // Round dots' own maximum is the main window's.
    QVERIFY2(std::abs(std::stod(figures["shape_maximum"]) - std::stod(figures["maximum"])) < 1e-6,
             figures["shape_maximum"].c_str());
    QCOMPARE(figures["random_mean"], "85.000000");
    QVERIFY(QString::fromStdString(figures["average"]).startsWith(QStringLiteral("83.71")));
    QCOMPARE(figures["midpoint_rank"], "45.000000");
    QCOMPARE(figures["ruling"], "150.000000");
    // The value is compared with itself, so only the key and the unit of the last figure row are
    // checked.
    QCOMPARE(records[row - 1], (std::vector<std::string>{"gaussian_p95", records[row - 1][1], "%"}));

    // The map: a header of 512 offsets across, then one row per offset down;
    // dot-on-dot first, the centred position in the middle.
    const std::size_t header = row + 1;
    // After the blank line come the map's header record and then 512 rows, one per offset down.
    QCOMPARE(records.size(), header + 1 + 512);
    QCOMPARE(records[header].size(), std::size_t(513));
    QCOMPARE(records[header][0], "coverage (%) by offset down (rows) and across (columns) in um");
    // Zero offset, dot on dot, gives 70.0000. That equals the larger tint, since the 50 % dots
    // then lie inside the 70 % dots.
    QCOMPARE(records[header + 1][1], "70.0000");
    // Row and column 256 of 512 are the centred position, with offset half a cell down and across.
    // Its 97.4255 is the maximum the report prints as 97.43 %.
    QCOMPARE(records[header + 1 + 256][1 + 256], "97.4255");
    // The offsets cover one cell of 169.333 µm in 512 steps, so row 256 sits at 256 / 512 *
    // 169.333 = 84.667 µm.
    QCOMPARE(records[header + 1 + 256][0], "84.667");
}

void TestRegistrationWindow::savesImage_data()
{
    QTest::addColumn<QSize>("windowSize");
    // These sizes cover windows smaller and larger than the stored 1080 x 700, and a width narrow
    // enough for the views to stack, so every layout must give one and the same picture.
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1080 x 700") << QSize(1080, 700);
    QTest::newRow("1600 x 1000") << QSize(1600, 1000);
    QTest::newRow("narrow, views stacked") << QSize(560, 700);
}

// The picture has a size of its own: the same pixels whatever the size of
// the window it was saved from.
void TestRegistrationWindow::savesImage()
{
    QFETCH(QSize, windowSize);
    QTemporaryDir dir;
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    const QString first = dir.filePath(QStringLiteral("as opened.png"));
    // The first save, at the size the window opened, is the reference. An empty result means no
    // box appeared.
    QCOMPARE(clickSave("SaveImageBtn", first), QString());
    window->resize(windowSize);
    // A resize can be applied by the window system later, so the check retries until the window
    // has its new size.
    QTRY_COMPARE(window->size(), windowSize);
    const QString path = dir.filePath(QStringLiteral("views.png"));
    QCOMPARE(clickSave("SaveImageBtn", path), QString());

    QImage image;
    QVERIFY(image.load(path, "PNG"));
    QImage reference;
    QVERIFY(reference.load(first, "PNG"));
    QCOMPARE(image.size(), reference.size());
    QVERIFY2(samePicture(image, reference), "the picture changed with the window's size");
    // Three views side by side, each larger than the window's at 800 x 600,
    // then the caption's lines under them on white.
    QVERIFY2(image.width() >= 3 * 400 && image.height() >= 400,
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    // The caption region is taken as the bottom five lines of the application font plus 16 pixels.
    // More than 200 pixels darker than mid-grey there show that text was drawn.
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    const int captionTop = image.height() - 5 * lineHeight - 16;
    int dark = 0;
    for (int y = captionTop; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY2(dark > 200, "no caption under the views");
    // The bottom-right corner pixel is white, so the picture ends in a white margin and not in a
    // view.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
}

// A large application font makes the views' text larger, not the picture:
// its width stays, its caption wraps within it, its margins stay white.
void TestRegistrationWindow::pictureKeepsItsSizeInALargeFont()
{
    QTemporaryDir dir;
    QVERIFY(openWithCtrlR());
    const QString usual = dir.filePath(QStringLiteral("usual.png"));
    QCOMPARE(clickSave("SaveImageBtn", usual), QString());
    registration()->close();

    // The reference is taken at the usual font and its window closed, so the next window is built
    // under the large font.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(22);
    QApplication::setFont(large);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
    const QString path = dir.filePath(QStringLiteral("large.png"));
    const QString shown = clickSave("SaveImageBtn", path);
    // The font is restored before any check, so a failing QCOMPARE, which returns from the
    // function, does not leave later tests with a 22-point application font.
    QApplication::setFont(before);
    QCOMPARE(shown, QString());

    QImage image;
    QVERIFY(image.load(path, "PNG"));
    QImage reference;
    QVERIFY(reference.load(usual, "PNG"));
    QCOMPARE(image.width(), reference.width());
    // Same width but different pixels: the larger text was drawn, yet within the picture's own
    // width.
    QVERIFY(image != reference);
    // Nothing written into the margin at the right or at the bottom.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 8; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    // Row height - 4 lies inside the bottom margin, so a wrapped caption that ran too long would
    // leave ink there.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixel(x, image.height() - 4), qRgb(255, 255, 255));
}

void TestRegistrationWindow::saveThatCannotWriteNamesTheFile_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("image") << "SaveImageBtn";
    QTest::newRow("CSV") << "SaveCsvBtn";
}

void TestRegistrationWindow::saveThatCannotWriteNamesTheFile()
{
    QFETCH(QString, buttonName);
    QTemporaryDir dir;
    // The folder in the path does not exist, so opening the file for writing fails before anything
    // is written.
    const QString path = dir.filePath(QStringLiteral("no such folder/out.file"));
    m_files->answers << path;
    QVERIFY(openWithCtrlR());
    const QStringList before = uniformFigures();
    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    const QStringList shown = m_dialogs->take();
    QCOMPARE(shown.size(), 1);
    // Exactly one box appears, an error that begins "Cannot write" and names the full path, so the
    // user knows which file failed.
    QVERIFY2(shown.first().startsWith(QStringLiteral("error: Cannot write")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(path), qPrintable(shown.first()));
    // A failed save creates no file, changes none of the figures, and leaves the window open.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(uniformFigures(), before);
    QVERIFY(registration());
}

void TestRegistrationWindow::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
    // Empty answers are what a cancelled dialog returns. Both saves ask, and both give up without
    // writing.
    m_files->answers << QString() << QString();
    QVERIFY(openWithCtrlR());
    QTest::mouseClick(button("SaveCsvBtn"), Qt::LeftButton);
    QTest::mouseClick(button("SaveImageBtn"), Qt::LeftButton);
    QCOMPARE(m_files->asked.size(), 2);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestRegistrationWindow::closeFreesTheWindow()
{
    QPointer<RegistrationWindow> window = openWithCtrlR();
    QVERIFY(window);
    // The Close button deletes the window, which the QPointer sees as null. A new Ctrl+R then
    // builds another.
    QTest::mouseClick(button("CloseBtn"), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QVERIFY(m_window->isVisible());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
}

void TestRegistrationWindow::escapeCloses_data()
{
    QTest::addColumn<QString>("focus"); // where the key is pressed
    QTest::newRow("ruling field") << "RulingEdit";
    QTest::newRow("a button") << "SaveCsvBtn";
}

void TestRegistrationWindow::escapeCloses()
{
    QFETCH(QString, focus);
    QPointer<RegistrationWindow> window = openWithCtrlR();
    QVERIFY(window);
    QWidget* target = window->findChild<QWidget*>(focus);
    // The focus is set first, so Escape is pressed where a user's would be. It closes the window
    // from a field as well as from a button, and the window is deleted, as the null QPointer
    // shows.
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_VERIFY(!window);
    QVERIFY(m_window->isVisible());
}

// Saves `buttonName` to `path` and gives the one box it showed, if any.
QString TestRegistrationWindow::clickSave(const char* buttonName, const QString& path)
{
    // The answer is queued before the click because the dialog takes it during the click.
    m_files->answers << path;
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
    const QStringList shown = m_dialogs->take();
    // An empty string stands for no box, so a test can write QCOMPARE(clickSave(...), QString())
    // for a save with no error and no question. Several boxes come back joined by newlines.
    return shown.isEmpty() ? QString() : shown.join(QLatin1Char('\n'));
}

void TestRegistrationWindow::failedWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("buttonName");
    // room is how many bytes FailingFileWriter accepts before writes fail, as on a full disk. 0
    // fails the first byte, and 4097 fails one byte past a 4096-byte block.
    QTest::addColumn<qint64>("room"); // bytes the disk takes before it is full
    for (const char* name : {"SaveCsvBtn", "SaveImageBtn", "SaveReportBtn"}) {
        QTest::addRow("%s, full at once", name) << name << qint64(0);
        QTest::addRow("%s, full after one byte", name) << name << qint64(1);
        QTest::addRow("%s, full after 4097 bytes", name) << name << qint64(4097);
    }
    // Past the first 64 KiB piece of the CSV (some megabytes): the failure
    // comes part way through a later write.
    QTest::newRow("SaveCsvBtn, full after 65537 bytes") << "SaveCsvBtn" << qint64(65537);
}

void TestRegistrationWindow::failedWriteKeepsThePreviousFile()
{
    QFETCH(QString, buttonName);
    QFETCH(qint64, room);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("previous.file"));
    // Larger than what the disk takes, so every save is cut short.
    const QByteArray previous = QByteArray("the previous contents\n").repeated(10);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(previous), qint64(previous.size()));
    }
    QVERIFY(openWithCtrlR());
    QString shown;
    {
        // The writer is limited to this block, so the disk has room again for the second save
        // further down.
        FailingFileWriter fullDisk(room);
        shown = clickSave(qPrintable(buttonName), path);
    }
    // The message names the path and says how many bytes made it, in the form "error: Cannot write
    // <path>: only N bytes could be written".
    QVERIFY2(shown.startsWith(QStringLiteral("error: Cannot write ") + path + QStringLiteral(": only ")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("bytes could be written")), qPrintable(shown));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    // Hidden files are listed too, so a partial or temporary file left beside the target would
    // show up; only the previous file may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"previous.file"});

    // With room again the same save replaces it.
    QCOMPARE(clickSave(qPrintable(buttonName), path), QString());
    // The file is closed and opened again so that readAll starts at the beginning of the new
    // contents.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() != previous);
}

void TestRegistrationWindow::saveDialogProposesAndCompletes_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The written column is the name on disk. An extension is added only when the typed name has
    // none, and a number after the last point, as in "plates-52.5", does not count as one.
    QTest::newRow("CSV, no extension") << "SaveCsvBtn"
                                       << "csv"
                                       << "figures"
                                       << "figures.csv";
    QTest::newRow("CSV, its extension") << "SaveCsvBtn"
                                        << "csv"
                                        << "figures.csv"
                                        << "figures.csv";
    QTest::newRow("CSV, another extension") << "SaveCsvBtn"
                                            << "csv"
                                            << "figures.txt"
                                            << "figures.txt";
    QTest::newRow("CSV, a number after the point") << "SaveCsvBtn"
                                                   << "csv"
                                                   << "plates-52.5"
                                                   << "plates-52.5.csv";
    QTest::newRow("picture, no extension") << "SaveImageBtn"
                                           << "png"
                                           << "views"
                                           << "views.png";
    QTest::newRow("report, no extension") << "SaveReportBtn"
                                          << "pdf"
                                          << "report"
                                          << "report.pdf";
    // A name ending in a point gets the extension without a second point: "report." becomes
    // "report.pdf".
    QTest::newRow("report, ends in a point") << "SaveReportBtn"
                                             << "pdf"
                                             << "report."
                                             << "report.pdf";
}

void TestRegistrationWindow::saveDialogProposesAndCompletes()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, extension);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(openWithCtrlR());
    // The first save proposes the home folder and a name from the plates.
    QCOMPARE(clickSave(qPrintable(buttonName), dir.filePath(typed)), QString());
    QCOMPARE(m_files->suggested.takeLast(),
             QDir::home().filePath(QStringLiteral("registration-50-70.") + extension));
    QVERIFY2(QFile::exists(dir.filePath(written)), qPrintable(QDir(dir.path()).entryList().join(' ')));
    // Exactly one file is written, under the completed name, so the typed bare name leaves no
    // second file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // The next proposes the folder just used, even in a new window.
    registration()->close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
    // The empty answer cancels this second save. Only the folder it proposes matters: the
    // temporary folder, remembered from the earlier save across the window's close.
    m_files->answers << QString();
    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    QCOMPARE(m_files->suggested.takeLast(), dir.filePath(QStringLiteral("registration-50-70.") + extension));
}

void TestRegistrationWindow::askedBeforeReplacing_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("typed");    // what the dialog answers
    QTest::addColumn<QString>("existing"); // the file already there
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    const std::pair<const char*, const char*> saves[] = {
        {"SaveCsvBtn", "csv"}, {"SaveImageBtn", "png"}, {"SaveReportBtn", "pdf"}};
    for (const auto& [name, extension] : saves) {
        const QString existing = QStringLiteral("report.") + QLatin1String(extension);
        // A bare name gains its extension after the dialog has returned, so it names a file the
        // dialog never asked about. The window asks itself, and each row answers No or Yes.
        QTest::addRow("%s, bare name, No keeps it", name) << name << "report" << existing << true << false;
        QTest::addRow("%s, bare name, Yes replaces it", name) << name << "report" << existing << true << true;
    }
    // A number after the point is no extension: the dialog asked about another name.
    QTest::newRow("CSV, a number after the point, No keeps it") << "SaveCsvBtn"
                                                                << "plates-52.5"
                                                                << "plates-52.5.csv" << true << false;
    // The dialog asked about the very name it returned: not again.
    QTest::newRow("CSV, the dialog's own name") << "SaveCsvBtn"
                                                << "report.csv"
                                                << "report.csv" << false << true;
}

// A name that gains its extension after the dialog names another file than
// the one the dialog asked about: that one is asked about before it goes.
void TestRegistrationWindow::askedBeforeReplacing()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(existing);
    const QByteArray previous("the previous contents\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(previous), qint64(previous.size()));
    }
    QVERIFY(openWithCtrlR());
    // replaceAnswers holds the reply to the window's own replace question, queued before the save
    // that asks it.
    m_dialogs->replaceAnswers << answer;
    const QString shown = clickSave(qPrintable(buttonName), dir.filePath(typed));
    // The question names the existing file in native separators, prefixed "replace: ". No box at
    // all is expected when the dialog's own name was kept.
    QCOMPARE(shown, asked ? QStringLiteral("replace: ") + QDir::toNativeSeparators(path) : QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old contents stay exactly when the answer was No.
    QCOMPARE(file.readAll() == previous, !answer);
    // Whatever the answer, the folder holds only the existing name, so No leaves no file under
    // another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{existing});
}

void TestRegistrationWindow::savesReport_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("paper");
    // The paper size follows the locale: A4 under a metric German locale and US letter under
    // en_US, as pdfinfo reports it in parentheses.
    QTest::newRow("metric") << "de_DE"
                            << "A4";
    QTest::newRow("inches") << "en_US"
                            << "letter";
}

void TestRegistrationWindow::savesReport()
{
    QFETCH(QString, locale);
    QFETCH(QString, paper);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!pdftotext.isEmpty() && !pdfinfo.isEmpty(), "pdftotext and pdfinfo (poppler-utils) are needed");
    const QLocale before;
    // The default locale is set before the window opens, so the report's date and paper come from
    // it. It is restored before the first check, which could return early.
    QLocale::setDefault(QLocale(locale));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QVERIFY(openWithCtrlR());
    replaceText(input("SigmaEdit"), QStringLiteral("5"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    const QString shown = clickSave("SaveReportBtn", path);
    QLocale::setDefault(before);
    QCOMPARE(shown, QString());

    QProcess info;
    info.start(pdfinfo, {path});
    QVERIFY(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(infoText));
    QVERIFY2(infoText.contains(QStringLiteral("(") + paper + QStringLiteral(")")), qPrintable(infoText));

    QProcess text;
    // "-layout" keeps each printed line together, and "-" sends the text to standard output to be
    // read here.
    text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    QCOMPARE(text.exitCode(), 0);
    // Compatibility forms undo the ligatures ("ﬀ") the PDF's text may hold.
    const QString page = QString::fromUtf8(text.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC)
                             .simplified();
    // These are the plates, the main window's extremes and "Average", the analysed inputs, the
    // program's version and the date, each as a whole line of the page.
    QStringList wanted{QStringLiteral("Plate 1: density 40 %, dot gain 10 %, effective coverage 50.00 %"),
                       QStringLiteral("Plate 2: density 60 %, dot gain 10 %, effective coverage 70.00 %"),
                       QStringLiteral("minimum 70.00 %, \"Average\" 83.71 %, maximum 97.43 %"),
                       QStringLiteral("Screen ruling 150 lpi, register error σ 5 µm"),
                       QStringLiteral("Tessellon " TESSELLON_VERSION),
                       QLocale(locale).toString(QDate::currentDate(), QLocale::LongFormat),
                       // the plots' own text, painted as text
                       QStringLiteral("Share of registrations up to a coverage")};
    for (const char* name : {"ExpectedLbl", "P5Lbl", "P25Lbl", "MedianLbl", "P75Lbl", "P95Lbl",
                             "SigmaMeanLbl", "SigmaP5Lbl", "SigmaP95Lbl", "CellLbl"})
        wanted << figure(name);
    wanted << QStringLiteral("Expected coverage (mean)") << QStringLiteral("Cell size (µm)");
    // The window's figures and two captions are appended as the window shows them, so the report
    // must print exactly what the window displays.
    for (QString expected : wanted) {
        // NFKC turns the micro sign into the Greek mu, which is what the normalised page holds, so
        // both sides are normalised before comparing.
        expected = expected.normalized(QString::NormalizationForm_KC); // µ as pdftotext gives it
        QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + page));
    }
}

void TestRegistrationWindow::reportsReadWithoutErrors_data()
{
    QTest::addColumn<int>("downs"); // Down keys from the first shape
    QTest::addColumn<QString>("tint1");
    QTest::addColumn<QString>("tint2");
    const auto shapes = model::dotShapes();
    // downs indexes model::dotShapes(). That order is the order of the shape choice, as
    // shapeChosenByKeys checks, so k Down presses from the first entry pick shapes[k].
    for (int k = 0; k < model::DotShapeCount; ++k)
        QTest::addRow("%s", qPrintable(model::dotShapeName(shapes[k]))) << k << QString() << QString();
    // Flat maps: no dots, or a full plate, give one coverage everywhere.
    QTest::newRow("round, no dots") << 1 << "0"
                                    << "0";
    // Flat maps: no dots on either plate, or a full plate, give one coverage at every offset, a
    // case the plots and the report text must also handle.
    QTest::newRow("round, full plate") << 1 << "100"
                                       << "30";
    QTest::newRow("square, both full") << 3 << "100"
                                       << "100";
    QTest::newRow("line, nearly none") << 5 << "0.5"
                                       << "99.5";
}

// Every report reads in a PDF reader without a complaint: paths with a
// current point, text that extracts.
void TestRegistrationWindow::reportsReadWithoutErrors()
{
    QFETCH(int, downs);
    QFETCH(QString, tint1);
    QFETCH(QString, tint2);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftoppm.isEmpty() && !pdftotext.isEmpty(),
             "pdftoppm and pdftotext (poppler-utils) are needed");
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    // Alt+S puts the focus on the shape choice, so the Down presses that follow step through its
    // entries.
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // An empty tint means the row keeps the main window's plates. Each typed tint is applied with
    // Enter, and its message must stay empty.
    for (const auto& [field, tint] : {std::pair("Tint1Edit", tint1), std::pair("Tint2Edit", tint2)}) {
        if (tint.isEmpty())
            continue;
        replaceText(input(field), tint);
        QTest::keyClick(input(field), Qt::Key_Return);
        QCOMPARE(figure(field == QLatin1String("Tint1Edit") ? "Tint1MessageLbl" : "Tint2MessageLbl"),
                 QString());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(clickSave("SaveReportBtn", path), QString());

    const QList<QStringList> readers{
        {pdftoppm, QStringLiteral("-r"), QStringLiteral("20"), path, dir.filePath(QStringLiteral("page"))},
        {pdftotext, path, dir.filePath(QStringLiteral("page.txt"))}};
    // The list is copied, so takeFirst removes the program's path from this copy and leaves the
    // rest as its arguments.
    for (QStringList reader : readers) {
        QProcess process;
        process.start(reader.takeFirst(), reader);
        QVERIFY(process.waitForFinished());
        const QString complaints = QString::fromUtf8(process.readAllStandardError());
        // Any complaint on standard error fails the row and is quoted in the failure message, just
        // as a non-zero exit code does.
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        QCOMPARE(process.exitCode(), 0);
    }
}

void TestRegistrationWindow::mnemonicsReachTheirControls_data()
{
    QTest::addColumn<int>("key");
    // A row sets either focused or saved. An empty focused means the key starts a save, whose file
    // name must then gain that extension.
    QTest::addColumn<QString>("focused"); // the control that takes the focus, or
    QTest::addColumn<QString>("saved");   // the extension of the file it saves
    QTest::newRow("Alt+R") << int(Qt::Key_R) << "RulingEdit"
                           << "";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "SigmaEdit"
                           << "";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << "ShapeCombo"
                           << "";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << "Tint1Edit"
                           << "";
    QTest::newRow("Alt+2") << int(Qt::Key_2) << "Tint2Edit"
                           << "";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << ""
                           << "pdf";
    QTest::newRow("Alt+I") << int(Qt::Key_I) << ""
                           << "png";
    QTest::newRow("Alt+C") << int(Qt::Key_C) << ""
                           << "csv";
}

// Each Alt key of the window reaches one control: none is shared, so none
// only moves the focus where it should act.
void TestRegistrationWindow::mnemonicsReachTheirControls()
{
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QVERIFY(openWithCtrlR());
    QWidget* window = QApplication::activeWindow();
    QVERIFY(window);
    // A save is answered with a bare "saved", so the extension on the file that appears shows
    // which save the key triggered.
    if (!saved.isEmpty())
        m_files->answers << dir.filePath(QStringLiteral("saved"));
    // The key goes to the active window as a whole, the way a user's Alt press is delivered.
    QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
    if (saved.isEmpty()) {
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A focus key must not start any save as well, so no file dialog is asked for.
        QVERIFY(m_files->asked.isEmpty());
    } else {
        // Both checks retry, so the save may complete through the event loop before the file is
        // checked.
        QTRY_COMPARE(m_files->asked.size(), 1);
        QTRY_VERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("saved.") + saved)));
    }
}

void TestRegistrationWindow::copiesFigures()
{
    QVERIFY(openWithCtrlR());
    QApplication::clipboard()->clear();
    // Ctrl+C is pressed with a button focused, not a field, so it copies the window's figures
    // rather than a selection.
    QTest::keyClick(button("SaveCsvBtn"), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The four plate values and five analysed inputs, then the window's figures.
    QCOMPARE(lines.size(), 9 + 13);
    QCOMPARE(lines[9], QStringLiteral("Expected coverage (mean)\t85.00"));
    QVERIFY(lines.contains(QStringLiteral("Main window's \"Average\" at percentile\t45")));
    QCOMPARE(lines.last(), QStringLiteral("Cell size (µm)\t169.33"));
    // Every name is the figure's label as tessellon-calc's text form prints
    // it (a unit other than % after it).
    QSet<QString> labels;
    for (int i = 0; i < model::FigureCount; ++i)
        labels.insert(QString::fromUtf8(model::figureName(model::Figure(i)).label));
    for (const QString& line : lines) {
        // Each line is a name and a value separated by exactly one tab, so a pasted table splits
        // into two clean columns.
        QCOMPARE(line.count(QLatin1Char('\t')), 1);
        // A trailing " (µm)" or " (lpi)" unit is stripped from the name before it is looked up
        // among the figure labels.
        const QString name = line.section(QLatin1Char('\t'), 0, 0)
                                 .remove(QRegularExpression(QStringLiteral(" \\((µm|lpi)\\)$")));
        QVERIFY2(labels.contains(name), qPrintable(name));
    }

    // In a field Ctrl+C copies the field's selection, as anywhere else.
    replaceText(input("RulingEdit"), QStringLiteral("133"));
    // Inside a field, Ctrl+A then Ctrl+C copies the field's own text "133", not the figures.
    QTest::keyClick(input("RulingEdit"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input("RulingEdit"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("133"));
}

void TestRegistrationWindow::copiedTextStartsWithTheInputs_data()
{
    QTest::addColumn<QString>("tint");   // typed into plate 1's field, if any
    QTest::addColumn<int>("downs");      // Down keys in the shape choice
    QTest::addColumn<QString>("ruling"); // typed, if any
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("the main window's plates") << "" << 0 << ""
                                              << QStringList{"Density 1\t40",
                                                             "Dot Gain 1\t10",
                                                             "Density 2\t60",
                                                             "Dot Gain 2\t10",
                                                             "Density 1 plus Dot Gain 1\t50.00",
                                                             "Density 2 plus Dot Gain 2\t70.00",
                                                             "Dot shape\tsimple-dot",
                                                             "Screen ruling (lpi)\t150",
                                                             "Register error σ (µm)\t20"};
    // Typed tints replace the six plate lines, four inputs and two effective coverages, with two
    // tint lines. Plate 2 keeps 70.00, the main window's effective coverage. That leaves five
    // input lines before the figures.
    QTest::newRow("typed tint, round dots, another ruling")
        << "85" << 1 << "133.5"
        << QStringList{"Tint of plate 1\t85.00", "Tint of plate 2\t70.00", "Dot shape\tround",
                       "Screen ruling (lpi)\t133.5", "Register error σ (µm)\t20"};
}

// Ctrl+C leads with what the figures were computed for, as they were
// analysed: what a pasted table needs to be read later.
void TestRegistrationWindow::copiedTextStartsWithTheInputs()
{
    QFETCH(QString, tint);
    QFETCH(int, downs);
    QFETCH(QString, ruling);
    QFETCH(QStringList, inputs);
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    if (!tint.isEmpty()) {
        replaceText(input("Tint1Edit"), tint);
        QTest::keyClick(input("Tint1Edit"), Qt::Key_Return);
    }
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    if (!ruling.isEmpty()) {
        replaceText(input("RulingEdit"), ruling);
        QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    }
    QApplication::clipboard()->clear();
    QTest::keyClick(button("SaveCsvBtn"), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // mid compares only the leading lines, and the next line must be the mean, so nothing stands
    // between the inputs and the figures.
    QCOMPARE(lines.mid(0, inputs.size()), inputs);
    QCOMPARE(lines.value(inputs.size()),
             QStringLiteral("Expected coverage (mean)\t") + figure("ExpectedLbl"));
}

// Ctrl+Shift+C puts on the clipboard the picture the PNG save writes.
void TestRegistrationWindow::copiesThePictureItSaves()
{
    QTemporaryDir dir;
    QVERIFY(openWithCtrlR());
    QApplication::clipboard()->clear();
    // The button holds the focus so that the shortcut is taken by the window and not by a field.
    QTest::keyClick(button("SaveCsvBtn"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // Only an image is put on the clipboard, with no text alongside it.
    QVERIFY(QApplication::clipboard()->text().isEmpty());
    const QString path = dir.filePath(QStringLiteral("views.png"));
    QCOMPARE(clickSave("SaveImageBtn", path), QString());
    QImage saved;
    QVERIFY(saved.load(path, "PNG"));
    QCOMPARE(copied.size(), saved.size());
    // The copied and the saved pictures are the same within samePicture's antialiasing tolerance.
    QVERIFY(samePicture(copied, saved));
}

void TestRegistrationWindow::plotMenuCopiesAndSavesItsImage_data()
{
    QTest::addColumn<QString>("view");
    // The proposed name adds the view's own word to the plate-based "registration-50-70".
    QTest::addColumn<QString>("name"); // the file name the save proposes
    QTest::newRow("map") << "MapView"
                         << "registration-50-70-map.png";
    QTest::newRow("distribution") << "DistributionView"
                                  << "registration-50-70-distribution.png";
    QTest::newRow("profile") << "ProfileView"
                             << "registration-50-70-profile.png";
}

// A plot's context menu: "Copy image" puts that one view's picture on the
// clipboard, "Save image…" writes it as a PNG through the window's save.
void TestRegistrationWindow::plotMenuCopiesAndSavesItsImage()
{
    QFETCH(QString, view);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(openWithCtrlR());
    QWidget* plot = registration()->findChild<QWidget*>(view);
    QVERIFY(plot);
    QApplication::clipboard()->clear();
    // Opens the plot's menu as the platform does, and answers it by a key.
    const auto choose = [&](Qt::Key key) {
        // offered collects the menu's entries so the caller can check them after the menu has
        // closed.
        QStringList offered;
        // The answer is queued on a zero timer before the event is sent, so it runs from the event
        // loop once the menu is up, whether or not sending the event returns first.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (const QAction* action : menu->actions())
                offered << action->text();
            QTest::keyClick(menu, key);
        });
        const QPoint at = plot->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, plot->mapToGlobal(at));
        // A mouse-type context menu event at the plot's centre, with its global position filled
        // in, reaches the plot the way a right-click would.
        QApplication::sendEvent(plot, &event);
        (void)QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
        return offered;
    };
    // C picks "&Copy image", which is the first call, so its entries are compared as well.
    QCOMPARE(choose(Qt::Key_C), (QStringList{"&Copy image", "&Save image…"}));
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // One view, narrower than the three together, as tall.
    QVERIFY2(copied.width() < copied.height() * 2, qPrintable(QString::number(copied.width())));

    const QString path = dir.filePath(QStringLiteral("one view"));
    m_files->answers << path;
    choose(Qt::Key_S);
    QVERIFY(!QApplication::activePopupWidget());
    // The fake records what the save proposed. Only the file name is compared, since the folder
    // comes from settings.
    QCOMPARE(QFileInfo(m_files->suggested.takeLast()).fileName(), name);
    QImage saved;
    // The answer had no extension, so the file on disk carries ".png".
    QVERIFY(saved.load(path + QStringLiteral(".png"), "PNG"));
    QCOMPARE(copied.size(), saved.size());
    QVERIFY(samePicture(copied, saved));
}

void TestRegistrationWindow::contextMenuCopiesFigures()
{
    QVERIFY(openWithCtrlR());
    QApplication::clipboard()->clear();
    QStringList offered;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (const QAction* action : menu->actions())
            offered << action->text();
        // The menu opens with no entry highlighted, so Down highlights the first entry and Return
        // triggers it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Through the window, as the platform delivers a click, so that the
    // right button asks for the context menu.
    const auto* caption = registration()->findChild<QLabel*>("MedianCaptionLbl");
    // The click is sent to the window handle at a point two pixels inside the caption, so it goes
    // through the platform's path, where the right button raises a context menu event.
    QTest::mouseClick(registration()->windowHandle(), Qt::RightButton, {},
                      caption->mapTo(registration(), QPoint(2, caption->height() / 2)));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(offered, (QStringList{"&Copy figures", "Copy views as &image"}));
    // The newlines on both sides make this a whole line after at least one earlier line, as the
    // input lines come first.
    QVERIFY(
        QApplication::clipboard()->text().contains(QStringLiteral("\nExpected coverage (mean)\t85.00\n")));
}

void TestRegistrationWindow::messagesReadOnLightAndDark_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x2b, 0x2b, 0x2b) << QColor(0xe0, 0xe0, 0xe0);
    QTest::newRow("dark red") << QColor(0x50, 0x08, 0x10) << QColor(Qt::white);
}

void TestRegistrationWindow::messagesReadOnLightAndDark()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    // Pass 0 sets the palette before the window opens, and pass 1 changes it while the window is
    // open, so the message colour must follow a palette change too.
    for (int pass = 0; pass < 2; ++pass) {
        // Opened under the palette, and open when the palette changes.
        if (pass == 0)
            QApplication::setPalette(palette);
        QVERIFY(openWithCtrlR());
        if (pass == 1)
            QApplication::setPalette(palette);
        for (const char* field : {"RulingEdit", "SigmaEdit"}) {
            // "-1" is rejected by both fields, so both message labels show text to measure.
            replaceText(input(field), QStringLiteral("-1"));
            QTest::keyClick(input(field), Qt::Key_Return);
        }
        for (const char* name : {"RulingMessageLbl", "SigmaMessageLbl"}) {
            const QLabel* message = registration()->findChild<QLabel*>(name);
            QVERIFY(!message->text().isEmpty());
            const QColor shown = message->palette().color(message->foregroundRole());
            // The label's foreground colour is measured against the background behind it, and the
            // contrast must reach 4.5 to 1.
            const double ratio = ui::contrastRatio(shown, ui::backgroundBehind(message));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(ratio)));
            QVERIFY2(shown.red() > shown.green() + 40, "no longer red"); // still says "wrong"
        }
        // Each pass closes its window and restores the palette, so the second pass opens on the
        // default palette before changing it.
        registration()->close();
        QApplication::setPalette(before);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
}

void TestRegistrationWindow::sigmaFieldStaysPutWhenRulingComplains()
{
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    // Positions are taken relative to the window, before and after the message, so a layout that
    // moved the fields to make room for it fails the check.
    const QPoint sigmaAt = input("SigmaEdit")->mapTo(window, QPoint());
    const QPoint rulingAt = input("RulingEdit")->mapTo(window, QPoint());
    replaceText(input("RulingEdit"), QStringLiteral("none"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    // The message's size change is applied by the layout through posted events, so they are
    // processed before positions are compared.
    QCoreApplication::processEvents(); // the layout settles
    QCOMPARE(input("SigmaEdit")->mapTo(window, QPoint()), sigmaAt);
    QCOMPARE(input("RulingEdit")->mapTo(window, QPoint()), rulingAt);
    // The message reads in full under its field.
    const QLabel* message = window->findChild<QLabel*>("RulingMessageLbl");
    QVERIFY(message->mapTo(window, QPoint()).y() > rulingAt.y());
    // The label is at least as wide as its text, so the message is not cut off.
    QVERIFY(message->width() >= message->fontMetrics().horizontalAdvance(message->text()));
}

void TestRegistrationWindow::figuresSayWhatTheyWereComputedFor()
{
    QVERIFY(openWithCtrlR());
    const QLabel* computedFor = registration()->findChild<QLabel*>("ComputedForLbl");
    // The label stays hidden while the fields hold what the figures were computed for.
    QVERIFY(!computedFor->isVisible());
    replaceText(input("RulingEdit"), QStringLiteral("120"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    replaceText(input("SigmaEdit"), QStringLiteral("-1"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    QVERIFY(computedFor->isVisible());
    // 120 was applied, but -1 was not, so the label names the last good pair: 120 lpi with the
    // earlier σ 20.
    QCOMPARE(computedFor->text(), QStringLiteral("Computed for 120 lpi and σ 20 µm."));
    // A bad ruling as well: the last good values of both still stand.
    replaceText(input("RulingEdit"), QStringLiteral("x"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QCOMPARE(computedFor->text(), QStringLiteral("Computed for 120 lpi and σ 20 µm."));
    replaceText(input("RulingEdit"), QStringLiteral("120"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    // Mending the ruling alone does not hide the label; it hides only once both fields hold
    // applied values.
    QVERIFY(computedFor->isVisible()); // sigma still holds its bad value
    replaceText(input("SigmaEdit"), QStringLiteral("10"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    QVERIFY(!computedFor->isVisible());
}

void TestRegistrationWindow::settingsAreRemembered()
{
    QVERIFY(openWithCtrlR());
    replaceText(input("RulingEdit"), QStringLiteral("133.5"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    replaceText(input("SigmaEdit"), QStringLiteral("12"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    // A rejected value is not stored, so the sigma remembered is still 12.
    replaceText(input("SigmaEdit"), QStringLiteral("-4")); // not usable: not kept
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    const QString sigmaMean = figure("SigmaMeanLbl");

    // A new main window (a new run) and a new registration window.
    m_window = std::make_unique<TMainFrm>();
    // The make_unique above built the new main window before the assignment destroyed the old one
    // and its registration window. This one has not had setSeparators called, unlike init's.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
    // The stored ruling and sigma come back in the new window, with 25400 / 133.5 = 190.26 and the
    // same sigma figures.
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("133.5"));
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("12"));
    QCOMPARE(figure("CellLbl"), QStringLiteral("190.26"));
    QCOMPARE(figure("SigmaMeanLbl"), sigmaMean);
    // The main window starts as it always does.
    QCOMPARE(m_window->findChild<TNumEdit*>("Density1Edit")->text(), QStringLiteral("40"));

    // A damaged stored value gives the default again.
    QSettings().setValue(QStringLiteral("registration/ruling"), QStringLiteral("wide"));
    // A stored ruling that is not a number, and a negative sigma, are both dropped for the
    // defaults 150 and 20 when the next window reads them.
    QSettings().setValue(QStringLiteral("registration/sigma"), -3);
    registration()->close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("150"));
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("20"));
}

// Another unit shows the ruling or register error analysed in it, so the
// figures stay; what is typed then is read in that unit, and the units come
// back with the next window.
void TestRegistrationWindow::unitsShowTheSameValue()
{
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    auto* rulingUnit = window->findChild<QComboBox*>("RulingUnitCombo");
    auto* sigmaUnit = window->findChild<QComboBox*>("SigmaUnitCombo");
    QCOMPARE(rulingUnit->currentText(), QStringLiteral("lpi"));
    QCOMPARE(sigmaUnit->currentText(), QStringLiteral("µm"));

    // A bad text gives way to the value analysed, shown in the new unit.
    replaceText(input("RulingEdit"), QStringLiteral("x"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Tab);
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    QCOMPARE(QApplication::focusWidget(), rulingUnit);
    QTest::keyClick(rulingUnit, Qt::Key_Down);
    QCOMPARE(rulingUnit->currentText(), QStringLiteral("l/cm"));
    // 150 lpi / 2.54 = 59.06 l/cm. A unit change shows the analysed value in the new unit, and it
    // clears the bad text and its message.
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("59.06"));
    QCOMPARE(figure("RulingMessageLbl"), QString());
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    // Left as shown, the ruling stays 150 lpi rather than 59.06 l/cm.
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    // The shown 59.06 l/cm, applied, keeps the analysed 150 lpi rather than 59.06 * 2.54 = 150.01
    // lpi, so the cell and the hidden "computed for" label do not move.
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    QVERIFY(!window->findChild<QLabel*>("ComputedForLbl")->isVisible());

    replaceText(input("RulingEdit"), QStringLiteral("60"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    // 60 l/cm is 60 * 2.54 = 152.4 lpi, and 25400 / 152.4 = 166.67 µm.
    QCOMPARE(figure("CellLbl"), QStringLiteral("166.67"));   // 152.4 lpi
    replaceText(input("RulingEdit"), QStringLiteral("400")); // 1016 lpi
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    // The lpi range of 10 to 1000, divided by 2.54, gives 3.94 to 393.7 l/cm. 400 l/cm lies past
    // the top, so it is rejected.
    QCOMPARE(figure("RulingMessageLbl"),
             QStringLiteral("Enter the ruling as a number from 3.94 to 393.7 l/cm."));
    QCOMPARE(window->findChild<QLabel*>("ComputedForLbl")->text(),
             QStringLiteral("Computed for 60 l/cm and σ 20 µm."));
    QCOMPARE(figure("CellLbl"), QStringLiteral("166.67"));
    replaceText(input("RulingEdit"), QStringLiteral("60"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);

    const QString sigmaMean = figure("SigmaMeanLbl");
    sigmaUnit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sigmaUnit, Qt::Key_Down);
    // 20 µm is shown as 0.02 mm, and the figures stay, since the value analysed has not changed.
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("0.02"));
    QCOMPARE(figure("SigmaMeanLbl"), sigmaMean);
    replaceText(input("SigmaEdit"), QStringLiteral("1.5"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    QCOMPARE(figure("SigmaMessageLbl"),
             QStringLiteral("Enter the register error as a number from 0 to 1 mm; 0 is a perfect register."));
    // 0.005 mm is 5 µm, so the figures are those of the "tight press" row in sigmaInput.
    replaceText(input("SigmaEdit"), QStringLiteral("0.005"));
    QTest::keyClick(input("SigmaEdit"), Qt::Key_Return);
    QCOMPARE(QStringList({figure("SigmaMeanLbl"), figure("SigmaP5Lbl"), figure("SigmaP95Lbl")}),
             QStringList({"70.02", "70.00", "70.00"})); // as 5 µm
    const QStringList shown{figure("CellLbl"), figure("SigmaMeanLbl")};

    // Back to the first units: the same values in them.
    QTest::keyClick(sigmaUnit, Qt::Key_Up);
    // Going back to µm shows 0.005 mm as 5.
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("5"));

    // The next window opens in the units last chosen, on the same values.
    QTest::keyClick(sigmaUnit, Qt::Key_Down);
    window->close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    window = openWithCtrlR();
    QVERIFY(window);
    // The units chosen last, l/cm and mm, are remembered, and the new window shows the remembered
    // values in them with the same figures.
    QCOMPARE(window->findChild<QComboBox*>("RulingUnitCombo")->currentText(), QStringLiteral("l/cm"));
    QCOMPARE(window->findChild<QComboBox*>("SigmaUnitCombo")->currentText(), QStringLiteral("mm"));
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("60"));
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("0.005"));
    QCOMPARE(QStringList({figure("CellLbl"), figure("SigmaMeanLbl")}), shown);
}

// Tab goes through the window in the order it reads, each unit right after its field.
void TestRegistrationWindow::tabOrderFollowsTheFields()
{
    QVERIFY(openWithCtrlR());
    input("RulingEdit")->setFocus(Qt::TabFocusReason);
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Twelve Tab presses from the ruling field visit thirteen controls, ending at the CSV save.
    for (int k = 0; k < 12; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The map's kind waits, disabled, for two inks.
    QCOMPARE(visited, QStringList({"RulingEdit", "RulingUnitCombo", "SigmaEdit", "SigmaUnitCombo",
                                   "ShapeCombo", "Tint1Edit", "Tint2Edit", "Ink1Combo", "Ink2Combo",
                                   "ConditionCombo", "SaveReportBtn", "SaveImageBtn", "SaveCsvBtn"}));
}

// The explanation names the shapes as the choice lists them, so the one
// table's names and the stored text cannot drift apart.
void TestRegistrationWindow::helpNamesTheShapesAsListed()
{
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    const QString help = window->findChild<QTextBrowser*>("RegistrationHelp")->toPlainText();
    const auto* combo = window->findChild<QComboBox*>("ShapeCombo");
    for (int k = 0; k < combo->count(); ++k) {
        QVERIFY2(help.contains(combo->itemText(k)), qPrintable(combo->itemText(k)));
        // The tooltip of each entry is the model's description of the shape stored in that entry's
        // data.
        const auto shape = model::DotShape(combo->itemData(k).toInt());
        QCOMPARE(combo->itemData(k, Qt::ToolTipRole).toString(), model::dotShapeDescription(shape));
    }
    // And the ranges the fields take, as the model sets them.
    QVERIFY(help.contains(
        QStringLiteral("from %1 to %2 lpi").arg(model::MinimumRulingLpi).arg(model::MaximumRulingLpi)));
    // The model keeps the sigma limit in micrometres, so dividing by 1000 gives the mm figure the
    // help text states.
    QVERIFY(help.contains(QStringLiteral("to %1 mm").arg(model::MaximumSigmaMicrometres / 1000)));
}

void TestRegistrationWindow::layoutFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("plotsStacked");
    QTest::addColumn<bool>("figuresAboveHelp");
    // The downs rows pick a shape whose captions are longer, so the layout must hold for wider
    // text as well.
    QTest::addColumn<int>("downs"); // Down keys in the shape's list: another shape's captions are longer
    QTest::newRow("stored size") << 1080 << false << false << 0;
    QTest::newRow("800") << 800 << false << true << 0;
    QTest::newRow("800, line dots") << 800 << false << true << 5;
    QTest::newRow("a scaled small screen") << 620 << true << true << 0;
    QTest::newRow("a scaled small screen, square dots") << 620 << true << true << 3;
}

void TestRegistrationWindow::layoutFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, plotsStacked);
    QFETCH(bool, figuresAboveHelp);
    QFETCH(int, downs);
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(window->findChild<QComboBox*>("ShapeCombo"), Qt::Key_Down);
    // The height stays 600 in every row, so only the width decides how the views and the figures
    // are placed.
    window->resize(width, 600);
    QTRY_COMPARE(window->width(), width);
    const auto* scroll = window->findChild<QScrollArea*>("ContentScroll");
    // Positions are mapped into the scroll area's content widget, so they compare correctly
    // however far the content is scrolled.
    auto at = [&](const char* name) {
        const QWidget* widget = window->findChild<QWidget*>(name);
        return QRect(widget->mapTo(scroll->widget(), QPoint()), widget->size());
    };
    // Both relations are strict: a widget counts as below only if its top is under the other's
    // bottom edge, and to the right only if its left edge is past the other's right edge.
    auto below = [](const QRect& lower, const QRect& upper) { return lower.top() > upper.bottom(); };
    auto right = [](const QRect& later, const QRect& earlier) { return later.left() > earlier.right(); };
    // The layout settles in the events that the new size posts.
    QTRY_VERIFY(below(at("DistributionView"), at("MapView")) == plotsStacked
                && below(at("RegistrationHelp"), at("FiguresBox")) == figuresAboveHelp);

    // The three views are read again after the layout has settled, for the checks that follow.
    const QRect map = at("MapView");
    const QRect distribution = at("DistributionView");
    const QRect profile = at("ProfileView");
    if (plotsStacked) {
        QVERIFY(below(profile, distribution));
        // Stacked views keep the map at least 240 pixels tall.
        QVERIFY(map.height() >= 240);
    } else {
        QCOMPARE(distribution.top(), map.top());
        QVERIFY(right(distribution, map) && right(profile, distribution));
    }
    const QRect figures = at("FiguresBox");
    const QRect help = at("RegistrationHelp");
    QVERIFY(below(figures, profile) && below(help, profile));
    if (!figuresAboveHelp)
        QVERIFY(right(help, figures));
    const auto* helpText = window->findChild<QTextBrowser*>("RegistrationHelp");
    // The help keeps room for about 40 average characters per line at every width.
    QVERIFY2(helpText->width() >= 40 * helpText->fontMetrics().averageCharWidth(),
             qPrintable(QString::number(helpText->width())));
    // Nothing to the side to scroll to; what is below the window is a scroll away.
    QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    // Resizing does not change the figures.
    QCOMPARE(window->findChild<QLabel*>("ExpectedLbl")->text(), QStringLiteral("85.00"));
}

void TestRegistrationWindow::shapeChosenByKeys_data()
{
    QTest::addColumn<int>("downs"); // Down keys from the default
    QTest::addColumn<QString>("name");
    const auto shapes = model::dotShapes();
    // Rows start at 1 because entry 0 is the default simple dot, and a row must change the shape.
    for (int k = 1; k < model::DotShapeCount; ++k)
        QTest::newRow(qPrintable(model::dotShapeName(shapes[k]))) << k << model::dotShapeName(shapes[k]);
}

void TestRegistrationWindow::shapeChosenByKeys()
{
    QFETCH(int, downs);
    QFETCH(QString, name);
    // The row name comes from dotShapeName, so dotShapeFromName finds it and the dereference has a
    // value.
    const model::DotShape shape = *model::dotShapeFromName(name);
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    auto* combo = window->findChild<QComboBox*>("ShapeCombo");
    QStringList listed;
    for (int k = 0; k < combo->count(); ++k)
        listed << combo->itemText(k);
    QStringList captions;
    for (const model::DotShape each : model::dotShapes())
        captions << model::dotShapeCaption(each);
    // The choice lists the model's captions in the model's order, which is what lets a count of
    // Down presses select a particular shape.
    QCOMPARE(listed, captions);
    QCOMPARE(combo->currentText(), model::dotShapeCaption(model::DotShape::SimpleDot));
    const QStringList roundDots = uniformFigures();
    const QString sigmaMean = figure("SigmaMeanLbl");

    // Its mnemonic reaches the choice, the arrow keys pick a shape.
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), combo);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), model::dotShapeCaption(shape));

    // Another shape spreads the same mean differently over the offsets.
    QVERIFY2(uniformFigures() != roundDots, qPrintable(uniformFigures().join(' ')));
    // Another shape moves the percentiles but keeps the mean at 85 within 0.05, since the tints
    // are the same.
    QVERIFY(qAbs(figure("ExpectedLbl").toDouble() - 85.0) <= 0.05);
    QVERIFY(figure("SigmaMeanLbl") != sigmaMean);
    const QWidget* map = window->findChild<QWidget*>("MapView");
    // The map's accessible description names the chosen shape, so a screen reader hears which one
    // is shown.
    QVERIFY2(map->accessibleDescription().contains(model::dotShapeCaption(shape)),
             qPrintable(map->accessibleDescription()));
    const QStringList shown = uniformFigures();

    // Remembered for the next window, which opens on it.
    window->close();
    // The choice is stored, so the next window opens on the same shape with the same figures.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    window = openWithCtrlR();
    QVERIFY(window);
    QCOMPARE(window->findChild<QComboBox*>("ShapeCombo")->currentText(), model::dotShapeCaption(shape));
    QCOMPARE(uniformFigures(), shown);
}

void TestRegistrationWindow::typedTint_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");  // the field afterwards
    QTest::addColumn<QString>("mean");   // a1 + a2 - a1 a2 / 100
    QTest::addColumn<QString>("rank");   // empty: not checked
    QTest::addColumn<bool>("typedMode"); // the window no longer follows the main window's plates
    // Mean worked through a1 + a2 - a1 a2 / 100: 85 with 70 gives 85 + 70 - 59.5 = 95.50; 50 with
    // 78.5 gives 89.25; 100 with 70 gives 100; 50 with 0 gives 50.
    QTest::newRow("85, past the round dots' limit") << "Tint1Edit"
                                                    << "85" << int(Qt::Key_Return) << "85.00"
                                                    << "95.50"
                                                    << "" << true;
    QTest::newRow("78.5, Tab") << "Tint2Edit"
                               << "78.5" << int(Qt::Key_Tab) << "78.50"
                               << "89.25"
                               << "" << true;
    // A plate without dots or a full plate: every offset gives one coverage,
    // and half of that tie counts below it.
    QTest::newRow("full plate") << "Tint1Edit"
                                << "100" << int(Qt::Key_Return) << "100.00"
                                << "100.00"
                                << "50" << true;
    // A full plate or a plate without dots gives one coverage at every offset. Half of that tie
    // counts below it, so the rank is 50.
    QTest::newRow("no dots") << "Tint2Edit"
                             << "0" << int(Qt::Key_Return) << "0.00"
                             << "50.00"
                             << "50" << true;
    // Typing the tint that is already shown does not switch to typed tints, and the main window's
    // rank of 45 stays.
    QTest::newRow("the same tint again") << "Tint1Edit"
                                         << "50.00" << int(Qt::Key_Return) << "50.00"
                                         << "85.00"
                                         << "45" << false;
}

void TestRegistrationWindow::typedTint()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(QString, mean);
    QFETCH(QString, rank);
    QFETCH(bool, typedMode);
    QVERIFY(openWithCtrlR());
    // The tint fields start at the main window's effective coverages, with two decimals.
    QCOMPARE(input("Tint1Edit")->text(), QStringLiteral("50.00"));
    QCOMPARE(input("Tint2Edit")->text(), QStringLiteral("70.00"));
    replaceText(input(qPrintable(field)), typed);
    // Typing alone leaves the figures unchanged until Enter or Tab.
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00")); // nothing before Enter or leaving
    QTest::keyClick(input(qPrintable(field)), Qt::Key(key));
    QCOMPARE(input(qPrintable(field))->text(), shown);
    QCOMPARE(figure("ExpectedLbl"), mean);
    if (!rank.isEmpty())
        QCOMPARE(figure("MidpointRankLbl"), rank);
    QCOMPARE(figure("Tint1MessageLbl"), QString());
    QCOMPARE(figure("Tint2MessageLbl"), QString());
    // Typed tints are no plates of the main window: its figures give way to
    // the map's own extremes and their midpoint.
    QCOMPARE(figure("MidpointRankCaptionLbl") == QStringLiteral("Main window's \"Average\" at percentile:"),
             !typedMode);
    QCOMPARE(figure("PlatesLbl").startsWith(QStringLiteral("Tints typed")), typedMode);
    // Typed tints change only this window. The main window's "Average" stays 83.71.
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("83.71")); // the main window as it was
}

void TestRegistrationWindow::badTintKeepsTheFigures_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("above 100") << "Tint1Edit"
                               << "100.01";
    QTest::newRow("negative") << "Tint2Edit"
                              << "-5";
    QTest::newRow("letters") << "Tint1Edit"
                             << "dark";
    QTest::newRow("empty") << "Tint2Edit"
                           << "";
    QTest::newRow("beyond a double") << "Tint1Edit"
                                     << "1E400";
}

void TestRegistrationWindow::badTintKeepsTheFigures()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QVERIFY(openWithCtrlR());
    // A typed tint first: a bad one after it keeps that analysis.
    replaceText(input("Tint1Edit"), QStringLiteral("85"));
    // 85 with 70 gives a mean of 95.50, the analysis that the bad text must leave standing.
    QTest::keyClick(input("Tint1Edit"), Qt::Key_Return);
    const QStringList before = uniformFigures();
    QCOMPARE(before.first(), QStringLiteral("95.50"));

    replaceText(input(qPrintable(field)), typed);
    QTest::keyClick(input(qPrintable(field)), Qt::Key_Return);
    // Each tint field has its own message label, chosen by the field.
    const char* message = field == QStringLiteral("Tint1Edit") ? "Tint1MessageLbl" : "Tint2MessageLbl";
    QCOMPARE(figure(message), QStringLiteral("Enter the tint as a number from 0 to 100 percent."));
    QCOMPARE(uniformFigures(), before);
    // Shown under its field, the fields staying where they were.
    const QLabel* shown = registration()->findChild<QLabel*>(message);
    QVERIFY(shown->isVisible());
    QVERIFY(shown->mapTo(registration(), QPoint()).y()
            > input(qPrintable(field))->mapTo(registration(), QPoint()).y());
    QCOMPARE(input(qPrintable(field))->text(), typed); // left for the user to mend
    // The label names the typed tints, the ruling and the sigma that the figures still belong to.
    QCOMPARE(figure("ComputedForLbl"),
             QStringLiteral("Computed for tints of 85.00 % and 70.00 %, 150 lpi and σ 20 µm."));
    QVERIFY(registration()->findChild<QLabel*>("ComputedForLbl")->isVisible());
}

void TestRegistrationWindow::calculateResetsTheTints()
{
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    const QStringList plates = uniformFigures();
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // round
    const QStringList roundShape = uniformFigures();
    replaceText(input("Tint1Edit"), QStringLiteral("85"));
    QTest::keyClick(input("Tint1Edit"), Qt::Key_Return);
    replaceText(input("Tint2Edit"), QStringLiteral("x"));
    QTest::keyClick(input("Tint2Edit"), Qt::Key_Return);
    QVERIFY(!figure("Tint2MessageLbl").isEmpty());
    QVERIFY(uniformFigures() != roundShape);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A new calculation in the main window brings its plates back into the tint fields, clears a
    // tint's message, and hides the "computed for" label.
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    // The tints go back to 50.00 and 70.00 as formatted by the window, even though "x" was typed
    // in one of them.
    QCOMPARE(input("Tint1Edit")->text(), QStringLiteral("50.00"));
    QCOMPARE(input("Tint2Edit")->text(), QStringLiteral("70.00"));
    QCOMPARE(figure("Tint2MessageLbl"), QString());
    QVERIFY(!window->findChild<QLabel*>("ComputedForLbl")->isVisible());
    // The shape stays as chosen; the plates are the main window's again,
    // whose "Average" is of round dots.
    QCOMPARE(uniformFigures(), roundShape);
    // The shape stays round, so the main window's "Average" is named as round dots', since it is
    // computed for round dots.
    QCOMPARE(figure("MidpointRankCaptionLbl"),
             QStringLiteral("Main window's round-dot \"Average\" at percentile:"));

    // Up from round returns to the first shape, and the figures are those of the window as first
    // opened.
    QTest::keyClick(window->findChild<QComboBox*>("ShapeCombo"), Qt::Key_Up);
    QCOMPARE(uniformFigures(), plates);
}

void TestRegistrationWindow::filesSayShapeAndTints()
{
    QTemporaryDir dir;
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // round
    replaceText(input("Tint1Edit"), QStringLiteral("85"));
    QTest::keyClick(input("Tint1Edit"), Qt::Key_Return);

    const QString path = dir.filePath(QStringLiteral("what-if.csv"));
    QCOMPARE(clickSave("SaveCsvBtn", path), QString());
    // The proposed name includes the shape and both tints in use: round, 85 and 70.
    QCOMPARE(QFileInfo(m_files->suggested.takeLast()).fileName(),
             QStringLiteral("registration-round-85-70.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Typed tints appear as tint1 and tint2 rows. The rows about the main window's plates and
    // "Average" are left out, and the rank is given between the map's own extremes instead.
    for (const char* line : {"\nshape,round,\n", "\ntint1,85.000000,%\n", "\ntint2,70.000000,%\n"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
    QVERIFY(!text.contains(QStringLiteral("effective1")));
    QVERIFY(!text.contains(QStringLiteral("\naverage,")));
    QVERIFY(text.contains(QStringLiteral("\nextremes_midpoint_rank,")));
}

void TestRegistrationWindow::statedExtremesHoldEveryFigure_data()
{
    QTest::addColumn<int>("downs"); // Down keys in the shape's list
    QTest::addColumn<QString>("density1");
    QTest::addColumn<QString>("density2"); // both dot gains stay at 10
    const auto shapes = model::dotShapes();
    for (int k = 0; k < model::DotShapeCount; ++k) {
        const QByteArray name = model::dotShapeName(shapes[k]).toUtf8();
        // Dot gain 10 is added to each density, so 40 and 60 give plates of 50 and 70, and 5 and
        // 68.5 give 15 and 78.5, as the row names state.
        QTest::newRow(name + ", 50 and 70") << k << "40"
                                            << "60";
        QTest::newRow(name + ", 15 and 78.5") << k << "5"
                                              << "68.5";
    }
}

// Wherever the window states the extremes (its header, its figures, the
// distribution's markers, the clipboard, the CSV, the report) they are those
// of the shape analysed, and every percentile lies between them; the main
// window's "Average" says it is of round dots beside another shape.
void TestRegistrationWindow::statedExtremesHoldEveryFigure()
{
    QFETCH(int, downs);
    QFETCH(QString, density1);
    QFETCH(QString, density2);
    // The main window calculates on these densities before the registration window opens, so its
    // plates are the ones analysed.
    replaceText(m_window->findChild<TNumEdit*>("Density1Edit"), density1);
    replaceText(m_window->findChild<TNumEdit*>("Density2Edit"), density2);
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    RegistrationWindow* window = openWithCtrlR();
    QVERIFY(window);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(window->findChild<QComboBox*>("ShapeCombo"), Qt::Key_Down);
    // downs counts Down presses from the first entry, so it indexes the model's shape list
    // directly.
    const model::DotShape shape = model::dotShapes()[downs];
    const bool otherShape = shape != model::DotShape::SimpleDot;

    // The analysis' own range, as printed.
    const model::CoverageResult plates =
        model::CalculateCoverage({{density1.toDouble(), 10}, {density2.toDouble(), 10}});
    // The analysis is computed here through the model with the same plates and shape, giving the
    // range that every place in the window must agree with.
    model::RegistrationRequest request;
    request.shape = shape;
    request.tint1 = plates.effective[0];
    request.tint2 = plates.effective[1];
    request.mainWindowAverage = plates.average;
    const model::RegistrationAnalysis a = model::analyseRegistration(request);
    // printed rounds to the two decimals the window shows, so both sides are compared as text
    // would show them.
    const auto printed = [](double value) { return QString::number(value, 'f', 2).toDouble(); };
    const double low = printed(a.mapMinimum);
    const double high = printed(a.mapMaximum);
    // A flat map words its extremes differently, so every row needs a real range.
    QVERIFY(low < high); // the markers and the description of a flat map say something else

    // Where, minimum and maximum, each at the two decimals the window shows.
    std::vector<std::pair<QString, std::pair<double, double>>> stated;
    // Each place contributes its name with the minimum and maximum read by the pattern. A failed
    // match marks the test failed and returns from the lambda only, so nothing is added for that
    // place.
    auto statedIn = [&](const QString& where, const QString& text, const QString& pattern) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
        QVERIFY2(match.hasMatch(), qPrintable(where + QStringLiteral(": ") + text));
        stated.push_back(
            {where, {printed(match.captured(1).toDouble()), printed(match.captured(2).toDouble())}});
    };
    // The pattern requires a decimal point, which init's point separators guarantee.
    const QString number = QStringLiteral("(\\d+\\.\\d+)");
    statedIn(QStringLiteral("header"), figure("PlatesLbl"),
             QStringLiteral("minimum %1.*maximum %1").arg(number));
    statedIn(QStringLiteral("figures"), figure("ShapeMinimumLbl") + ' ' + figure("ShapeMaximumLbl"),
             QStringLiteral("^%1 %1$").arg(number));
    const QString distribution = window->findChild<QWidget*>("DistributionView")->accessibleDescription();
    statedIn(QStringLiteral("distribution"), distribution,
             QStringLiteral("from the minimum %1 % to the maximum %1 %").arg(number));

    QApplication::clipboard()->clear();
    // Ctrl+C goes to the Close button, which takes no text, so the figures are copied and not a
    // selection.
    QTest::keyClick(button("CloseBtn"), Qt::Key_C, Qt::ControlModifier);
    statedIn(QStringLiteral("clipboard"), QApplication::clipboard()->text(),
             QStringLiteral("Minimum with this dot shape\t%1\n(?:.*\n)*Maximum with this dot shape\t%1\n")
                 .arg(number));

    QTemporaryDir dir;
    QCOMPARE(clickSave("SaveCsvBtn", dir.filePath(QStringLiteral("figures.csv"))), QString());
    QFile csv(dir.filePath(QStringLiteral("figures.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    // The CSV states the shape's own extremes in consecutive rows, at six decimals, rounded here
    // to two.
    statedIn(QStringLiteral("CSV"), csvText,
             QStringLiteral("\nshape_minimum,%1,%\nshape_maximum,%1,%\n").arg(number));
    // Its minimum, average and maximum stay the main window's, as tessellon-calc's do.
    QVERIFY(csvText.contains(QStringLiteral("\nmaximum,%1,%").arg(plates.maximum, 0, 'f', 6)));

    // The report is read back as plain text so its stated extremes can be matched as well.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(clickSave("SaveReportBtn", report), QString());
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), report, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    statedIn(QStringLiteral("report"), page, QStringLiteral("minimum %1 %.*maximum %1 %").arg(number));

    // Every place's extremes must lie within the analysis' range, and every shown figure must lie
    // within that place's extremes.
    for (const auto& [where, extremes] : stated) {
        const auto [minimum, maximum] = extremes;
        QVERIFY2(minimum >= low && maximum <= high,
                 qPrintable(QStringLiteral("%1 states %2 to %3, the analysis gives %4 to %5")
                                .arg(where)
                                .arg(minimum)
                                .arg(maximum)
                                .arg(low)
                                .arg(high)));
        for (const char* name : {"ExpectedLbl", "P5Lbl", "P25Lbl", "MedianLbl", "P75Lbl", "P95Lbl",
                                 "SigmaMeanLbl", "SigmaP5Lbl", "SigmaP95Lbl"}) {
            // A figure that is outside a place's stated range is reported with its label, its text
            // and that place's extremes.
            const double value = figure(name).toDouble();
            QVERIFY2(value >= minimum && value <= maximum,
                     qPrintable(QStringLiteral("%1 %2 outside %3's %4 to %5")
                                    .arg(QLatin1String(name), figure(name), where)
                                    .arg(minimum)
                                    .arg(maximum)));
        }
    }

    // Beside another shape the main window's "Average" is named as round dots'.
    const QString roundDot = QStringLiteral("round-dot");
    // The round-dot naming appears in the caption, the header, the plot's description and the
    // report only when the shape is not the simple dot.
    QCOMPARE(figure("MidpointRankCaptionLbl").contains(roundDot), otherShape);
    QCOMPARE(figure("PlatesLbl").contains(QStringLiteral("main window's round-dot \"Average\"")), otherShape);
    QCOMPARE(distribution.contains(QStringLiteral("main window's round-dot Average")), otherShape);
    QCOMPARE(page.contains(QStringLiteral("main window's round-dot \"Average\"")), otherShape);
}

// QTEST_MAIN makes the QApplication and runs the slots. The moc file is included because the
// QObject class is declared in this source file.
QTEST_MAIN(TestRegistrationWindow)
#include "tst_registrationwindow.moc"
