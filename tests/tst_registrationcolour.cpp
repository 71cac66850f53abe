// The registration window's colour, driven by keys and clicks: with the inks
// of both plates chosen it shows the colour the pair prints and its ΔE00
// figures, the same to the last digit as tessellon-calc's for the same
// plates, tints, shape, ruling, σ, inks and condition; with "None" in either
// choice it is the window it was without colour, and Little CMS stays
// unloaded.  The conditions are made-up presses in a folder of the suite's own.
#include "controls/NumEdit.h"
#include "model/FigureNames.h"
#include "support/AnsweringFileDialogs.h"
#include "support/CgatsFixture.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"
#include "ui/Registration.h"
#include "ui/plots/PlotColours.h"
#include "ui/plots/PlotView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using Lines = QMap<QString, QString>;

// The figures' labels as tessellon-calc writes them, of the pair's colour.
QStringList colourLabels()
{
    using model::Figure;
    QStringList labels;
    for (Figure figure : {Figure::Condition, Figure::Ink1, Figure::Ink2, Figure::LabRegister,
                          Figure::LabBeside, Figure::LabRotated, Figure::SrgbRegister, Figure::SrgbBeside,
                          Figure::De00RandomMean, Figure::De00RandomP95, Figure::De00GaussianMean,
                          Figure::De00GaussianP95, Figure::De00Max, Figure::De00Rotated})
        labels << QString::fromUtf8(model::figureName(figure).label);
    return labels;
}

// tessellon-calc's text output: the label in the first 40 columns, then the
// value; with a locale, run in it and asked to follow it.
Lines calcLines(QStringList arguments, const QString& locale = {})
{
    QProcess process;
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
        arguments.prepend(QStringLiteral("--locale"));
    }
    process.start(QStringLiteral(TESSELLON_CALC_PATH), arguments);
    if (!process.waitForFinished(60000))
        return {};
    Lines lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.size() > 40)
            lines.insert(line.left(40).trimmed(), line.mid(40).trimmed());
    }
    return lines;
}

// Tab-separated label and value, as the window copies its figures.
Lines clipboardLines()
{
    Lines lines;
    for (const QString& line : QApplication::clipboard()->text().split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            lines.insert(line.left(tab), line.mid(tab + 1));
    }
    return lines;
}

bool lcmsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("liblcms2");
}

} // namespace

class TestRegistrationColour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noneKeepsTheWindowAsItWas();
    void figuresHeldToCalc_data();
    void figuresHeldToCalc();
    void sameInkTwiceAndUnreadableCondition();
    void inksAreRemembered();
    void mapShowsTheColourShift();
    void savedCsvCarriesTheColour();
    void withoutLittleCms();

private:
    RegistrationWindow* openWindow();
    void replaceText(QWidget* edit, const QString& text);
    // Selects an entry by keys: Home, then Down as often as needed.
    void choose(const char* comboName, int index);
    void chooseInks(int ink1, int ink2); // 0 is "None", 1 cyan ... 4 black
    QString text(const char* labelName) const
    {
        return m_registration->findChild<QLabel*>(labelName)->text();
    }
    Lines copied();

    QTemporaryDir m_settingsHome;
    QTemporaryDir m_conditions;
    std::optional<RecordingDialogs> m_dialogs;
    std::optional<AnsweringFileDialogs> m_files;
    std::unique_ptr<TMainFrm> m_main;
    RegistrationWindow* m_registration = nullptr;
};

void TestRegistrationColour::initTestCase()
{
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    QVERIFY(m_settingsHome.isValid() && m_conditions.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsHome.path()));
    // Read by the window and by tessellon-calc, which inherits it.
    qputenv("TESSELLON_CONDITIONS", QFile::encodeName(m_conditions.path()));
    CgatsFixture press;
    press.descriptor = "Made-up press";
    press.rows = MadePress().rows({0, 25, 50, 75, 100});
    QVERIFY(press.writeTo(m_conditions.filePath(QStringLiteral("FOGRA39L.ti3"))));
    QFile broken(m_conditions.filePath(QStringLiteral("Broken.ti3")));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a data set\n") > 0);
}

