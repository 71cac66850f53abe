#include "numbers/Separators.h"
#include "ui/RegistrationSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(std::optional<double>)

// The registration window's two fields as text, and what it keeps of them
// between runs.
class TestRegistrationSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QSettings().clear(); }

    void parsesFields_data();
    void parsesFields();
    void storedValues_data();
    void storedValues();
    void lastFolder();

private:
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
    const std::optional<double> none;
    const QChar point = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    QTest::newRow("whole") << "150" << point << std::optional(150.0) << std::optional(150.0);
    QTest::newRow("fraction") << "133.5" << point << std::optional(133.5) << std::optional(133.5);
    QTest::newRow("comma locale") << "133,5" << comma << std::optional(133.5) << std::optional(133.5);
    QTest::newRow("point in a comma locale") << "133.5" << comma << none << none;
    QTest::newRow("exponent") << "1E6" << point << std::optional(1e6) << std::optional(1e6);
    QTest::newRow("zero") << "0" << point << none << none;
    QTest::newRow("negative zero") << "-0" << point << none << none;
    QTest::newRow("negative") << "-150" << point << none << none;
    QTest::newRow("empty") << "" << point << none << none;
    QTest::newRow("blank") << " " << point << none << none;
    QTest::newRow("letters") << "abc" << point << none << none;
    QTest::newRow("two separators") << "2.0.1" << point << none << none;
    QTest::newRow("beyond a double") << "1E5000" << point << none << none;
    // The cell, 25400 / ruling, would overflow; a register error that small is fine.
    QTest::newRow("tiny") << "1E-320" << point << none << std::optional(1e-320);
    QTest::newRow("largest double") << "1.7976931348623157E308" << point
                                    << std::optional(std::numeric_limits<double>::max())
                                    << std::optional(std::numeric_limits<double>::max());
    QTest::newRow("not a number") << "NaN" << point << none << none;
    QTest::newRow("infinity") << "INF" << point << none << none;
}

void TestRegistrationSettings::parsesFields()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimal);
    QFETCH(std::optional<double>, ruling);
    QFETCH(std::optional<double>, sigma);
    const platform::Separators separators{decimal,
                                          decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.')};
    QCOMPARE(ui::parseRuling(text, separators), ruling);
    QCOMPARE(ui::parseSigma(text, separators), sigma);
}

void TestRegistrationSettings::storedValues_data()
{
    QTest::addColumn<QVariant>("ruling");
    QTest::addColumn<QVariant>("sigma");
    QTest::addColumn<double>("loadedRuling");
    QTest::addColumn<double>("loadedSigma");
    const double r = model::DefaultRulingLpi;
    const double s = model::DefaultSigmaMicrometres;
    QTest::newRow("nothing stored") << QVariant() << QVariant() << r << s;
    QTest::newRow("stored") << QVariant(120.5) << QVariant(7) << 120.5 << 7.0;
    QTest::newRow("text") << QVariant("wide") << QVariant("") << r << s;
    QTest::newRow("zero and negative") << QVariant(0) << QVariant(-3) << r << s;
    QTest::newRow("not finite") << QVariant(std::nan("")) << QVariant(HUGE_VAL) << r << s;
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

    // What is stored comes back as it went.
    ui::storeRegistrationSettings({133.5, 0.25});
    QCOMPARE(ui::loadRegistrationSettings().rulingLpi, 133.5);
    QCOMPARE(ui::loadRegistrationSettings().sigmaMicrometres, 0.25);
}

void TestRegistrationSettings::lastFolder()
{
    QCOMPARE(ui::lastSaveFolder(), QDir::homePath());
    QTemporaryDir folder;
    ui::storeLastSaveFolder(folder.path());
    QCOMPARE(ui::lastSaveFolder(), folder.path());
    // A folder removed since falls back to the home folder.
    folder.remove();
    QCOMPARE(ui::lastSaveFolder(), QDir::homePath());
}

QTEST_GUILESS_MAIN(TestRegistrationSettings)
#include "tst_registrationsettings.moc"
