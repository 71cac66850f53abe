#include "platform/BuildSettings.h"
#include "platform/gui/UrlOpener.h"
#include "support/RecordingUrlOpener.h"

#include <QProcess>
#include <QTest>

class TestUrlOpener : public QObject {
    Q_OBJECT

private slots:
    void openAddressPassesTextUnchanged_data();
    void openAddressPassesTextUnchanged();
    void innermostOpenerWins();
    void abortsWithoutOpener();
    void buildSettingsAreAddresses();
};

void TestUrlOpener::openAddressPassesTextUnchanged_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("host name") << "www.tessellon.example";
    QTest::newRow("mail link") << "mailto:support@tessellon.example?Subject= Tessellon&Body=";
    QTest::newRow("blanks and accents") << "  caf\u00e9 & co  ";
    QTest::newRow("empty") << "";
}

void TestUrlOpener::openAddressPassesTextUnchanged()
{
    QFETCH(QString, address);
    RecordingUrlOpener opener;
    platform::openAddress(address);
    QCOMPARE(opener.take(), QStringList{address});
}

void TestUrlOpener::innermostOpenerWins()
{
    RecordingUrlOpener outer;
    {
        RecordingUrlOpener inner;
        platform::openAddress(QStringLiteral("first"));
        QCOMPARE(inner.take(), QStringList{"first"});
    }
    platform::openAddress(QStringLiteral("second"));
    QCOMPARE(outer.take(), QStringList{"second"});
}

// Runs this test once more in a child process with no opener installed and
// expects it to die instead of reaching the desktop.
void TestUrlOpener::abortsWithoutOpener()
{
    if (qEnvironmentVariableIsSet("TST_URLOPENER_CHILD")) {
        platform::openAddress(QStringLiteral("www.tessellon.example"));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TST_URLOPENER_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("abortsWithoutOpener")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(child.readAll().contains("no URL opener installed"));
}

// Whatever the build sets must still make a mail link and a web address.
void TestUrlOpener::buildSettingsAreAddresses()
{
    const QUrl mail = platform::addressToUrl(QStringLiteral("mailto:") + platform::supportEmail()
                                             + QStringLiteral("?Subject= Tessellon&Body="));
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), platform::supportEmail());

    const QUrl web = platform::addressToUrl(platform::webAddress());
    QCOMPARE(web.scheme(), QStringLiteral("http"));
    QCOMPARE(web.host(), platform::webAddress());
}

QTEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