void TestRegistrationColour::init()
{
    QSettings().clear();
    m_dialogs.emplace();
    m_files.emplace();
    m_main = std::make_unique<TMainFrm>();
    m_main->setSeparators(platform::PointSeparators);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestRegistrationColour::cleanup()
{
    m_main.reset();
    m_registration = nullptr;
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    QVERIFY2(m_files->unexpected.isEmpty(), qPrintable(m_files->unexpected.join(QLatin1Char('\n'))));
    m_files.reset();
    m_dialogs.reset();
}

RegistrationWindow* TestRegistrationColour::openWindow()
{
    // A window closed before is gone once its deferred deletion ran: the
    // next one is made anew and reads the remembered settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main.get()))
        return nullptr;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_main.get(), Qt::Key_R,
                    Qt::ControlModifier);
    m_registration = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<RegistrationWindow*>(window); candidate && candidate->isVisible())
            m_registration = candidate;
    }
    if (m_registration && !QTest::qWaitForWindowActive(m_registration))
        return nullptr;
    return m_registration;
}

void TestRegistrationColour::replaceText(QWidget* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestRegistrationColour::choose(const char* comboName, int index)
{
    auto* combo = m_registration->findChild<QComboBox*>(comboName);
    QVERIFY(combo);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int k = 0; k < index; ++k)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

void TestRegistrationColour::chooseInks(int ink1, int ink2)
{
    choose("Ink1Combo", ink1);
    choose("Ink2Combo", ink2);
}

Lines TestRegistrationColour::copied()
{
    QApplication::clipboard()->clear();
    QTest::keyClick(m_registration, Qt::Key_C, Qt::ControlModifier);
    return clipboardLines();
}

void TestRegistrationColour::noneKeepsTheWindowAsItWas()
{
    QVERIFY(openWindow());
    copied();
    const QString before = QApplication::clipboard()->text();
    auto* box = m_registration->findChild<QGroupBox*>("ColourBox");
    auto* mapKind = m_registration->findChild<QComboBox*>("MapKindCombo");
    QVERIFY(box && mapKind);
    QVERIFY(box->isHidden());
    QVERIFY(!mapKind->isEnabled());
    // One ink is no pair: nothing changes, and Little CMS is not loaded for it.
    for (const auto& [ink1, ink2] : {std::pair(1, 0), std::pair(0, 3)}) {
        chooseInks(ink1, ink2);
        QVERIFY(box->isHidden());
        copied();
        QCOMPARE(QApplication::clipboard()->text(), before);
    }
    QVERIFY(!lcmsLoaded());

    chooseInks(1, 2);
    QVERIFY(box->isVisible());
    QVERIFY(mapKind->isEnabled());
    copied();
    QVERIFY(QApplication::clipboard()->text() != before);
    // Back to "None": the window's figures and what it copies are as before.
    chooseInks(0, 2);
    QVERIFY(box->isHidden());
    copied();
    QCOMPARE(QApplication::clipboard()->text(), before);
}

void TestRegistrationColour::figuresHeldToCalc_data()
{
    QTest::addColumn<QStringList>("plates"); // four main window fields, or two typed tints
    QTest::addColumn<int>("shape");          // its place in the shape choice
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QString>("ruling");
    QTest::addColumn<QString>("sigma");
    QTest::addColumn<int>("ink1");
    QTest::addColumn<int>("ink2");
    QTest::addColumn<QStringList>("inks");

    QTest::addColumn<bool>("comma"); // typed and shown with a decimal comma

    const QString round = QStringLiteral("round");
    const QString simple = QStringLiteral("simple-dot");
    QTest::newRow("cyan-magenta-50-50-round")
        << QStringList{"50", "50"} << 1 << round << QString("150") << QString("20") << 1 << 2
        << QStringList{"cyan", "magenta"} << false;
    QTest::newRow("main-window-plates-simple-dot")
        << QStringList{"40", "10", "60", "10"} << 0 << simple << QString("175") << QString("35") << 2 << 3
        << QStringList{"magenta", "yellow"} << false;
    QTest::newRow("black-over-cyan-no-register-error")
        << QStringList{"85", "30"} << 0 << simple << QString("133") << QString("0") << 4 << 1
        << QStringList{"black", "cyan"} << false;
    QTest::newRow("light-tint-ellipse")
        << QStringList{"5", "95"} << 2 << QString("ellipse") << QString("200") << QString("12.5") << 3 << 2
        << QStringList{"yellow", "magenta"} << false;
    QTest::newRow("decimal-comma") << QStringList{"52,5", "47,25"} << 0 << simple << QString("150")
                                   << QString("12,5") << 1 << 3 << QStringList{"cyan", "yellow"} << true;
}

void TestRegistrationColour::figuresHeldToCalc()
{
    QFETCH(QStringList, plates);
    QFETCH(int, shape);
    QFETCH(QString, shapeName);
    QFETCH(QString, ruling);
    QFETCH(QString, sigma);
    QFETCH(int, ink1);
    QFETCH(int, ink2);
    QFETCH(QStringList, inks);
    QFETCH(bool, comma);

    QString locale;
    if (comma) {
        if (!QLocale(QStringLiteral("de_DE")).decimalPoint().startsWith(QLatin1Char(',')))
            QSKIP("no German locale data");
        locale = QStringLiteral("de_DE.UTF-8");
        m_main->setSeparators({QLatin1Char(','), QLatin1Char('.')});
    }
    const bool tints = plates.size() == 2;
    if (!tints) {
        const char* fields[] = {"Density1Edit", "DotGain1Edit", "Density2Edit", "DotGain2Edit"};
        for (int k = 0; k < 4; ++k)
            replaceText(m_main->findChild<TNumEdit*>(fields[k]), plates[k]);
        QTest::mouseClick(m_main->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
    }
    QVERIFY(openWindow());
    choose("ShapeCombo", shape);
    replaceText(m_registration->findChild<QLineEdit*>("RulingEdit"), ruling);
    replaceText(m_registration->findChild<QLineEdit*>("SigmaEdit"), sigma);
    if (tints) {
        replaceText(m_registration->findChild<QLineEdit*>("Tint1Edit"), plates[0]);
        replaceText(m_registration->findChild<QLineEdit*>("Tint2Edit"), plates[1]);
    }
    chooseInks(ink1, ink2);

    // tessellon-calc takes its options' numbers with a point in any locale;
    // --locale is for the values and the output.
    const auto option = [](QString number) { return number.replace(QLatin1Char(','), QLatin1Char('.')); };
    QStringList arguments{"--registration", "--condition",  "FOGRA39L", "--inks",
                          inks[0],          inks[1],        "--shape",  shapeName,
                          "--ruling",       option(ruling), "--sigma",  option(sigma)};
    if (tints)
        arguments << "--tints";
    const Lines calc = calcLines(arguments << plates, locale);
    QVERIFY2(calc.size() > 10, qPrintable(arguments.join(u' ')));

    // What is shown: each ΔE00 figure under its label, the same digits.
    for (const char* name :
         {"DeltaEMean", "DeltaEP95", "DeltaESigmaMean", "DeltaESigmaP95", "DeltaEMax", "DeltaERotated"}) {
        QString caption = text((QByteArray(name) + "CaptionLbl").constData());
        caption.chop(1); // the colon
        QVERIFY2(calc.contains(caption), qPrintable(caption));
        QCOMPARE(text((QByteArray(name) + "Lbl").constData()), calc.value(caption));
    }
    // What is copied: every colour figure tessellon-calc writes, the same.
    const Lines window = copied();
    for (const QString& label : colourLabels()) {
        QVERIFY2(calc.contains(label) && window.contains(label), qPrintable(label));
        QCOMPARE(window.value(label), calc.value(label));
    }
}

void TestRegistrationColour::sameInkTwiceAndUnreadableCondition()
{
    QVERIFY(openWindow());
    auto* message = m_registration->findChild<QLabel*>("ColourMessageLbl");
    auto* box = m_registration->findChild<QGroupBox*>("ColourBox");
    chooseInks(2, 2);
    QVERIFY(message->isVisible());
    QVERIFY(message->text().contains(QStringLiteral("different inks")));
    QVERIFY(box->isHidden());
    chooseInks(2, 1);
    QVERIFY(message->isHidden());
    QVERIFY(box->isVisible());

    // A data set that cannot be read: said in words under the choices, no
    // error box; the coverage figures stay, the colour goes.
    const QString expected = text("ExpectedLbl");
    choose("ConditionCombo", 0);
    QCOMPARE(m_registration->findChild<QComboBox*>("ConditionCombo")->currentText(),
             QStringLiteral("Broken"));
    QVERIFY(message->isVisible());
    QVERIFY2(message->text().contains(QStringLiteral("not a characterisation data set")),
             qPrintable(message->text()));
    QVERIFY(box->isHidden());
    QCOMPARE(text("ExpectedLbl"), expected);
    choose("ConditionCombo", 1);
    QVERIFY(message->isHidden());
    QVERIFY(box->isVisible());
}

void TestRegistrationColour::inksAreRemembered()
{
    QVERIFY(openWindow());
    chooseInks(3, 4);
    QTest::keyClick(m_registration, Qt::Key_Escape);
    QVERIFY(openWindow());
    QCOMPARE(m_registration->findChild<QComboBox*>("Ink1Combo")->currentText(), QStringLiteral("Yellow"));
    QCOMPARE(m_registration->findChild<QComboBox*>("Ink2Combo")->currentText(), QStringLiteral("Black"));
    QVERIFY(m_registration->findChild<QGroupBox*>("ColourBox")->isVisible());
    QCOMPARE(QSettings().value(QStringLiteral("registration/ink1")).toString(), QStringLiteral("yellow"));

    // A stored ink this program does not know reads as none.
    QSettings().setValue(QStringLiteral("registration/ink2"), QStringLiteral("orange"));
    QTest::keyClick(m_registration, Qt::Key_Escape);
    QVERIFY(openWindow());
    QCOMPARE(m_registration->findChild<QComboBox*>("Ink2Combo")->currentIndex(), 0);
    QVERIFY(m_registration->findChild<QGroupBox*>("ColourBox")->isHidden());
}

namespace {

// The view's plot as it paints at one size: the room the window gives the
// view changes as the colour box comes and goes.
QImage painted(const plots::PlotView& view)
{
    QImage image(QSize(320, 300), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.plot().paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), plots::PlotColours::print());
    return image;
}

} // namespace

void TestRegistrationColour::mapShowsTheColourShift()
{
    QVERIFY(openWindow());
    auto* map = m_registration->findChild<plots::PlotView*>("MapView");
    QVERIFY(map);
    chooseInks(1, 2);
    const QImage coverage = painted(*map);
    const QString coverageTitle = map->plot().title();
    choose("MapKindCombo", 1);
    QVERIFY(map->plot().title().contains(QStringLiteral("ΔE00")));
    QVERIFY(map->plot().description().contains(QStringLiteral("ΔE00")));
    QVERIFY(map->plot().description().contains(text("DeltaEMeanLbl")));
    const QImage shift = painted(*map);
    QVERIFY(shift != coverage);
    // Painted in the colours themselves: from the swatch of perfect register on.
    choose("MapKindCombo", 2);
    QVERIFY(map->plot().title().contains(QStringLiteral("Predicted colour")));
    const QString atRegister = copied().value(QStringLiteral("sRGB swatch at perfect register"));
    QVERIFY2(map->plot().description().contains(atRegister), qPrintable(map->plot().description()));
    const QImage predicted = painted(*map);
    QVERIFY(predicted != coverage && predicted != shift);

    // Without a pair the map shows the coverage whatever the choice says.
    chooseInks(0, 2);
    QCOMPARE(map->plot().title(), coverageTitle);
    QCOMPARE(painted(*map), coverage);
}

void TestRegistrationColour::savedCsvCarriesTheColour()
{
    QVERIFY(openWindow());
    chooseInks(1, 2);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pair.csv"));
    m_files->answers << path;
    QTest::mouseClick(m_registration->findChild<QPushButton*>("SaveCsvBtn"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    const Lines shown = copied();
    for (const QString& row :
         {QStringLiteral("condition,FOGRA39L,"), QStringLiteral("ink1,cyan,"),
          QStringLiteral("ink2,magenta,"),
          QStringLiteral("srgb_register,%1,").arg(shown.value("sRGB swatch at perfect register")),
          QStringLiteral("de00_random_mean,"), QStringLiteral("lab_register_L,")})
        QVERIFY2(csv.contains(QLatin1Char('\n') + row), qPrintable(row));
    // The colour rows stand between the analysis's figures and the map.
    QVERIFY(csv.indexOf(QStringLiteral("\nde00_rotated,")) < csv.indexOf(QStringLiteral("\ncoverage (%)")));
}

void TestRegistrationColour::withoutLittleCms()
{
    if (qEnvironmentVariableIsEmpty("TESSELLON_LCMS"))
        QSKIP("runs where TESSELLON_LCMS names a missing library");
    QVERIFY(openWindow());
    const QString expected = text("ExpectedLbl");
    chooseInks(1, 2);
    // Said under the choices, with the package to install; no error box, and
    // the coverage analysis goes on.
    auto* message = m_registration->findChild<QLabel*>("ColourMessageLbl");
    QVERIFY(message->isVisible());
    for (const char* needed : {"Little CMS 2", "apt install liblcms2-2"})
        QVERIFY2(message->text().contains(QLatin1String(needed)), qPrintable(message->text()));
    QVERIFY(m_registration->findChild<QGroupBox*>("ColourBox")->isHidden());
    QVERIFY(!m_registration->findChild<QComboBox*>("MapKindCombo")->isEnabled());
    QCOMPARE(text("ExpectedLbl"), expected);
    QVERIFY(!copied().contains(QString::fromUtf8(model::figureName(model::Figure::De00RandomMean).label)));
}

QTEST_MAIN(TestRegistrationColour)
#include "tst_registrationcolour.moc"
