// The registration window and tessellon-calc hold the analysis settings to
// the same rules: a ruling, a register error and a dot shape name that one
// takes the other takes with the same value, and what one refuses the other
// refuses.  The window gets each text by real key events in its field, in
// the unit chosen by keys beside it; tessellon-calc gets it as its option,
// with the unit written after the number; the remembered settings get it as
// a stored value.
#include "cli/Options.h"
#include "cli/RowCalculation.h"
#include "model/DotShape.h"
#include "model/Registration.h"
#include "numbers/NumberText.h"
#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui/Registration.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<model::DotShape>)

namespace {

// What the window starts from: a ruling and a register error that no row
// below takes, so that every value the window takes is one it keeps anew.
constexpr double StartRulingLpi = 123.25;
constexpr double StartSigmaMicrometres = 7.75;

struct SettingField {
    const char* option;     // "--ruling"
    const char* otherUnit;  // what follows the number on the command line in the other unit
    const char* field;      // the window's field
    const char* unitCombo;  // the unit beside it
    const char* messageLbl; // the complaint under it
    const char* storedKey;  // where the window keeps the value it takes
};

const SettingField RulingField{
    "--ruling", "/cm", "RulingEdit", "RulingUnitCombo", "RulingMessageLbl", "registration/ruling"};
const SettingField SigmaField{"--sigma",           "mm", "SigmaEdit", "SigmaUnitCombo", "SigmaMessageLbl",
                              "registration/sigma"};

} // namespace

class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rulingAndSigma_data();
    void rulingAndSigma();
    void shapeNames_data();
    void shapeNames();
    void everyListedShapeIsAName();

private:
    std::unique_ptr<RegistrationWindow> openWindow();
    std::optional<double> windowVerdict(const SettingField& setting, const QString& text, bool otherUnit);
    cli::ParsedOptions cliVerdict(const SettingField& setting, const QString& text, bool otherUnit);

    QTemporaryDir m_settingsHome;
    std::optional<RecordingDialogs> m_dialogs;
};

void TestSettingsRules::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessellon"));
    QVERIFY(m_settingsHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsHome.path()));
}

void TestSettingsRules::init()
{
    QSettings().clear();
    QSettings().setValue(QStringLiteral("registration/ruling"), StartRulingLpi);
    QSettings().setValue(QStringLiteral("registration/sigma"), StartSigmaMicrometres);
    m_dialogs.emplace();
}

void TestSettingsRules::cleanup()
{
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_dialogs.reset();
}

