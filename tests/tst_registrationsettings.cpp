/*
 * Tests how the registration window's ruling and σ fields are read and shown, and how its settings
 * (values, units, dot shape, last save folder) are stored and loaded back. initTestCase points
 * XDG_CONFIG_HOME at a temporary folder and sets the organisation and application names before any
 * QSettings is made, so every default-constructed QSettings in these tests opens the same file
 * there. init clears that file before each test, so every test starts from nothing stored. The
 * parse tests run ui::parseRuling and ui::parseSigma on the same text, so one row shows where
 * their ranges differ. The store tests write through the ui functions, then check both the raw
 * keys and what the load functions give back.
 */
#include "numbers/Separators.h"
#include "ui/RegistrationSettings.h"
#include "ui/RememberedSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

// QTest::addColumn and QFETCH need these types registered with the meta-type system; without the
// declarations the data columns would not compile.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(model::DotShape)

// The registration window's two fields as text, and what it keeps of them
// between runs.
class TestRegistrationSettings : public QObject {
    Q_OBJECT

private slots:
    // Must run before any QSettings object exists; otherwise the settings could be read from and
    // written to the user's real configuration.
    void initTestCase();
    // Clearing before each test keeps a value stored by one test from deciding another's result.
    void init() { QSettings().clear(); }

    void parsesFields_data();
    void parsesFields();
    void storedValues_data();
    void storedValues();
    void otherUnits();
    void storedUnits();
    void storedShape_data();
    void storedShape();
    void everySettingComesBack();
    void lastFolder();

private:
    // Lives for the whole test case; its removal at the end also removes the settings file made
    // inside it.
    QTemporaryDir m_settingsHome;
};

void TestRegistrationSettings::initTestCase()
{
    QVERIFY(m_settingsHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsHome.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessellon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessellon"));
}

void TestRegistrationSettings::parsesFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<std::optional<double>>("ruling");
    QTest::addColumn<std::optional<double>>("sigma");
    // An empty optional is the expected result wherever a field's text is rejected.
    const std::optional<double> none;
    const QChar point = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    QTest::newRow("whole") << "150" << point << std::optional(150.0) << std::optional(150.0);
    QTest::newRow("fraction") << "133.5" << point << std::optional(133.5) << std::optional(133.5);
    QTest::newRow("comma locale") << "133,5" << comma << std::optional(133.5) << std::optional(133.5);
    // With a comma as the decimal separator the point is the group separator, so "133.5" is not
    // read as 133.5 and both fields reject it.
    QTest::newRow("point in a comma locale") << "133.5" << comma << none << none;
    QTest::newRow("exponent") << "1E3" << point << std::optional(1e3) << std::optional(1e3);
    // Each within its range, which the model's checks set.
    QTest::newRow("zero: a perfect register") << "0" << point << none << std::optional(0.0);
    QTest::newRow("negative zero") << "-0" << point << none << std::optional(0.0);
    QTest::newRow("lowest ruling") << "10" << point << std::optional(10.0) << std::optional(10.0);
    // 9.99 falls below the ruling's lowest value of 10, but σ reaches down to zero, so only σ
    // takes it.
    QTest::newRow("below the lowest ruling") << "9.99" << point << none << std::optional(9.99);
    QTest::newRow("above both") << "1000.01" << point << none << none;
    QTest::newRow("far beyond both") << "1E308" << point << none << none;
    QTest::newRow("negative") << "-150" << point << none << none;
    QTest::newRow("empty") << "" << point << none << none;
    QTest::newRow("blank") << " " << point << none << none;
    QTest::newRow("letters") << "abc" << point << none << none;
    QTest::newRow("a unit typed") << "150lpi" << point << none << none;
    QTest::newRow("two separators") << "2.0.1" << point << none << none;
    QTest::newRow("beyond a double") << "1E5000" << point << none << none;
    // 1E-320 is a subnormal double but not zero: σ keeps it as it is, while the ruling rejects it
    // as below 10.
    QTest::newRow("tiny") << "1E-320" << point << none << std::optional(1e-320);
    QTest::newRow("not a number") << "NaN" << point << none << none;
    QTest::newRow("infinity") << "INF" << point << none << none;
}

