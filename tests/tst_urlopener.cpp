/*
 * Tests how platform::addressToUrl turns address text into a QUrl, and how platform::openAddress
 * delivers addresses. The delivery tests expect each address to reach the most recently created
 * RecordingUrlOpener that is still alive. They also expect a process with no opener installed to
 * abort. A further check makes sure the support mail and web address from the build settings still
 * parse as addresses. The abort case runs this same executable again as a child process, so that
 * test must stay runnable by its slot name alone.
 */
#include "platform/BuildSettings.h"
#include "platform/gui/UrlOpener.h"
#include "support/RecordingUrlOpener.h"

#include <QProcess>
#include <QTest>

class TestUrlOpener : public QObject {
    Q_OBJECT

private slots:
    void addressesOpenAs_data();
    void addressesOpenAs();
    void innermostOpenerWins();
    void abortsWithoutOpener();
    void buildSettingsAreAddresses();
};

// What the desktop is handed for an address text: a scheme is kept, a bare
// host name gets the scheme its first label suggests.
void TestUrlOpener::addressesOpenAs_data()
{
    // Each row gives the input text and the parts QUrl must report; a port of -1 is what QUrl
    // returns when no port was given.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");

    QTest::newRow("host name") << "www.tessellon.example"
                               << "http"
                               << "www.tessellon.example" << -1 << "";
    QTest::newRow("ftp host name") << "ftp.tessellon.example"
                                   << "ftp"
                                   << "ftp.tessellon.example" << -1 << "";
    QTest::newRow("host name and port") << "www.tessellon.example:8080"
                                        << "http"
                                        << "www.tessellon.example" << 8080 << "";
    // A mailto address has no host: the mailbox comes back as the path, and the query after it
    // stays out of the path.
    QTest::newRow("mail link") << "mailto:support@tessellon.example?Subject= Tessellon&Body="
                               << "mailto"
                               << "" << -1 << "support@tessellon.example";
    QTest::newRow("web address with a scheme") << "https://www.tessellon.example/a b"
                                               << "https"
                                               << "www.tessellon.example" << -1 << "/a b";
}

void TestUrlOpener::addressesOpenAs()
{
    QFETCH(QString, address);
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);

    const QUrl url = platform::addressToUrl(address);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), scheme);
    QCOMPARE(url.host(), host);
    QCOMPARE(url.port(), port);
    QCOMPARE(url.path(), path);
}

void TestUrlOpener::innermostOpenerWins()
{
    RecordingUrlOpener outer;
    {
        // Because inner is created after outer, inner takes the address while it lives; once its
        // block closes, outer receives the next one.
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
    // Only the child takes this branch: with no opener, openAddress must abort before the return
    // is reached.
    if (qEnvironmentVariableIsSet("TST_URLOPENER_CHILD")) {
        platform::openAddress(QStringLiteral("www.tessellon.example"));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TST_URLOPENER_CHILD"), QStringLiteral("1"));
    // These QtTest variables keep the expected crash from writing a core file or a stack trace
    // into the output.
    environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Merging the channels puts the child's error output, where the abort message goes, into what
    // readAll() returns.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Passing the slot name makes the child run only this test.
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
    // The web address must be a bare host name: it gets http and the whole setting comes back as
    // the host, so a scheme, port or path in the setting would fail one of these comparisons.
    QCOMPARE(web.scheme(), QStringLiteral("http"));
    QCOMPARE(web.host(), platform::webAddress());
}

QTEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