std::unique_ptr<RegistrationWindow> TestSettingsRules::openWindow()
{
    auto window = std::make_unique<RegistrationWindow>();
    window->setSeparators(platform::PointSeparators);
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// The value the window keeps after the text is typed into the field and
// Enter pressed, or nothing when it complains.
std::optional<double> TestSettingsRules::windowVerdict(const SettingField& setting, const QString& text,
                                                       bool otherUnit)
{
    const std::unique_ptr<RegistrationWindow> window = openWindow();
    if (!window)
        return std::nullopt;
    auto* field = window->findChild<QLineEdit*>(setting.field);
    QTest::mouseClick(field, Qt::LeftButton);
    if (otherUnit) {
        QTest::keyClick(field, Qt::Key_Tab); // on to the unit
        QTest::keyClick(window->findChild<QComboBox*>(setting.unitCombo), Qt::Key_End);
        QTest::mouseClick(field, Qt::LeftButton);
    }
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    if (!window->findChild<QLabel*>(setting.messageLbl)->text().isEmpty())
        return std::nullopt;
    return QSettings().value(QLatin1String(setting.storedKey)).toDouble();
}

// tessellon-calc's options with the text as the setting's value.
cli::ParsedOptions TestSettingsRules::cliVerdict(const SettingField& setting, const QString& text,
                                                 bool otherUnit)
{
    const QString value = text + (otherUnit ? QLatin1String(setting.otherUnit) : QLatin1String());
    return cli::parseArguments({QStringLiteral("--tints"), QLatin1String(setting.option) + u'=' + value,
                                QStringLiteral("50"), QStringLiteral("50")},
                               cli::calcSettings());
}

void TestSettingsRules::rulingAndSigma_data()
{
    QTest::addColumn<bool>("ruling"); // the ruling, or else the register error
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("otherUnit");              // lines per centimetre, millimetres
    QTest::addColumn<std::optional<double>>("taken"); // in lpi or µm; nothing: refused
    const std::optional<double> refused;
    const auto lpi = [](double value) { return std::optional(value); };
    const auto um = lpi;

    QTest::newRow("ruling, common") << true << "150" << false << lpi(150);
    QTest::newRow("ruling, lowest") << true << "10" << false << lpi(10);
    QTest::newRow("ruling, highest") << true << "1000" << false << lpi(1000);
    QTest::newRow("ruling, exponent") << true << "1E3" << false << lpi(1000);
    QTest::newRow("ruling, just below") << true << "9.99" << false << refused;
    QTest::newRow("ruling, just above") << true << "1000.01" << false << refused;
    QTest::newRow("ruling, zero") << true << "0" << false << refused;
    QTest::newRow("ruling, negative") << true << "-150" << false << refused;
    QTest::newRow("ruling, letters") << true << "fine" << false << refused;
    QTest::newRow("ruling, empty") << true << "" << false << refused;
    QTest::newRow("ruling, not a number") << true << "NaN" << false << refused;
    QTest::newRow("ruling, infinite") << true << "INF" << false << refused;
    QTest::newRow("ruling, beyond a double") << true << "1E400" << false << refused;
    QTest::newRow("ruling per cm") << true << "60" << true << lpi(60 * 2.54);
    QTest::newRow("ruling per cm, lowest shown") << true << "3.94" << true << lpi(3.94 * 2.54);
    QTest::newRow("ruling per cm, highest shown") << true << "393.7" << true << lpi(393.7 * 2.54);
    QTest::newRow("ruling per cm, below") << true << "3.93" << true << refused;
    QTest::newRow("ruling per cm, above") << true << "393.71" << true << refused;
    QTest::newRow("ruling per cm, overflowing in lpi") << true << "1E308" << true << refused;

    QTest::newRow("sigma, common") << false << "20" << false << um(20);
    QTest::newRow("sigma, perfect register") << false << "0" << false << um(0);
    QTest::newRow("sigma, negative zero") << false << "-0" << false << um(0);
    QTest::newRow("sigma, highest") << false << "1000" << false << um(1000);
    QTest::newRow("sigma, fraction") << false << "0.5" << false << um(0.5);
    QTest::newRow("sigma, just above") << false << "1000.01" << false << refused;
    QTest::newRow("sigma, negative") << false << "-1" << false << refused;
    QTest::newRow("sigma, smallest negative") << false << "-1E-300" << false << refused;
    QTest::newRow("sigma, letters") << false << "tight" << false << refused;
    QTest::newRow("sigma, empty") << false << "" << false << refused;
    QTest::newRow("sigma, infinite") << false << "INF" << false << refused;
    QTest::newRow("sigma in mm") << false << "0.02" << true << um(20);
    QTest::newRow("sigma in mm, perfect register") << false << "0" << true << um(0);
    QTest::newRow("sigma in mm, highest") << false << "1" << true << um(1000);
    QTest::newRow("sigma in mm, above") << false << "1.001" << true << refused;
    QTest::newRow("sigma in mm, negative") << false << "-0.001" << true << refused;
}

void TestSettingsRules::rulingAndSigma()
{
    QFETCH(bool, ruling);
    QFETCH(QString, text);
    QFETCH(bool, otherUnit);
    QFETCH(std::optional<double>, taken);
    const SettingField& setting = ruling ? RulingField : SigmaField;

    const cli::ParsedOptions parsed = cliVerdict(setting, text, otherUnit);
    // Refused for this option, not for anything else on the line.
    if (!parsed.options)
        QVERIFY2(parsed.error.startsWith(QLatin1String(setting.option) + u' '), qPrintable(parsed.error));
    std::optional<double> cli;
    if (parsed.options)
        cli = ruling ? parsed.options->analysis.rulingLpi : parsed.options->analysis.sigmaMicrometres;
    const std::optional<double> window = windowVerdict(setting, text, otherUnit);
    QCOMPARE(window, cli);
    QCOMPARE(cli.has_value(), taken.has_value());
    if (taken) {
        QCOMPARE(*cli, *taken);
        QVERIFY(!std::signbit(*cli)); // a perfect register is 0, never -0
    }

    // The same text found among the remembered settings, which keep lpi and
    // µm: the window shows what it takes, or its default.
    if (otherUnit)
        return;
    QSettings().setValue(QLatin1String(setting.storedKey), text);
    const std::unique_ptr<RegistrationWindow> reopened = openWindow();
    QVERIFY(reopened);
    const double fallback = ruling ? model::DefaultRulingLpi : model::DefaultSigmaMicrometres;
    QCOMPARE(reopened->findChild<QLineEdit*>(setting.field)->text(),
             platform::floatToText(taken.value_or(fallback), platform::PointSeparators));
}

// A shape name tessellon-calc's --shape takes is the one the window shows
// when it finds that name among its remembered settings; a name --shape
// refuses leaves the window on its default shape.
void TestSettingsRules::shapeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<model::DotShape>>("shape"); // nothing: refused
    const std::optional<model::DotShape> refused;
    for (const model::DotShape shape : model::dotShapes())
        QTest::newRow(qPrintable(model::dotShapeName(shape)))
            << model::dotShapeName(shape) << std::optional(shape);
    QTest::newRow("capitals") << "SQUARE" << std::optional(model::DotShape::Square);
    QTest::newRow("blanks around") << " Diamond " << std::optional(model::DotShape::Diamond);
    QTest::newRow("the window's title") << "Round-square" << refused;
    QTest::newRow("the window's caption") << "Line (line)" << refused;
    QTest::newRow("a shape never named") << "circle" << refused;
    QTest::newRow("empty") << "" << refused;
}

