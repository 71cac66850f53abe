// The ink build window as a user drives it, by keys and clicks: it opens from
// the main window, shows tessellon-calc's figures for the build typed into
// it, keeps the last figures while a field is bad, warns over the TAC limit,
// remembers its choices, copies and saves, and says what to do when no print
// condition is installed or Little CMS cannot be loaded.
#include "support/AnsweringFileDialogs.h"
#include "support/CgatsFixture.h"
#include "support/RecordingDialogs.h"
#include "ui/InkBuild.h"
#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <memory>
#include <optional>

namespace {

// Label and value with its unit, as tessellon-calc's text output writes them.
using Figures = QMap<QString, QString>;

// The figures the window shows and their captions, by object name.
const char* const FigureNames[] = {"Lab",     "Srgb",    "InGamut", "Tac",     "PrintedTac",
                                   "Layers0", "Layers1", "Layers2", "Layers3", "Layers4"};

Figures calcFigures(const QString& condition, const QStringList& tones, const QString& locale = {})
{
    QProcess process;
    QStringList arguments{QStringLiteral("--condition"), condition};
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
        arguments << QStringLiteral("--locale");
    }
    process.start(QStringLiteral(TESSELLON_CALC_PATH), arguments << QStringLiteral("--cmyk") << tones);
    process.waitForFinished(20000);
    Figures figures;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.size() > 40 && !line.startsWith(QLatin1Char(' ')))
            figures.insert(line.left(40).trimmed(), line.mid(40).trimmed());
    }
    return figures;
}

// A made-up press (see CgatsFixture) with five steps of each ink.
QByteArray madePressText(const QByteArray& descriptor)
{
    CgatsFixture fixture;
    fixture.descriptor = descriptor;
    fixture.rows = MadePress().rows({0, 25, 50, 75, 100});
    return fixture.text();
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestInkBuildWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void figuresAgreeWithCalc_data();
    void figuresAgreeWithCalc();
    void badFieldKeepsTheFigures_data();
    void badFieldKeepsTheFigures();
    void tacLimitWarns_data();
    void tacLimitWarns();
    void choicesAreRemembered();
    void firstChoiceAndOtherFile();
    void withoutConditions();
    void copiesAndSaves();
    void openedFromTheMenuAndClosed();
    void storedSettingsReadBack_data();
    void storedSettingsReadBack();
    void withoutLittleCms();

private:
    InkBuildWindow* openWindow();
    QLineEdit* field(const char* name) const { return m_window->findChild<QLineEdit*>(name); }
    QLabel* label(const char* name) const { return m_window->findChild<QLabel*>(name); }
    QComboBox* conditions() const { return m_window->findChild<QComboBox*>("ConditionCombo"); }
    void type(const char* name, const QString& text);
    void typeBuild(const QStringList& tones);
    Figures windowFigures() const;
    // Every figure the window shows, under tessellon-calc's label and with its value.
    static void verifyAgreement(const Figures& shown, const Figures& calc);

    QTemporaryDir m_settings;
    QTemporaryDir m_folder; // the installed conditions
    QString m_press;        // FOGRA39L.ti3 in it: the made-up press under the name chosen first
    std::optional<RecordingDialogs> m_dialogs;
    std::optional<AnsweringFileDialogs> m_files;
    std::unique_ptr<TMainFrm> m_main;
    QPointer<InkBuildWindow> m_window;
};

void TestInkBuildWindow::initTestCase()
{
    // Remembered settings of the suite's own, before anything reads them.
    qputenv("XDG_CONFIG_HOME", m_settings.path().toLocal8Bit());
    m_press = m_folder.filePath(QStringLiteral("FOGRA39L.ti3"));
    // Sorted before FOGRA39L: the first choice is FOGRA39L all the same.
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("ABC.ti3")), madePressText("Another press")));
    QVERIFY(writeFile(m_press, madePressText("Made-up press")));
}

