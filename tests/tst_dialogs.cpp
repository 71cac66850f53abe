#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "support/RecordingDialogs.h"

#include <QTest>

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsErrorAndEndsHandlerOnly();
};

void TestDialogs::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion error") << "'x' is not a valid floating point value"
                                      << "'x' is not a valid floating point value.";
    QTest::newRow("ends in a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("ends in a blank") << "Done "
                                     << "Done ";
    QTest::newRow("ends in !") << "Done!"
                               << "Done!";
    QTest::newRow("ends in )") << "(x)"
                               << "(x)";
    QTest::newRow("ends in ,") << "a,"
                               << "a,";
    QTest::newRow("ends in -") << "a-"
                               << "a-";
    QTest::newRow("ends in /") << "a/"
                               << "a/.";
    QTest::newRow("ends in a digit") << "code 7"
                                     << "code 7.";
    QTest::newRow("ends in a quote") << "'x'"
                                     << "'x'";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDialogs::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::errorBoxText(message), shown);
}

void TestDialogs::guardShowsErrorAndEndsHandlerOnly()
{
    RecordingDialogs dialogs;
    QStringList steps;
    platform::guarded([&] {
        steps << "outer starts";
        platform::guarded([&] {
            steps << "inner starts";
            throw platform::FloatingPointError(platform::FloatingPointError::Kind::Overflow);
        });
        steps << "outer goes on";
        throw platform::ConversionError(QStringLiteral("'' is not a valid floating point value"));
    });
    QCOMPARE(steps, QStringList({"outer starts", "inner starts", "outer goes on"}));
    QCOMPARE(dialogs.take(), QStringList({"error: Floating point overflow.",
                                          "error: '' is not a valid floating point value."}));
}

QTEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