void TestSettingsRules::shapeNames()
{
    QFETCH(QString, name);
    QFETCH(std::optional<model::DotShape>, shape);

    const cli::ParsedOptions parsed =
        cli::parseArguments({QStringLiteral("--tints"), QStringLiteral("--shape=") + name,
                             QStringLiteral("50"), QStringLiteral("50")},
                            cli::calcSettings());
    QCOMPARE(parsed.options.has_value(), shape.has_value());
    if (shape)
        QCOMPARE(parsed.options->analysis.shape, *shape);
    else
        QVERIFY2(parsed.error.startsWith(QLatin1String("--shape: unknown dot shape")),
                 qPrintable(parsed.error));

    QSettings().setValue(QStringLiteral("registration/shape"), name);
    const std::unique_ptr<RegistrationWindow> window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("ShapeCombo"))->currentText(),
             model::dotShapeCaption(shape.value_or(model::DotShape::SimpleDot)));
}

// Every shape the window lists, reached by keys, names itself as --shape
// takes it, and that name is what the window then keeps.
void TestSettingsRules::everyListedShapeIsAName()
{
    const std::unique_ptr<RegistrationWindow> window = openWindow();
    QVERIFY(window);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("ShapeCombo"));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_Home);
    const QRegularExpression nameInCaption(QStringLiteral("\\(([^()]+)\\)$"));
    QStringList seen;
    while (!seen.contains(combo->currentText())) {
        const QString caption = combo->currentText();
        seen << caption;
        const QRegularExpressionMatch match = nameInCaption.match(caption);
        QVERIFY2(match.hasMatch(), qPrintable(caption));
        const QString name = match.captured(1);
        const cli::ParsedOptions parsed =
            cli::parseArguments({QStringLiteral("--tints"), QStringLiteral("--shape=") + name,
                                 QStringLiteral("50"), QStringLiteral("50")},
                                cli::calcSettings());
        QVERIFY2(parsed.options, qPrintable(parsed.error));
        QCOMPARE(model::dotShapeCaption(parsed.options->analysis.shape), caption);
        QCOMPARE(
            QSettings().value(QStringLiteral("registration/shape"), QStringLiteral("simple-dot")).toString(),
            name);
        QTest::keyClick(combo, Qt::Key_Down); // the last stays where it is
    }
    // Every shape there is was reached.
    QStringList captions;
    for (const model::DotShape shape : model::dotShapes())
        captions << model::dotShapeCaption(shape);
    QCOMPARE(seen, captions);
}

QTEST_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
