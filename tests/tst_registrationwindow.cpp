#include "controls/NumEdit.h"
#include "numbers/Separators.h"
#include "support/AnsweringFileDialogs.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"
#include "ui/Registration.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The registration window as the user reaches it: from the main window's
// Analysis menu, by keys and clicks.
class TestRegistrationWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void init();
    void cleanup();

    void nothingIsBuiltAtStartUp();
    void ctrlROpensAfterCalculating();
    void altAThenROpensFromTheMenu();
    void oneWindowRaisedAgain();
    void failedCalculationOpensNothing();
    void opensOnTheLastCalculationWithoutCalculatingAgain();
    void followsEveryCalculation();
    void rulingInput_data();
    void rulingInput();
    void sigmaInput_data();
    void sigmaInput();
    void goodInputAfterBadClearsTheMessage();
    void decimalCommaLocale();
    void savesCsv();
    void savesImage();
    void saveThatCannotWriteNamesTheFile_data();
    void saveThatCannotWriteNamesTheFile();
    void cancelledSaveWritesNothing();
    void closeFreesTheWindow();

private:
    QLabel* mainLabel(const char* name) const { return m_window->findChild<QLabel*>(name); }
    RegistrationWindow* registration() const;
    QString figure(const char* name) const { return registration()->findChild<QLabel*>(name)->text(); }
    QLineEdit* input(const char* name) const { return registration()->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return registration()->findChild<QPushButton*>(name); }
    QStringList uniformFigures() const;
    RegistrationWindow* openWithCtrlR();
    void replaceText(QWidget* edit, const QString& text);

    std::optional<RecordingDialogs> m_dialogs;
    std::optional<AnsweringFileDialogs> m_files;
    std::unique_ptr<TMainFrm> m_window;
};

void TestRegistrationWindow::init()
{
    m_dialogs.emplace();
    m_files.emplace();
    m_window = std::make_unique<TMainFrm>();
    m_window->setSeparators(platform::PointSeparators);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestRegistrationWindow::cleanup()
{
    m_window.reset(); // takes the registration window with it
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    QVERIFY2(m_files->unexpected.isEmpty(), qPrintable(m_files->unexpected.join(QLatin1Char('\n'))));
    m_files.reset();
    m_dialogs.reset();
}

RegistrationWindow* TestRegistrationWindow::registration() const
{
    RegistrationWindow* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<RegistrationWindow*>(window); candidate && candidate->isVisible()) {
            if (found)
                qFatal("more than one registration window is open");
            found = candidate;
        }
    }
    return found;
}

QStringList TestRegistrationWindow::uniformFigures() const
{
    QStringList figures;
    for (const char* name :
         {"ExpectedLbl", "P5Lbl", "P25Lbl", "MedianLbl", "P75Lbl", "P95Lbl", "MidpointRankLbl"})
        figures << figure(name);
    return figures;
}

