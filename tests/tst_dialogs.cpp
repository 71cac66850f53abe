/*
 * Tests the wording of error boxes in three ways. It checks when errorBoxText appends a full stop
 * to a message. It checks that guarded shows a thrown error as a dialog and ends only the handler
 * that threw it. It checks the sentence errorMessage gives for each AppError kind.
 * RecordingDialogs collects the shown dialogs as "error: …" strings, so the tests compare text and
 * never open a window. QTest pairs each _data function with the slot of the same name and runs
 * that slot once per row.
 */
#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "support/RecordingDialogs.h"

#include <QTest>

#include <limits>

// QTest::addColumn<platform::AppError> and QFETCH can only store AppError in a data table once it
// is registered as a metatype.
Q_DECLARE_METATYPE(platform::AppError)

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsErrorAndEndsHandlerOnly();
    void windowWordsForEachKind_data();
    void windowWordsForEachKind();
};

void TestDialogs::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // In these rows a full stop is added after a letter, a digit or a slash. A message ending in a
    // full stop, blank, !, ), comma, hyphen or quote is kept as it is, and an empty message stays
    // empty.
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

// The inner guarded catches the overflow, records its dialog and returns, so the outer lambda
// keeps running ("outer goes on"). The outer guarded then catches the conversion error. The two
// dialogs appear in throw order, each passed through the full-stop rule above.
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
        // An empty value still shows as a quoted '' in the message.
        throw platform::ConversionError(QString());
    });
    QCOMPARE(steps, QStringList({"outer starts", "inner starts", "outer goes on"}));
    QCOMPARE(dialogs.take(), QStringList({"error: Floating point overflow.",
                                          "error: '' is not a valid floating point value."}));
}

// The error box's words for what the model reports: its kind and data in,
// the sentence the windows have always shown out.
void TestDialogs::windowWordsForEachKind_data()
{
    using platform::ErrorKind;
    QTest::addColumn<platform::AppError>("error");
    QTest::addColumn<QString>("message");
    const double inf = std::numeric_limits<double>::infinity();
    // The right-to-left override character comes out as the visible text <U+202E>, so it cannot
    // reorder the shown sentence.
    QTest::newRow("not a number") << platform::AppError(ErrorKind::NotANumber,
                                                        QString::fromUtf16(u"4\u202E0"))
                                  << "'4<U+202E>0' is not a valid floating point value";
    QTest::newRow("tint") << platform::AppError(ErrorKind::TintOutOfRange, {101, 0, 100})
                          << "A tint must be a number from 0 to 100 %.";
    QTest::newRow("ruling") << platform::AppError(ErrorKind::RulingOutOfRange, {0, 0, inf})
                            << "The screen ruling must be a positive number.";
    QTest::newRow("register error") << platform::AppError(ErrorKind::RegisterErrorOutOfRange, {-1, 0, inf})
                                    << "The register error must be a number of at least 0.";
    QTest::newRow("library missing") << platform::AppError(
        ErrorKind::LibraryMissing, {QStringLiteral("libfftw3.so.3"), QStringLiteral("file not found")})
                                     << "The registration analysis needs the FFTW library libfftw3.so.3, "
                                        "which cannot be loaded: file not found";
    QTest::newRow("library incomplete")
        << platform::AppError(ErrorKind::LibraryIncomplete,
                              {QStringLiteral("libfftw3.so.3"), QStringLiteral("fftw_execute_dft_r2c")})
        << "The FFTW library libfftw3.so.3 lacks the function fftw_execute_dft_r2c.";
    // A single number fills both sides of the "512 x 512" transform size.
    QTest::newRow("transform") << platform::AppError(ErrorKind::TransformUnplanned, 512)
                               << "FFTW cannot plan a transform of 512 x 512 points.";
    // errorMessage returns the sentence without a final full stop, as in the first row here;
    // errorBoxText adds it only when the box is shown.
    QTest::newRow("version") << platform::AppError(ErrorKind::VersionUnreadable)
                             << "The version information of this program cannot be read";
    // The leading blank is part of the expected sentence and must be kept.
    QTest::newRow("dot radius") << platform::AppError(ErrorKind::DotRadiusFailed, -10)
                                << " Error in calculation of R value";
    QTest::newRow("out of memory") << platform::AppError(ErrorKind::OutOfMemory) << "Out of memory";
}

void TestDialogs::windowWordsForEachKind()
{
    QFETCH(platform::AppError, error);
    QFETCH(QString, message);
    QCOMPARE(platform::errorMessage(error), message);
}

// QTEST_GUILESS_MAIN runs the suite on a QCoreApplication, so it needs no display.
QTEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
