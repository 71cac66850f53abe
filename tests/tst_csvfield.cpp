/*
 * Writes each text as one CSV field between two others with appendCsvField, reads the record back
 * with cli::readCsv and checks that the same three fields return. csvFieldNeedsQuotes decides the
 * quoting, and the written record must show the same choice.
 */
#include "cli/CsvReader.h"
#include "numbers/CsvField.h"

#include <QTest>

#include <string>
#include <vector>

// The field writer every CSV file of the program goes through, held against
// the program's own reader: what one writes, the other reads back as the
// same fields.
class TestCsvField : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

void TestCsvField::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("quoted");
    const QChar comma = QLatin1Char(',');
    const QChar semicolon = QLatin1Char(';');
    QTest::newRow("plain") << "median (%)" << comma << false;
    QTest::newRow("empty") << "" << comma << false;
    QTest::newRow("comma") << "average, midpoint (%)" << comma << true;
    // Only the file's own separator forces quotes, so a comma in a semicolon file stays bare. A
    // quote, CR or LF forces them with either separator.
    QTest::newRow("comma, semicolon file") << "average, midpoint (%)" << semicolon << false;
    QTest::newRow("semicolon, semicolon file") << "a;b" << semicolon << true;
    QTest::newRow("quote") << "the \"Average\"" << comma << true;
    QTest::newRow("only quotes") << "\"\"" << comma << true;
    QTest::newRow("line feed") << "two\nlines" << comma << true;
    QTest::newRow("carriage return") << "two\rlines" << comma << true;
    // Leading and trailing blanks are written bare and must read back intact.
    QTest::newRow("leading and trailing blanks") << "  x  " << comma << false;
    QTest::newRow("not Latin-1") << "σ (µm) – register" << comma << false;
}

void TestCsvField::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, quoted);
    QCOMPARE(platform::csvFieldNeedsQuotes(text, separator), quoted);

    // The field between two others, so a stray separator would show.
    QString record = QStringLiteral("before") + separator;
    platform::appendCsvField(record, text, separator);
    record += separator + QStringLiteral("after\n");
    // A quoted field opens with '"' right after the separator, so the writer's choice shows in its
    // output too.
    QCOMPARE(record.startsWith(QStringLiteral("before") + separator + QLatin1Char('"')), quoted);

    const QByteArray bytes = record.toUtf8();
    std::vector<std::vector<std::string>> records;
    cli::readCsv(std::string_view(bytes.constData(), std::size_t(bytes.size())), char(separator.unicode()),
                 [&](const cli::CsvRow& row) {
                     QCOMPARE(row.problem, cli::CsvRow::Problem::None);
                     records.push_back(row.fields);
                 });
    QCOMPARE(records.size(), std::size_t(1));
    // toStdString gives UTF-8, the same bytes as record.toUtf8(), so the non-Latin-1 row compares
    // byte for byte.
    QCOMPARE(records[0], (std::vector<std::string>{"before", text.toStdString(), "after"}));
}

// QTEST_APPLESS_MAIN creates no application object; the writer and the reader run without one.
QTEST_APPLESS_MAIN(TestCsvField)
#include "tst_csvfield.moc"