void TestRegistrationSettings::parsesFields()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimal);
    QFETCH(std::optional<double>, ruling);
    QFETCH(std::optional<double>, sigma);
    // The group separator is whichever of point and comma the decimal separator is not, as a real
    // locale pairs them.
    const platform::Separators separators{decimal,
                                          decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.')};
    QCOMPARE(ui::parseRuling(text, separators), ruling);
    QCOMPARE(ui::parseSigma(text, separators), sigma);
}

// The other units: read into lpi and µm through the same checks, and shown
// at the decimals their fields take.
void TestRegistrationSettings::otherUnits()
{
    const platform::Separators point{QLatin1Char('.'), QLatin1Char(',')};
    const platform::Separators comma{QLatin1Char(','), QLatin1Char('.')};
    // Other units are converted before the range check: 60 l/cm × 2.54 gives 152.4 lpi; 3,9 l/cm
    // gives 9.906 lpi, below 10; 400 l/cm gives 1016 lpi, above the range; 0,02 mm gives 20 µm;
    // 1.001 mm gives 1001 µm, rejected.
    const auto cm = model::RulingUnit::LinesPerCentimetre;
    const auto mm = model::SigmaUnit::Millimetres;
    QCOMPARE(ui::parseRuling(QStringLiteral("60"), point, cm), std::optional(152.4));
    QCOMPARE(ui::parseRuling(QStringLiteral("3,9"), comma, cm), std::nullopt); // 9.9 lpi
    QCOMPARE(ui::parseRuling(QStringLiteral("400"), point, cm), std::nullopt); // 1016 lpi
    QCOMPARE(ui::parseSigma(QStringLiteral("0,02"), comma, mm), std::optional(20.0));
    QCOMPARE(ui::parseSigma(QStringLiteral("1.001"), point, mm), std::nullopt);

    ui::RegistrationSettings settings;
    // A default-constructed record shows as "150" lpi and "20" µm, with no trailing decimals.
    QCOMPARE(ui::rulingText(settings, point), QStringLiteral("150"));
    QCOMPARE(ui::sigmaText(settings, point), QStringLiteral("20"));
    settings.rulingUnit = cm;
    settings.sigmaUnit = mm;
    // 150 lpi / 2.54 = 59.055… l/cm, shown at two decimals as "59,06"; 20 µm is 0.02 mm.
    QCOMPARE(ui::rulingText(settings, comma), QStringLiteral("59,06"));
    QCOMPARE(ui::sigmaText(settings, comma), QStringLiteral("0,02"));
    settings.rulingLpi = 152.4;
    settings.sigmaMicrometres = 12.34;
    // 152.4 lpi is exactly 60 l/cm and shows with no decimals; 12.34 µm is 0.01234 mm, shown at
    // four decimals as "0.0123".
    QCOMPARE(ui::rulingText(settings, point), QStringLiteral("60"));
    QCOMPARE(ui::sigmaText(settings, point), QStringLiteral("0.0123"));

    // A field left as it was shown keeps the value kept, not the rounded one.
    settings.rulingLpi = 150;
    QCOMPARE(ui::rulingFromField(QStringLiteral("59.06"), settings, point), std::optional(150.0));
    // "59.060" is not the text that was shown, so it is parsed afresh: 59.06 × 2.54 = 150.0124
    // lpi, not the 150 kept.
    QCOMPARE(ui::rulingFromField(QStringLiteral("59.060"), settings, point), std::optional(59.06 * 2.54));
    QCOMPARE(ui::sigmaFromField(QStringLiteral("0.0123"), settings, point), std::optional(12.34));
    // With point separators the comma text matches neither the shown text nor a valid number, so
    // it is rejected.
    QCOMPARE(ui::sigmaFromField(QStringLiteral("0,0123"), settings, point), std::nullopt);
}

