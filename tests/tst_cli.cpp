#include "cli/Batch.h"
#include "cli/CsvReader.h"
#include "cli/Options.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"
#include "model/Coverage.h"
#include "model/Registration.h"
#include "numbers/NumberText.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

const QString calcProgram = QStringLiteral(TESSELLON_CALC_PATH);

const platform::Separators pointDecimal{QLatin1Char('.'), QLatin1Char(',')};
const platform::Separators commaDecimal{QLatin1Char(','), QLatin1Char('.')};

// The records as "field|field|..." lines, a problem after " !".
QStringList records(const std::function<void(const cli::CsvRowHandler&)>& read)
{
    QStringList lines;
    read([&](const cli::CsvRow& row) {
        QStringList fields;
        for (const std::string& field : row.fields)
            fields << QString::fromStdString(field);
        QString line = QString::number(row.line) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        if (row.problem == cli::CsvRow::Problem::TextAfterQuote)
            line += QLatin1String(" !after-quote");
        else if (row.problem == cli::CsvRow::Problem::UnterminatedQuote)
            line += QLatin1String(" !unterminated");
        else if (row.problem == cli::CsvRow::Problem::TooLong)
            line += QLatin1String(" !too-long");
        lines << line;
    });
    return lines;
}

struct BatchRun {
    QByteArray bytes;
    QString output;
    cli::BatchSummary summary;
    bool outputFailed = false;
};

// Hands out `input` in pieces of at most `pieceSize` bytes, as a pipe would.
cli::InputRead readMemory(const QByteArray& input, qsizetype pieceSize)
{
    return [input, pieceSize, at = qsizetype(0)](char* buffer, std::size_t capacity) mutable {
        const qsizetype count = qMin(qMin(pieceSize, qsizetype(capacity)), input.size() - at);
        std::memcpy(buffer, input.constData() + at, size_t(count));
        at += count;
        return std::ptrdiff_t(count);
    };
}

struct BatchSetup {
    platform::Separators separators{QLatin1Char('.'), QLatin1Char(',')};
    cli::OutputFormat format = cli::OutputFormat::Csv;
    qsizetype pieceSize = 64 * 1024;
    qint64 failAfter = -1; // the byte at which the output fails; -1: it does not
};

// The batch as tessellon-calc runs it, into memory, each row flushed.
BatchRun runBatch(const QByteArray& input, const BatchSetup& setup)
{
    char* outBuffer = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outBuffer, &outSize);
    BatchRun run;
    {
        cli::OutputSink sink(out, cli::OutputSink::Flushing::EachRow);
        if (setup.failAfter >= 0)
            sink.failAfter(setup.failAfter);
        cli::RowSettings settings;
        settings.separators = setup.separators;
        settings.fieldSeparator = setup.separators.decimal == QLatin1Char(',') ? ';' : ',';
        cli::WriterSettings writerSettings;
        writerSettings.format = setup.format;
        writerSettings.fieldSeparator = QLatin1Char(settings.fieldSeparator);
        writerSettings.batch = true;
        auto writer = cli::makeRowWriter(writerSettings, sink);
        writer->begin();
        run.summary = cli::runBatch(readMemory(input, setup.pieceSize), *writer, sink, settings);
        if (run.summary.writeError == 0)
            writer->end();
        run.outputFailed = !sink.flush();
    }
    std::fclose(out);
    run.bytes = QByteArray(outBuffer, qsizetype(outSize));
    run.output = QString::fromUtf8(run.bytes);
    std::free(outBuffer);
    return run;
}

BatchRun runBatch(const QByteArray& input, platform::Separators separators, cli::OutputFormat format)
{
    BatchSetup setup;
    setup.separators = separators;
    setup.format = format;
    return runBatch(input, setup);
}

struct Process {
    int exitCode = -1;
    QString out;
    QString err;
};