RegistrationWindow* TestRegistrationWindow::openWithCtrlR()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    RegistrationWindow* window = registration();
    if (window && !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

// Selects the field's whole text by keyboard and types over it.
void TestRegistrationWindow::replaceText(QWidget* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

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
    QCOMPARE(window->objectName(), QStringLiteral("TRegistrationFrm"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Registration"));
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    // The calculation ran as the Calculate button runs it.
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("83.71"));
    // Defaults: plates at 50 % and 70 %; the mean is 50 + 70 - 35, and the
    // main window's "Average" sits at the 45th percentile.
    QCOMPARE(uniformFigures(), QStringList({"85.00", "72.86", "81.10", "84.40", "89.77", "96.27", "45"}));
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    QCOMPARE(figure("SigmaMeanLbl"), QStringLiteral("74.43"));
    QCOMPARE(figure("SigmaP5Lbl"), QStringLiteral("70.00"));
    QCOMPARE(figure("SigmaP95Lbl"), QStringLiteral("81.78"));
    QCOMPARE(input("RulingEdit")->text(), QStringLiteral("150"));
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("20"));
    for (const char* view : {"MapView", "DistributionView", "ProfileView"})
        QVERIFY2(window->findChild<QWidget*>(view), view);
}

void TestRegistrationWindow::altAThenROpensFromTheMenu()
{
    QAction* analysis = m_window->menuBar()->actions().at(1);
    QCOMPARE(analysis->text(), QStringLiteral("&Analysis"));
    QCOMPARE(analysis->menu()->objectName(), QStringLiteral("Analysis1"));
    QCOMPARE(m_window->menuBar()->actions().at(2)->menu()->objectName(), QStringLiteral("Help1"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QMenu* menu = analysis->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = menu->actions().at(0);
    QCOMPARE(item->objectName(), QStringLiteral("RegistrationMenu"));
    QCOMPARE(item->text(), QStringLiteral("&Registration..."));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    QTest::keyClick(menu, Qt::Key_R);
    QTRY_VERIFY(registration());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));
}

void TestRegistrationWindow::oneWindowRaisedAgain()
{
    QPointer<RegistrationWindow> first = openWithCtrlR();
    QVERIFY(first);
    replaceText(input("SigmaEdit"), QStringLiteral("5")); // typed, not applied
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(QApplication::activeWindow() == first.data());
    QCOMPARE(registration(), first.data());
    QCOMPARE(m_window->findChildren<RegistrationWindow*>().size(), 1);
    QCOMPARE(input("SigmaEdit")->text(), QStringLiteral("5")); // the same window, as it was
}

void TestRegistrationWindow::failedCalculationOpensNothing()
{
    TNumEdit* density = m_window->findChild<TNumEdit*>("Density2Edit");
    replaceText(density, QStringLiteral("6x"));
    QTest::keyClick(density, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(m_dialogs->take(), QStringList{"error: '6x' is not a valid floating point value."});
    QVERIFY(!registration());
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("0"));

    replaceText(density, QStringLiteral("60"));
    QTest::keyClick(density, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(registration());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));
}

void TestRegistrationWindow::opensOnTheLastCalculationWithoutCalculatingAgain()
{
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    replaceText(m_window->findChild<TNumEdit*>("Density1Edit"), QStringLiteral("not yet"));
    QVERIFY(openWithCtrlR());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85.00"));

    // After Reset the main window shows no results: the command calculates again.
    registration()->close();
    QTest::mouseClick(m_window->findChild<QPushButton*>("ResetBtn"), Qt::LeftButton);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    replaceText(m_window->findChild<TNumEdit*>("DotGain1Edit"), QStringLiteral("0"));
    QVERIFY(openWithCtrlR());
    QCOMPARE(mainLabel("AvgCoverLbl")->text(), QStringLiteral("82.95"));
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("82.00")); // 40 + 70 - 28
}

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
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
}

void TestRegistrationWindow::rulingInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // Enter applies, Tab leaves the field
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("cell");
    QTest::newRow("200, Enter") << "200" << int(Qt::Key_Return) << true << "127.00";
    QTest::newRow("100, Tab") << "100" << int(Qt::Key_Tab) << true << "254.00";
    QTest::newRow("fraction") << "133.5" << int(Qt::Key_Enter) << true << "190.26";
    QTest::newRow("zero") << "0" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("negative") << "-150" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("letters") << "abc" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("empty, Tab") << "" << int(Qt::Key_Tab) << false << "169.33";
    QTest::newRow("beyond a double") << "1E5000" << int(Qt::Key_Return) << false << "169.33";
    QTest::newRow("cell beyond a double") << "1E-320" << int(Qt::Key_Return) << false << "169.33";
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
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33")); // nothing before Enter or leaving
    QTest::keyClick(input("RulingEdit"), Qt::Key(key));
    QCOMPARE(figure("CellLbl"), cell);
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
    QTest::newRow("tight press") << "5" << true << QStringList{"70.02", "70.00", "70.00"};
    QTest::newRow("same value") << "20.0" << true << defaults;
    QTest::newRow("loose press") << "1E6" << true << QStringList{"85.00", "72.86", "96.27"};
    QTest::newRow("zero") << "0" << false << defaults;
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
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
}