void TestRegistrationSettings::storedValues_data()
{
    QTest::addColumn<QVariant>("ruling");
    QTest::addColumn<QVariant>("sigma");
    QTest::addColumn<double>("loadedRuling");
    QTest::addColumn<double>("loadedSigma");
    // What loading falls back to when a stored value is missing, not a number, or outside its
    // field's range.
    const double r = model::DefaultRulingLpi;
    const double s = model::DefaultSigmaMicrometres;
    QTest::newRow("nothing stored") << QVariant() << QVariant() << r << s;
    QTest::newRow("stored") << QVariant(120.5) << QVariant(7) << 120.5 << 7.0;
    QTest::newRow("text") << QVariant("wide") << QVariant("") << r << s;
    // Zero is no usable ruling and σ cannot be negative, so both fall back to their defaults.
    QTest::newRow("zero and negative") << QVariant(0) << QVariant(-3) << r << s;
    QTest::newRow("a perfect register") << QVariant(10) << QVariant(0) << 10.0 << 0.0;
    // Checked with the sign test below: a stored "-0" must load as positive zero, not as −0.0.
    QTest::newRow("negative zero") << QVariant(10) << QVariant("-0") << 10.0 << 0.0;
    QTest::newRow("not finite") << QVariant(std::nan("")) << QVariant(HUGE_VAL) << r << s;
    QTest::newRow("out of range") << QVariant(1e9) << QVariant(1e308) << r << s;
    QTest::newRow("just beyond the range") << QVariant(1000.001) << QVariant(1000.001) << r << s;
    // The same subnormal value as in parsesFields: the ruling falls back to its default, σ keeps
    // it.
    QTest::newRow("cell beyond a double") << QVariant(1e-320) << QVariant(1e-320) << r << 1e-320;
}

void TestRegistrationSettings::storedValues()
{
    QFETCH(QVariant, ruling);
    QFETCH(QVariant, sigma);
    QFETCH(double, loadedRuling);
    QFETCH(double, loadedSigma);
    {
        QSettings settings;
        if (ruling.isValid())
            settings.setValue(QStringLiteral("registration/ruling"), ruling);
        if (sigma.isValid())
            settings.setValue(QStringLiteral("registration/sigma"), sigma);
    }
    const ui::RegistrationSettings loaded = ui::loadRegistrationSettings();
    QCOMPARE(loaded.rulingLpi, loadedRuling);
    QCOMPARE(loaded.sigmaMicrometres, loadedSigma);
    // QCOMPARE treats −0.0 and 0.0 as equal, so the sign bit is compared on its own.
    QCOMPARE(std::signbit(loaded.sigmaMicrometres), std::signbit(loadedSigma));

    // What is stored comes back as it went.
    ui::RegistrationSettings stored;
    stored.rulingLpi = 133.5;
    stored.sigmaMicrometres = 0.25;
    // Run after the stored rows so the round trip also overwrites whatever each row stored.
    ui::storeRegistrationSettings(stored);
    QCOMPARE(ui::loadRegistrationSettings().rulingLpi, 133.5);
    QCOMPARE(ui::loadRegistrationSettings().sigmaMicrometres, 0.25);
}

void TestRegistrationSettings::storedUnits()
{
    // Lines per inch and micrometres until another unit is kept.
    QCOMPARE(ui::loadRegistrationSettings().rulingUnit, model::RulingUnit::LinesPerInch);
    QCOMPARE(ui::loadRegistrationSettings().sigmaUnit, model::SigmaUnit::Micrometres);
    ui::RegistrationSettings settings;
    settings.rulingUnit = model::RulingUnit::LinesPerCentimetre;
    settings.sigmaUnit = model::SigmaUnit::Millimetres;
    ui::storeRegistrationSettings(settings);
    const ui::RegistrationSettings loaded = ui::loadRegistrationSettings();
    QCOMPARE(loaded.rulingUnit, model::RulingUnit::LinesPerCentimetre);
    QCOMPARE(loaded.sigmaUnit, model::SigmaUnit::Millimetres);
    // The values themselves are kept in lpi and µm, whatever the unit shown.
    QCOMPARE(QSettings().value(QStringLiteral("registration/ruling")).toDouble(), model::DefaultRulingLpi);
    // A unit this program does not know gives the default one.
    QSettings().setValue(QStringLiteral("registration/rulingUnit"), QStringLiteral("lpmm"));
    QSettings().setValue(QStringLiteral("registration/sigmaUnit"), 3);
    QCOMPARE(ui::loadRegistrationSettings().rulingUnit, model::RulingUnit::LinesPerInch);
    QCOMPARE(ui::loadRegistrationSettings().sigmaUnit, model::SigmaUnit::Micrometres);
}