Process runCalc(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(calcProgram, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QString csvHeader = QStringLiteral(
    "density1,dotgain1,density2,dotgain2,effective1,effective2,minimum,average,maximum,random_mean,"
    "grey_density1,grey_density2,grey_effective1,grey_effective2,grey_minimum,grey_average,grey_maximum,"
    "note,error\n");

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void csvRecords_data();
    void csvRecords();
    void csvRecordsDoNotDependOnHowTheInputIsCut();
    void csvRecordLongerThanTheLimitIsDropped();
    void batchRows_data();
    void batchRows();
    void batchWithCommaDecimalUsesSemicolons();
    void jsonBatch();
    void arguments_data();
    void arguments();
    void programExitStatus_data();
    void programExitStatus();
    void programVersionIsTheFileVersion();
    void programRowFromStandardInputAndFile();
    void programRegistrationIsTheModels();
};

void TestCli::csvRecords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain rows") << QByteArray("a,b\nc,d\n") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("no final line break") << QByteArray("a,b\nc,d") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\n") << QStringList{"1:a", "2:b", "3:c"};
    QTest::newRow("empty fields and lines") << QByteArray(",\n\n,,x\n") << QStringList{"1:|", "2:", "3:||x"};
    QTest::newRow("quoted separator, quote, line break")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\nnext\n")
        << QStringList{"1:a,b|say \"hi\"|two\nlines", "3:next"};
    QTest::newRow("quoted CR LF kept") << QByteArray("\"x\r\ny\"\n") << QStringList{"1:x\r\ny"};
    QTest::newRow("empty quoted field") << QByteArray("\"\",a\n") << QStringList{"1:|a"};
    QTest::newRow("text after closing quote")
        << QByteArray("\"a\"b,c\n") << QStringList{"1:ab|c !after-quote"};
    QTest::newRow("quote inside unquoted field") << QByteArray("a\"b\n") << QStringList{"1:a\"b"};
    QTest::newRow("unterminated quote") << QByteArray("a,\"bc\nd") << QStringList{"1:a|bc\nd !unterminated"};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
    QTest::newRow("bytes passed through")
        << QByteArray("\xC3\xA9,\x00,\xFF\n", 7)
        << QStringList{QString::fromUtf8("1:\xC3\xA9|") + QChar(0) + "|\uFFFD"};
}

void TestCli::csvRecords()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    const QStringList got = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow);
    });
    QCOMPARE(got, expected);
}

// The reader keeps its state between pieces: a quote, a "\r\n" or a field
// split across two reads must give the same records.
void TestCli::csvRecordsDoNotDependOnHowTheInputIsCut()
{
    const QByteArray input("d1,g1\r\n\"4\"\"0\",\"1\r\n0\"\r\n\r\n,\"x\"y\rlast");
    const QStringList whole = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow);
    });
    QCOMPARE(whole.size(), 5);
    for (int pieceSize = 1; pieceSize <= 4; ++pieceSize) {
        const QStringList pieces = records([&](const cli::CsvRowHandler& onRow) {
            cli::CsvRowReader reader(',');
            for (qsizetype at = 0; at < input.size(); at += pieceSize)
                reader.feed(std::string_view(input.constData() + at,
                                             size_t(qMin<qsizetype>(pieceSize, input.size() - at))),
                            onRow);
            reader.finish(onRow);
        });
        QCOMPARE(pieces, whole);
    }
}

void TestCli::csvRecordLongerThanTheLimitIsDropped()
{
    const QByteArray input = "1,2\n" + QByteArray(100, ',') + "\n3,4\n";
    const QStringList got = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow, 50);
    });
    QCOMPARE(got, QStringList({"1:1|2", "2: !too-long", "3:3|4"}));

    // A quoted "\r\n" is two bytes of the record, the "\n" included.
    QByteArray quoted = "\"";
    for (int i = 0; i < 20; ++i)
        quoted += "\r\n";
    quoted += "\"\n";
    const QStringList lineBreaks = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(quoted.constData(), size_t(quoted.size())), ',', onRow, 30);
    });
    QCOMPARE(lineBreaks, QStringList({"1: !too-long"}));
}