void TestRegistrationWindow::goodInputAfterBadClearsTheMessage()
{
    QVERIFY(openWithCtrlR());
    replaceText(input("RulingEdit"), QStringLiteral("x"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Tab); // on to the sigma field
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    QCOMPARE(QApplication::focusWidget(), input("SigmaEdit"));
    // A calculation in the main window meanwhile uses the last good ruling.
    QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    QCOMPARE(figure("CellLbl"), QStringLiteral("169.33"));
    replaceText(input("RulingEdit"), QStringLiteral("254"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QCOMPARE(figure("RulingMessageLbl"), QString());
    QCOMPARE(figure("CellLbl"), QStringLiteral("100.00"));
}

void TestRegistrationWindow::decimalCommaLocale()
{
    m_window->setSeparators({QLatin1Char(','), QLatin1Char('.')});
    QVERIFY(openWithCtrlR());
    QCOMPARE(figure("ExpectedLbl"), QStringLiteral("85,00"));
    replaceText(input("RulingEdit"), QStringLiteral("133,5"));
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QCOMPARE(figure("CellLbl"), QStringLiteral("190,26"));
    replaceText(input("RulingEdit"), QStringLiteral("133.5")); // not this locale's separator
    QTest::keyClick(input("RulingEdit"), Qt::Key_Return);
    QVERIFY(!figure("RulingMessageLbl").isEmpty());
    QCOMPARE(figure("CellLbl"), QStringLiteral("190,26"));
}

void TestRegistrationWindow::savesCsv()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("analysis.csv"));
    m_files->answers << path;
    QVERIFY(openWithCtrlR());
    QTest::mouseClick(button("SaveCsvBtn"), Qt::LeftButton);
    QCOMPARE(m_files->asked.size(), 1);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("figure,value"));
    QVERIFY(lines.contains(QStringLiteral("expected coverage, mean (%),85.000000")));
    QVERIFY(lines.contains(QStringLiteral("percentile of the average,45.000000")));
    QVERIFY(lines.contains(QStringLiteral("screen ruling (lpi),150.000000")));
    // The map: a header of 512 offsets across, then one row per offset down;
    // dot-on-dot first, the centred position in the middle.
    const int header = int(lines.indexOf(QRegularExpression(QStringLiteral("^coverage.*"))));
    QVERIFY(header > 0);
    QCOMPARE(lines.size(), header + 1 + 512);
    QCOMPARE(lines[header].split(QLatin1Char(',')).size(), 513);
    QCOMPARE(lines[header + 1].split(QLatin1Char(','))[1], QStringLiteral("70.0000"));
    QCOMPARE(lines[header + 1 + 256].split(QLatin1Char(','))[1 + 256], QStringLiteral("97.4255"));
    QCOMPARE(lines[header + 1 + 256].split(QLatin1Char(','))[0], QStringLiteral("84.667"));
}

void TestRegistrationWindow::savesImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("views.png"));
    m_files->answers << path;
    QVERIFY(openWithCtrlR());
    QTest::mouseClick(button("SaveImageBtn"), Qt::LeftButton);
    QImage image;
    QVERIFY(image.load(path, "PNG"));
    const QWidget* views = registration()->findChild<QWidget*>("ViewsPanel");
    QCOMPARE(image.size(), views->size() * views->devicePixelRatio());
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
    const QString path = dir.filePath(QStringLiteral("no such folder/out.file"));
    m_files->answers << path;
    QVERIFY(openWithCtrlR());
    const QStringList before = uniformFigures();
    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    const QStringList shown = m_dialogs->take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("error: Cannot write")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(path), qPrintable(shown.first()));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(uniformFigures(), before);
    QVERIFY(registration());
}

void TestRegistrationWindow::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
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
    QTest::mouseClick(button("CloseBtn"), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QVERIFY(m_window->isVisible());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(openWithCtrlR());
}

QTEST_MAIN(TestRegistrationWindow)
#include "tst_registrationwindow.moc"
