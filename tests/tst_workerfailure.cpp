// tessellon-calc when computing a row throws: the rows before it come out
// whole, the message says what happened and the status is 2; the program
// never ends by std::terminate.  The program under test is tessellon-calc
// with support/ThrowingAnalysis.cpp in front of the analysis, so that a row
// fails on a worker thread however the batch is spread over them.
#include <QProcess>
#include <QTest>

class TestWorkerFailure : public QObject {
    Q_OBJECT

private slots:
    void rowThatThrowsEndsTheRun_data();
    void rowThatThrowsEndsTheRun();
};

namespace {

const QString throwingProgram = QStringLiteral(TESSELLON_CALC_THROWING_PATH);
const QString calcProgram = QStringLiteral(TESSELLON_CALC_PATH);

struct Run {
    QProcess::ExitStatus exitStatus;
    int exitCode;
    QByteArray out;
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

} // namespace

void TestWorkerFailure::rowThatThrowsEndsTheRun_data()
{
    QTest::addColumn<QByteArray>("failingRow");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("not a std::exception")
        << QByteArray("13.25,50") << QByteArray("internal error: an exception of unknown type");
    QTest::newRow("a std::exception")
        << QByteArray("14.25,50") << QByteArray("internal error: the row's own failure");
    QTest::newRow("memory ran out") << QByteArray(
        "15.25,50") << QByteArray("memory ran out; the output ends after the last complete row");
}

void TestWorkerFailure::rowThatThrowsEndsTheRun()
{
    QFETCH(QByteArray, failingRow);
    QFETCH(QByteArray, message);
    const QStringList arguments{"--tints", "--batch", "-", "--format", "csv"};
    // More rows than the workers take at once, on both sides of the failing one.
    QByteArray before;
    QByteArray after;
    for (int k = 0; k < 12; ++k) {
        before += QByteArray::number(5 + k) + ",30\n";
        after += QByteArray::number(40 + k) + ",30\n";
    }

    const Run expected = run(calcProgram, arguments, before);
    QCOMPARE(expected.exitCode, 0);
    const Run failed = run(throwingProgram, arguments, before + failingRow + '\n' + after);
    QCOMPARE(failed.exitStatus, QProcess::NormalExit);
    QCOMPARE(failed.errors, "tessellon-calc: " + message + '\n');
    QCOMPARE(failed.exitCode, 2);
    QCOMPARE(failed.out, expected.out);

    // A single row is computed on the main thread, and ends the same way.
    const Run single = run(
        throwingProgram, QStringList{"--tints"} << QString::fromLatin1(failingRow).split(','), QByteArray());
    QCOMPARE(single.exitStatus, QProcess::NormalExit);
    QCOMPARE(single.errors, "tessellon-calc: " + message + '\n');
    QCOMPARE(single.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestWorkerFailure)
#include "tst_workerfailure.moc"