void TestCli::batchRows_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected"); // the output after its header
    QTest::addColumn<int>("failedRows");

    QTest::newRow("defaults, with a header row")
        << QByteArray("density1,dotgain1,density2,dotgain2\n40,10,60,10\n")
        << "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n"
        << 0;
    QTest::newRow("no overlap, grey ties to even")
        << QByteArray("10,0,10,0\n")
        << "10,0,10,0,10,10,10.00,15.00,20.00,19.00,230,230,230,230,230,217,204,,\n"
        << 0;
    // With extended intermediates the minimum is 10.124999999999998.
    QTest::newRow("extended precision at a printing boundary")
        << QByteArray("10,0.125,10,0\n")
        << "10,0.125,10,0,10.125,10,10.12,15.13,20.13,19.11,230,230,229,230,229,216,204,,\n"
        << 0;
    QTest::newRow("plate without dots")
        << QByteArray("0,10,60,10\n") << "0,10,60,10,0,70,70.00,70.00,70.00,70.00,255,102,255,76,76,76,76,,\n"
        << 0;
    QTest::newRow("quoted fields, CR LF, blanks") << QByteArray("\"50\", 0 ,50,\"0\"\r\n")
                                                  << "50, 0 ,50,0,50,50,50.00,70.47,90.95,75.00,128,128,128,"
                                                     "128,128,75,23,,\n"
                                                  << 0;
    QTest::newRow("empty lines are not rows")
        << QByteArray("\n40,10,60,10\n\n")
        << "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n"
        << 0;

    QTest::newRow("not a number, the rows around it still computed")
        << QByteArray("50,0,50,0\n40,abc,60,10\n0,0,0,0\n")
        << "50,0,50,0,50,50,50.00,70.47,90.95,75.00,128,128,128,128,128,75,23,,\n"
           "40,abc,60,10,,,,,,,,,,,,,,,'abc' is not a valid floating point value\n"
           "0,0,0,0,0,0,0.00,0.00,0.00,0.00,255,255,255,255,255,255,255,,\n"
        << 1;
    QTest::newRow("the window's order: dot gain 1 first")
        << QByteArray("a,b,c,d\n1,x,2,y\n")
        << "1,x,2,y,,,,,,,,,,,,,,,'x' is not a valid floating point value\n"
        << 1;
    QTest::newRow("the window's order: dot gain 2 before density 1")
        << QByteArray("x,1,2,y\n") << "x,1,2,y,,,,,,,,,,,,,,,'y' is not a valid floating point value\n"
        << 1;
    QTest::newRow("empty and untrimmed texts")
        << QByteArray("40,,60,10\n40,10,60,\t10\n")
        << "40,,60,10,,,,,,,,,,,,,,,'' is not a valid floating point value\n"
           "40,10,60,\t10,,,,,,,,,,,,,,,'\t10' is not a valid floating point value\n"
        << 2;
    // Plate 1's coverage overflows before density 2 is read.
    QTest::newRow("overflow before a later conversion error")
        << QByteArray("-1E308,-1E308,abc,10\n")
        << "-1E308,-1E308,abc,10,,,,,,,,,,,,,,,Floating point overflow\n"
        << 1;
    QTest::newRow("dot gain beyond the double range")
        << QByteArray("40,-1E400,60,10\n") << "40,-1E400,60,10,,,,,,,,,,,,,,,Floating point overflow\n"
        << 1;
    QTest::newRow("beyond the extended range is not a number")
        << QByteArray("1E5000,0,60,10\n")
        << "1E5000,0,60,10,,,,,,,,,,,,,,,'1E5000' is not a valid floating point value\n"
        << 1;
    QTest::newRow("a swatch that fails stops the row after the figures")
        << QByteArray("1E300,0,60,10\n")
        << "1E300,0,60,10,78.5,70,78.50,89.25,99.99,93.55,,,,,,,,,Invalid floating point operation\n"
        << 1;

    QTest::newRow("short and long rows")
        << QByteArray("1,2,3\n1,2,3,4,5\n")
        << "1,2,3,,,,,,,,,,,,,,,,\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 3\"\n"
           "1,2,3,4,,,,,,,,,,,,,,,\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 5\"\n"
        << 2;
    QTest::newRow("unterminated quote")
        << QByteArray("40,10,60,\"10\n")
        << "40,10,60,\"10\n\",,,,,,,,,,,,,,,a quoted field is not closed before the end of the input\n"
        << 1;

    QTest::newRow("cut by the window's checks, computed as given")
        << QByteArray("90,10,60,40\n")
        << "90,10,60,40,78.5,78.5,78.50,89.25,100.00,95.38,26,102,55,55,55,27,0,window cuts density 1 to "
           "68.5; "
           "window cuts dot gain 2 to 35; window cuts density 2 to 43.5,\n"
        << 0;
    QTest::newRow("at the limits nothing is cut")
        << QByteArray("43.5,35,68.5,10\n")
        << "43.5,35,68.5,10,78.5,78.5,78.50,89.25,100.00,95.38,144,80,55,55,55,27,0,,\n"
        << 0;
    // Compared at extended precision, as the window's checks compare.
    QTest::newRow("just above the dot gain limit")
        << QByteArray("10,35.00000000000000001,10,0\n")
        << "10,35.00000000000000001,10,0,45,10,45.00,50.00,55.00,50.50,230,230,140,230,140,128,115,"
           "window cuts dot gain 1 to 35,\n"
        << 0;
    // 58.23 reads a hair above 78.5 - 20.27 as a double; the window's cut
    // writes the text it already shows, which changes nothing.
    QTest::newRow("density at its limit's text")
        << QByteArray("58.23,20.27,10,0\n")
        << "58.23,20.27,10,0,78.5,10,78.50,83.50,88.50,80.65,107,230,55,230,"
           "55,42,29,,\n"
        << 0;
    QTest::newRow("failed radius is a note") << QByteArray("-20,10,60,10\n")
                                             << "-20,10,60,10,-10,70,70.00,70.00,70.00,70.00,50,102,24,76,76,"
                                                "76,76,Error in calculation of R value "
                                                "for plate 1,\n"
                                             << 0;
}