void TestInkBuildWindow::init()
{
    QSettings().clear();
    qputenv("TESSELLON_CONDITIONS", m_folder.path().toLocal8Bit());
    m_dialogs.emplace();
    m_files.emplace();
    m_main = std::make_unique<TMainFrm>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestInkBuildWindow::cleanup()
{
    m_main.reset();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    QVERIFY2(m_files->unexpected.isEmpty(), qPrintable(m_files->unexpected.join(QLatin1Char('\n'))));
    m_files.reset();
    m_dialogs.reset();
}

InkBuildWindow* TestInkBuildWindow::openWindow()
{
    // From the main window, as the user comes to it.
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main.get()))
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : m_main.get(), Qt::Key_I, Qt::ControlModifier);
    m_window = m_main->findChild<InkBuildWindow*>();
    if (m_window && QTest::qWaitForWindowExposed(m_window)) {
        m_window->activateWindow();
        if (QTest::qWaitForWindowActive(m_window))
            return m_window;
    }
    return nullptr;
}

void TestInkBuildWindow::type(const char* name, const QString& text)
{
    QLineEdit* edit = field(name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

void TestInkBuildWindow::typeBuild(const QStringList& tones)
{
    const char* const names[] = {"CyanEdit", "MagentaEdit", "YellowEdit", "BlackEdit"};
    for (int ink = 0; ink < 4; ++ink)
        type(names[ink], tones[ink]);
}

Figures TestInkBuildWindow::windowFigures() const
{
    Figures figures;
    for (const char* name : FigureNames) {
        QString caption = label(qPrintable(QStringLiteral("%1Caption").arg(QLatin1String(name))))->text();
        caption.chop(1); // the colon
        figures.insert(caption, label(qPrintable(QStringLiteral("%1Lbl").arg(QLatin1String(name))))->text());
    }
    return figures;
}

void TestInkBuildWindow::verifyAgreement(const Figures& shown, const Figures& calc)
{
    QVERIFY2(calc.contains(QStringLiteral("CIELAB (D50)")), "tessellon-calc wrote no colour");
    QCOMPARE(shown.size(), 10);
    for (auto figure = shown.cbegin(); figure != shown.cend(); ++figure)
        QCOMPARE(figure.key() + QLatin1String(": ") + figure.value(),
                 figure.key() + QLatin1String(": ") + calc.value(figure.key(), QStringLiteral("(missing)")));
}

void TestInkBuildWindow::figuresAgreeWithCalc_data()
{
    QTest::addColumn<QStringList>("tones"); // as typed, with the decimal point
    QTest::addColumn<bool>("comma");        // typed and shown with a decimal comma
    QTest::newRow("the README's build") << QStringList{"60", "40", "40", "20"} << false;
    QTest::newRow("paper") << QStringList{"0", "0", "0", "0"} << false;
    QTest::newRow("all solids") << QStringList{"100", "100", "100", "100"} << false;
    QTest::newRow("two decimals") << QStringList{"12.5", "0.01", "87.25", "3"} << false;
    QTest::newRow("decimal comma") << QStringList{"33.33", "66.67", "5.5", "99.99"} << true;
}

// The window and tessellon-calc, given the same condition and build, write
// every figure under the same label to the last digit.
void TestInkBuildWindow::figuresAgreeWithCalc()
{
    QFETCH(QStringList, tones);
    QFETCH(bool, comma);
    QVERIFY(openWindow());
    QString locale;
    QString condition = m_press;
    QTemporaryDir folder;
    if (comma) {
        if (!QLocale(QStringLiteral("de_DE")).decimalPoint().startsWith(QLatin1Char(',')))
            QSKIP("no German locale data");
        locale = QStringLiteral("de_DE.UTF-8");
        // The C library's numbers German too, as they are in a German desktop
        // session: the data set's numbers must not follow them.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            QSKIP("no German C locale");
        condition = folder.filePath(QStringLiteral("german.ti3"));
        QVERIFY(writeFile(condition, madePressText("Read in German")));
        m_files->openAnswers << condition;
        QTest::keyClick(conditions(), Qt::Key_End); // Other file…
        std::setlocale(LC_NUMERIC, "C");
        QCOMPARE(conditions()->currentText(), QStringLiteral("german"));
        QVERIFY2(!label("ConditionMessageLbl")->isVisible(),
                 qPrintable(label("ConditionMessageLbl")->text()));
        m_window->setSeparators({QLatin1Char(','), QLatin1Char('.')});
        for (QString& tone : tones)
            tone.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    typeBuild(tones);
    verifyAgreement(windowFigures(), calcFigures(condition, tones, locale));
    // The system's own conditions too, where they are installed.
    const QString installed = QStringLiteral("/usr/share/color/icc/FOGRA39L.ti3");
    if (comma || !QFile::exists(installed))
        return;
    m_window->close();
    QTRY_VERIFY(!m_window);
    qputenv("TESSELLON_CONDITIONS", "/usr/share/color/icc");
    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), QStringLiteral("FOGRA39L"));
    typeBuild(tones);
    verifyAgreement(windowFigures(), calcFigures(installed, tones));
}

void TestInkBuildWindow::badFieldKeepsTheFigures_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("over 100") << "100.01";
    QTest::newRow("negative") << "-1";
    QTest::newRow("three decimals") << "12.345";
    QTest::newRow("not a number") << "12a";
    QTest::newRow("empty") << "";
    QTest::newRow("comma where the point is the separator") << "12,5";
}