// The shape is kept by the name tessellon-calc takes, and read back as
// --shape reads it.
void TestRegistrationSettings::storedShape_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<model::DotShape>("loaded");
    const auto fallback = model::DotShape::SimpleDot;
    QTest::newRow("nothing stored") << QVariant() << fallback;
    QTest::newRow("a name") << QVariant("ellipse") << model::DotShape::Ellipse;
    // Stored names are matched with blanks trimmed and in any letter case.
    QTest::newRow("any case, blanks around") << QVariant(" LINE ") << model::DotShape::Line;
    QTest::newRow("the window's title is no name") << QVariant("Round-square") << fallback;
    // The shape's position in a list is not accepted in place of its name.
    QTest::newRow("a place in the list is no name") << QVariant(3) << fallback;
    QTest::newRow("empty") << QVariant("") << fallback;
}

void TestRegistrationSettings::storedShape()
{
    QFETCH(QVariant, stored);
    QFETCH(model::DotShape, loaded);
    // A usable ruling beside it, so the shape alone decides.
    QSettings().setValue(QStringLiteral("registration/ruling"), 120);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("registration/shape"), stored);
    QCOMPARE(ui::loadRegistrationSettings().shape, loaded);
    QCOMPARE(ui::loadRegistrationSettings().rulingLpi, 120.0);
}

// A record of none but changed values goes out under the keys users' stored
// settings already have, and comes back whole; storing the window's settings
// keeps the folder of the last save, and storing that folder keeps the rest.
void TestRegistrationSettings::everySettingComesBack()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ui::RememberedSettings changed;
    changed.rulingLpi = 85;
    changed.sigmaMicrometres = 0;
    changed.shape = model::DotShape::Diamond;
    changed.rulingUnit = model::RulingUnit::LinesPerCentimetre;
    changed.sigmaUnit = model::SigmaUnit::Millimetres;
    changed.saveFolder = folder.path();
    // Every field of the record differs from its default, so each key must be written for the
    // checks below to pass.
    ui::storeRememberedSettings(changed);

    const QSettings stored;
    QCOMPARE(stored.value(QStringLiteral("registration/ruling")).toDouble(), 85.0);
    QCOMPARE(stored.value(QStringLiteral("registration/sigma")).toDouble(), 0.0);
    QCOMPARE(stored.value(QStringLiteral("registration/shape")).toString(), QStringLiteral("diamond"));
    // Units are stored by the short names "l/cm" and "mm", not by enum numbers.
    QCOMPARE(stored.value(QStringLiteral("registration/rulingUnit")).toString(), QStringLiteral("l/cm"));
    QCOMPARE(stored.value(QStringLiteral("registration/sigmaUnit")).toString(), QStringLiteral("mm"));
    QCOMPARE(stored.value(QStringLiteral("registration/lastFolder")).toString(), folder.path());

    const ui::RememberedSettings loaded = ui::loadRememberedSettings();
    QCOMPARE(loaded.rulingLpi, changed.rulingLpi);
    QCOMPARE(loaded.sigmaMicrometres, changed.sigmaMicrometres);
    QCOMPARE(loaded.shape, changed.shape);
    QCOMPARE(loaded.rulingUnit, changed.rulingUnit);
    QCOMPARE(loaded.sigmaUnit, changed.sigmaUnit);
    QCOMPARE(loaded.saveFolder, changed.saveFolder);

    ui::RegistrationSettings window = ui::loadRegistrationSettings();
    window.rulingLpi = 175;
    // Storing the window's settings must leave registration/lastFolder as it was.
    ui::storeRegistrationSettings(window);
    QCOMPARE(ui::lastSaveFolder(), folder.path());
    // Storing the folder must in turn leave the ruling and the shape as they were.
    ui::storeLastSaveFolder(QDir::homePath());
    QCOMPARE(ui::loadRegistrationSettings().rulingLpi, 175.0);
    QCOMPARE(ui::loadRegistrationSettings().shape, model::DotShape::Diamond);
}

void TestRegistrationSettings::lastFolder()
{
    // With no folder stored, the home folder is given.
    QCOMPARE(ui::lastSaveFolder(), QDir::homePath());
    QTemporaryDir folder;
    ui::storeLastSaveFolder(folder.path());
    QCOMPARE(ui::lastSaveFolder(), folder.path());
    // A folder removed since falls back to the home folder.
    folder.remove();
    QCOMPARE(ui::lastSaveFolder(), QDir::homePath());
}

// Only QSettings and plain functions are used, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestRegistrationSettings)
#include "tst_registrationsettings.moc"