void TestCli::batchRows()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QFETCH(int, failedRows);
    const BatchRun run = runBatch(input, pointDecimal, cli::OutputFormat::Csv);
    QCOMPARE(run.output, csvHeader + expected);
    QCOMPARE(run.summary.failedRows, failedRows);
    QCOMPARE(run.summary.readError, 0);
}

void TestCli::batchWithCommaDecimalUsesSemicolons()
{
    const BatchRun run =
        runBatch("d1;g1;d2;g2\n40,5;10;60;10\n40.5;10;60;10\n", commaDecimal, cli::OutputFormat::Csv);
    QString header = csvHeader;
    header.replace(QLatin1Char(','), QLatin1Char(';'));
    QCOMPARE(run.output, header
                             + "40,5;10;60;10;50,5;70;70,00;83,74;97,49;85,15;152;102;126;76;76;41;6;;\n"
                               "40.5;10;60;10;;;;;;;;;;;;;;;'40.5' is not a valid floating point value\n");
    QCOMPARE(run.summary.failedRows, 1);
}

void TestCli::jsonBatch()
{
    const BatchRun run = runBatch("40,10,60,10\n\"a\"\"b\",1,1,1\n", pointDecimal, cli::OutputFormat::Json);
    QCOMPARE(
        run.output,
        QStringLiteral(
            "[\n{\"line\": 1, \"density1\": \"40\", \"dotgain1\": \"10\", \"density2\": \"60\", "
            "\"dotgain2\": "
            "\"10\", \"effective1\": \"50\", \"effective2\": \"70\", \"minimum\": \"70.00\", \"average\": "
            "\"83.71\", \"maximum\": \"97.43\", \"random_mean\": \"85.00\", \"grey_density1\": 153, "
            "\"grey_density2\": 102, \"grey_effective1\": 128, \"grey_effective2\": 76, \"grey_minimum\": "
            "76, "
            "\"grey_average\": 42, \"grey_maximum\": 7, \"note\": null, \"error\": null},\n"
            "{\"line\": 2, \"density1\": \"a\\\"b\", \"dotgain1\": \"1\", \"density2\": \"1\", \"dotgain2\": "
            "\"1\", \"effective1\": null, \"effective2\": null, \"minimum\": null, \"average\": null, "
            "\"maximum\": null, \"random_mean\": null, \"grey_density1\": null, \"grey_density2\": null, "
            "\"grey_effective1\": null, \"grey_effective2\": null, \"grey_minimum\": null, \"grey_average\": "
            "null, \"grey_maximum\": null, \"note\": null, \"error\": \"'a\\\"b' is not a valid floating "
            "point value\"}\n]\n"));
    QCOMPARE(runBatch("", pointDecimal, cli::OutputFormat::Json).output, QStringLiteral("[]\n"));
}