// A bad field says so under itself, no other field complains, and the figures
// of the last usable build stay until it is mended.
void TestInkBuildWindow::badFieldKeepsTheFigures()
{
    QFETCH(QString, typed);
    QVERIFY(openWindow());
    typeBuild({"60", "40", "40", "20"});
    // Typed key by key, each usable step computes; from the first bad one
    // on, its message shows and the figures of the step before stay.
    type("MagentaEdit", QString());
    Figures last = windowFigures();
    for (const QChar key : typed) {
        QTest::keyClicks(field("MagentaEdit"), QString(key));
        if (!label("MagentaMessageLbl")->isVisible())
            last = windowFigures();
    }
    QVERIFY(label("MagentaMessageLbl")->isVisible());
    QVERIFY(label("MagentaMessageLbl")->text().contains(QLatin1String("0 to 100")));
    for (const char* other : {"CyanMessageLbl", "YellowMessageLbl", "BlackMessageLbl"})
        QVERIFY2(!label(other)->isVisible(), other);
    QCOMPARE(windowFigures(), last);
    // Another field's change computes nothing while one is bad.
    type("CyanEdit", QStringLiteral("10"));
    QCOMPARE(windowFigures(), last);

    type("MagentaEdit", QStringLiteral("41"));
    QVERIFY(!label("MagentaMessageLbl")->isVisible());
    verifyAgreement(windowFigures(), calcFigures(m_press, {"10", "41", "40", "20"}));
}

void TestInkBuildWindow::tacLimitWarns_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("warned");  // the build, 160 %, is over it
    QTest::addColumn<bool>("refused"); // the limit itself is bad
    QTest::newRow("under the build") << "150" << true << false;
    QTest::newRow("just under") << "159.99" << true << false;
    QTest::newRow("at the build") << "160" << false << false;
    QTest::newRow("none") << "" << false << false;
    // Typed key by key, 4 and 40 warned; a bad limit warns of nothing.
    QTest::newRow("over 400") << "401" << false << true;
    QTest::newRow("not a number") << "x" << false << true;
}

void TestInkBuildWindow::tacLimitWarns()
{
    QFETCH(QString, limit);
    QFETCH(bool, warned);
    QFETCH(bool, refused);
    QVERIFY(openWindow());
    typeBuild({"60", "40", "40", "20"});
    type("TacLimitEdit", limit);
    QCOMPARE(label("TacWarningLbl")->isVisible(), warned);
    QCOMPARE(label("TacLimitMessageLbl")->isVisible(), refused);
    if (warned) {
        QVERIFY(label("TacWarningLbl")->text().contains(QLatin1String("160.00 %")));
        QVERIFY(label("TacWarningLbl")->text().contains(QStringLiteral("limit of %1 %").arg(limit)));
        // Taking ink out, down to the limit, ends the warning.
        type("CyanEdit", QStringLiteral("40"));
        QVERIFY(!label("TacWarningLbl")->isVisible());
    }
}