void TestCli::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // mode, values and settings, or the error

    QTest::newRow("four values") << QStringList{"40", "10", "60", "10"} << "single 40|10|60|10 text";
    QTest::newRow("negative values are values")
        << QStringList{"-20", "10", "-.5", "10"} << "single -20|10|-.5|10 text";
    QTest::newRow("after --") << QStringList{"--format=csv", "--", "-x", "1", "2", "3"}
                              << "single -x|1|2|3 csv";
    QTest::newRow("batch defaults to CSV") << QStringList{"--batch", "rows.csv"} << "batch rows.csv csv";
    QTest::newRow("batch from standard input, JSON, locale")
        << QStringList{"--locale", "--batch=-", "--format", "json"} << "batch - json locale";
    QTest::newRow("registration")
        << QStringList{"--registration", "--ruling", "133", "--sigma=25", "1", "2", "3", "4"}
        << "single 1|2|3|4 text registration 133 25";
    QTest::newRow("help wins") << QStringList{"--bogus", "--help"} << "error: unknown option --bogus";
    QTest::newRow("help") << QStringList{"1", "--help"} << "help";
    QTest::newRow("version") << QStringList{"--version"} << "version";

    QTest::newRow("three values") << QStringList{
        "1", "2", "3"} << "error: expected four values (density 1, dot gain 1, density 2, dot gain 2), got 3";
    QTest::newRow("unknown format") << QStringList{"--format", "xml", "1", "2", "3", "4"}
                                    << "error: unknown format 'xml' (text, csv or json)";
    QTest::newRow("missing value") << QStringList{"1", "2", "3", "4", "--format"}
                                   << "error: option --format needs a value";
    QTest::newRow("batch with values") << QStringList{"--batch", "f", "1"}
                                       << "error: --batch reads its rows from the file; no values besides it";
    QTest::newRow("batch twice") << QStringList{"--batch", "f", "--batch", "g"}
                                 << "error: --batch is given twice";
    QTest::newRow("ruling without registration") << QStringList{"--ruling", "150", "1", "2", "3", "4"}
                                                 << "error: --ruling and --sigma belong to --registration";
    QTest::newRow("ruling not positive") << QStringList{"--registration", "--ruling", "0", "1", "2", "3", "4"}
                                         << "error: --ruling needs a positive number, not '0'";
    QTest::newRow("flag with a value")
        << QStringList{"--locale=yes", "1", "2", "3", "4"} << "error: option --locale takes no value";
}

void TestCli::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const cli::ParsedOptions parsed = cli::parseArguments(arguments, 150, 20);
    QString got;
    if (!parsed.options) {
        got = "error: " + parsed.error;
    } else {
        const cli::Options& o = *parsed.options;
        const char* formats[] = {"text", "csv", "json"};
        switch (o.mode) {
        case cli::Options::Mode::Help:
            got = "help";
            break;
        case cli::Options::Mode::Version:
            got = "version";
            break;
        case cli::Options::Mode::Single:
            got = "single " + o.values.join('|');
            break;
        case cli::Options::Mode::Batch:
            got = "batch " + o.batchPath;
            break;
        }
        if (o.mode == cli::Options::Mode::Single || o.mode == cli::Options::Mode::Batch) {
            got += QString(" ") + formats[int(o.format)];
            if (o.userLocale)
                got += " locale";
            if (o.registration)
                got += QStringLiteral(" registration %1 %2").arg(o.rulingLpi).arg(o.sigmaMicrometres);
        }
    }
    QCOMPARE(got, expected);
}