// The condition and the TAC limit are there again in the next window.
void TestInkBuildWindow::choicesAreRemembered()
{
    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), QStringLiteral("FOGRA39L"));
    QTest::keyClick(conditions(), Qt::Key_Up); // ABC, above FOGRA39L
    QCOMPARE(conditions()->currentText(), QStringLiteral("ABC"));
    QVERIFY(label("ConditionLbl")->text().contains(QLatin1String("Another press")));
    type("TacLimitEdit", QStringLiteral("280"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_window);

    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), QStringLiteral("ABC"));
    QCOMPARE(field("TacLimitEdit")->text(), QStringLiteral("280"));
    // Emptied, the limit is none from then on.
    type("TacLimitEdit", QString());
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(openWindow());
    QCOMPARE(field("TacLimitEdit")->text(), QString());
}

// FOGRA39L is chosen the first time; "Other file…" opens any data set and
// adds it to the list, and a cancelled dialog leaves the choice as it was.
void TestInkBuildWindow::firstChoiceAndOtherFile()
{
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("press-b.txt"));
    QVERIFY(writeFile(other, madePressText("Press B")));
    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), QStringLiteral("FOGRA39L"));
    QCOMPARE(conditions()->count(), 3); // ABC, FOGRA39L, Other file…

    QTest::keyClick(conditions(), Qt::Key_End); // Other file…, cancelled
    QCOMPARE(m_files->asked.size(), 1);
    m_files->unexpected.clear();
    QCOMPARE(conditions()->currentText(), QStringLiteral("FOGRA39L"));

    m_files->openAnswers << other;
    QTest::keyClick(conditions(), Qt::Key_End);
    QCOMPARE(conditions()->currentText(), QStringLiteral("press-b"));
    QCOMPARE(conditions()->count(), 4);
    QVERIFY(label("ConditionLbl")->text().contains(QLatin1String("Press B")));
    typeBuild({"60", "40", "40", "20"});
    QCOMPARE(label("LabLbl")->text(), calcFigures(other, {"60", "40", "40", "20"}).value("CIELAB (D50)"));

    // A file that is no data set says why, and shows no figures of another condition.
    const QString junk = elsewhere.filePath(QStringLiteral("junk.ti3"));
    QVERIFY(writeFile(junk, "not a data set\n"));
    m_files->openAnswers << junk;
    QTest::keyClick(conditions(), Qt::Key_End);
    QVERIFY(label("ConditionMessageLbl")->isVisible());
    QVERIFY(label("ConditionMessageLbl")->text().contains(QLatin1String("junk.ti3")));
    QCOMPARE(label("LabLbl")->text(), QStringLiteral("–"));

    // The file chosen is remembered like an installed condition.
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), QStringLiteral("junk"));
}

// With no data set installed the window still opens and says what to do.
void TestInkBuildWindow::withoutConditions()
{
    QTemporaryDir empty;
    qputenv("TESSELLON_CONDITIONS", empty.path().toLocal8Bit());
    QVERIFY(openWindow());
    QCOMPARE(conditions()->count(), 1);
    QCOMPARE(conditions()->currentIndex(), -1);
    QLabel* message = label("ConditionMessageLbl");
    QVERIFY(message->isVisible());
    for (const char* needed : {"No print condition", "icc-profiles-free", "Other file…"})
        QVERIFY2(message->text().contains(QString::fromUtf8(needed)), qPrintable(message->text()));
    QVERIFY(!m_window->findChild<QPushButton*>("SaveReportBtn")->isEnabled());
    typeBuild({"60", "40", "40", "20"});
    QCOMPARE(label("LabLbl")->text(), QStringLiteral("–"));

    m_files->openAnswers << m_press;
    QTest::keyClick(conditions(), Qt::Key_End);
    QVERIFY(!message->isVisible());
    QCOMPARE(label("LabLbl")->text(), calcFigures(m_press, {"60", "40", "40", "20"}).value("CIELAB (D50)"));
}

void TestInkBuildWindow::copiesAndSaves()
{
    QVERIFY(openWindow());
    typeBuild({"60", "40", "40", "20"});
    QApplication::clipboard()->clear();
    QTest::mouseClick(m_window->findChild<QPushButton*>("CopyBtn"), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("Print condition\tFOGRA39L"));
    QCOMPARE(lines.value(1), QStringLiteral("Cyan\t60.00 %"));
    QCOMPARE(lines.value(4), QStringLiteral("Black\t20.00 %"));
    QCOMPARE(lines.value(5), QStringLiteral("CIELAB (D50)\t") + label("LabLbl")->text());
    QCOMPARE(lines.size(), 15);
    for (const QString& line : lines)
        QCOMPARE(line.count(QLatin1Char('\t')), 1);

    // Ctrl+C away from a field copies the same.
    QApplication::clipboard()->clear();
    QTest::keyClick(m_window->findChild<QPushButton*>("SaveReportBtn"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("build.pdf"));
    m_files->answers << path;
    QTest::mouseClick(m_window->findChild<QPushButton*>("SaveReportBtn"), Qt::LeftButton);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(m_files->suggested.value(0).endsWith(QLatin1String("ink-build-FOGRA39L.pdf")));
}

void TestInkBuildWindow::openedFromTheMenuAndClosed()
{
    // Analysis, Ink build by keys: Alt+A opens the menu, I chooses the item.
    QTest::keyClick(m_main.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    m_window = m_main->findChild<InkBuildWindow*>();
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_main->findChild<QAction*>("InkBuildMenu")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // Opened again, the window comes to the front instead of a second one.
    QVERIFY(openWindow());
    QCOMPARE(m_main->findChildren<InkBuildWindow*>().size(), 1);

    QTest::keyClick(field("CyanEdit"), Qt::Key_Escape);
    QTRY_VERIFY(!m_window);
    QVERIFY(openWindow());
    QTest::mouseClick(m_window->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
    QTRY_VERIFY(!m_window);
}

void TestInkBuildWindow::storedSettingsReadBack_data()
{
    QTest::addColumn<QVariant>("condition");
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<QString>("shownCondition");
    QTest::addColumn<QString>("shownLimit");
    QTest::newRow("as stored") << QVariant("abc") << QVariant(280.5) << "ABC"
                               << "280.5";
    QTest::newRow("none stored") << QVariant() << QVariant() << "FOGRA39L"
                                 << "";
    QTest::newRow("limit none") << QVariant("FOGRA39L") << QVariant("") << "FOGRA39L"
                                << "";
    QTest::newRow("limit over 400") << QVariant("ABC") << QVariant(401) << "ABC"
                                    << "";
    QTest::newRow("limit negative") << QVariant("ABC") << QVariant(-1) << "ABC"
                                    << "";
    QTest::newRow("limit not a number") << QVariant("ABC") << QVariant("lots") << "ABC"
                                        << "";
    QTest::newRow("condition no longer installed") << QVariant("FOGRA27L") << QVariant(300) << "FOGRA39L"
                                                   << "300";
    QTest::newRow("condition a missing file")
        << QVariant("/nonexistent/press.ti3") << QVariant() << "FOGRA39L"
        << "";
}

// What another run stored, or a hand-edited settings file holds, is read
// through the window's own checks.
void TestInkBuildWindow::storedSettingsReadBack()
{
    QFETCH(QVariant, condition);
    QFETCH(QVariant, limit);
    QFETCH(QString, shownCondition);
    QFETCH(QString, shownLimit);
    {
        QSettings stored;
        if (condition.isValid())
            stored.setValue(QStringLiteral("colour/condition"), condition);
        if (limit.isValid())
            stored.setValue(QStringLiteral("inkBuild/tacLimit"), limit);
    }
    QVERIFY(openWindow());
    QCOMPARE(conditions()->currentText(), shownCondition);
    QCOMPARE(field("TacLimitEdit")->text(), shownLimit);
}

// Run by ctest once more with TESSELLON_LCMS naming a library that is not
// there: the window opens all the same and says what colour needs.
void TestInkBuildWindow::withoutLittleCms()
{
    if (qEnvironmentVariableIsEmpty("TESSELLON_LCMS"))
        QSKIP("runs where TESSELLON_LCMS names a missing library");
    QVERIFY(openWindow());
    QLabel* message = label("ConditionMessageLbl");
    QVERIFY(message->isVisible());
    for (const char* needed : {"Little CMS 2", "apt install liblcms2-2"})
        QVERIFY2(message->text().contains(QLatin1String(needed)), qPrintable(message->text()));
    typeBuild({"60", "40", "40", "20"});
    QCOMPARE(label("LabLbl")->text(), QStringLiteral("–"));
}

QTEST_MAIN(TestInkBuildWindow)
#include "tst_inkbuildwindow.moc"