void TestCli::programExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");

    QTest::newRow("good pair") << QStringList{"40", "10", "60", "10"} << QByteArray() << 0 << "";
    QTest::newRow("bad pair") << QStringList{"40", "x", "60", "10"} << QByteArray() << 1 << "";
    QTest::newRow("good batch") << QStringList{"--batch", "-"} << QByteArray("40,10,60,10\n") << 0 << "";
    QTest::newRow("one bad row in a batch")
        << QStringList{"--batch", "-"} << QByteArray("40,10,60,10\n1,2\n") << 1 << "";
    QTest::newRow("bad option") << QStringList{"--bogus"} << QByteArray() << 2
                                << "tessellon-calc: unknown option --bogus (see --help)\n";
    QTest::newRow("missing file")
        << QStringList{"--batch", "/nonexistent/rows.csv"} << QByteArray() << 2
        << "tessellon-calc: cannot read /nonexistent/rows.csv: No such file or directory\n";
    QTest::newRow("directory") << QStringList{"--batch", "/"} << QByteArray() << 2
                               << "tessellon-calc: cannot read /: Is a directory\n";
}

void TestCli::programExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrText);
    const Process run = runCalc(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, stderrText);
    if (exitCode == 2)
        QVERIFY(run.out.isEmpty());
}

void TestCli::programVersionIsTheFileVersion()
{
    const Process run = runCalc({"--version"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("tessellon-calc 1.2.0.0\n"));
    QVERIFY(runCalc({"--help"}).out.contains("--batch FILE"));
}

void TestCli::programRowFromStandardInputAndFile()
{
    const QByteArray rows("40,10,60,10\n");
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(rows);
    file.close();
    const Process fromFile = runCalc({"--batch", file.fileName(), "--format", "csv"});
    const Process fromInput = runCalc({"--batch", "-"}, rows);
    QCOMPARE(fromFile.out,
             csvHeader + "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n");
    QCOMPARE(fromInput.out, fromFile.out);
    const Process single = runCalc({"--format", "csv", "40", "10", "60", "10"});
    QCOMPARE(single.out, fromFile.out);

    // The user's separators: a German locale reads and writes "," and moves CSV to ";".
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "de_DE.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(calcProgram, {"--locale", "--format", "csv", "40,5", "10", "60", "10"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).section('\n', 1, 1),
             QStringLiteral("40,5;10;60;10;50,5;70;70,00;83,74;97,49;85,15;152;102;126;76;76;41;6;;"));
}

// The analysis is the model's, for the row's effective coverages and the
// window's average, at the ruling and register error given.
void TestCli::programRegistrationIsTheModels()
{
    const Process run = runCalc(
        {"--registration", "--ruling=133", "--sigma", "25", "--format", "json", "40", "10", "60", "10"});
    QCOMPARE(run.exitCode, 0);
    const model::CoverageResult coverage = model::CalculateCoverage(40, 10, 60, 10);
    const model::RegistrationAnalysis analysis =
        model::analyseRegistration(coverage.effective1, coverage.effective2, coverage.average, 133, 25);
    auto figure = [&](const char* key, double value) {
        return QStringLiteral("\"%1\": \"%2\"").arg(key, platform::formatResult(value, pointDecimal));
    };
    for (const QString& expected :
         {figure("p5", analysis.p5), figure("median", analysis.median), figure("p95", analysis.p95),
          QStringLiteral("\"midpoint_rank\": %1").arg(analysis.midpointRank),
          figure("gaussian_mean", analysis.gaussianMean), figure("gaussian_p95", analysis.gaussianP95)})
        QVERIFY2(run.out.contains(expected), qPrintable(expected + " in " + run.out));
    QVERIFY(runCalc({"--registration", "40", "10", "60", "10"}).out.contains("20 um at 150 lpi"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
