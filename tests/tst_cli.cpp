/*
 * Tests tessellon-calc's command-line layer at two levels. In process it drives the CSV reader,
 * the input decoder, the argument parser, the row writers, the output sink, the row pipeline and
 * the progress display. End to end it runs the built program through QProcess or sh and checks its
 * output, standard error and exit status. The in-process runBatch joins the same pieces as the
 * program: a reading callback that hands out the input in pieces, cli::runBatch, a row writer, and
 * an OutputSink over a FullDiskStream that can fail after a chosen byte. Other tests compare the
 * program's figures with model::analyseRegistration or model::CalculateCoverage at
 * cli::CalcRegistrationGrid, or check that --help and the manual page list the same options,
 * shapes, ranges and output names.
 */
#include "cli/ArgumentText.h"
#include "cli/Batch.h"
#include "cli/BatchProgress.h"
#include "cli/CsvReader.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "cli/OutputSink.h"
#include "cli/RowCalculation.h"
#include "cli/RowColumns.h"
#include "cli/RowPipeline.h"
#include "cli/RowWriter.h"
#include "model/Coverage.h"
#include "model/FigureNames.h"
#include "model/PressUnits.h"
#include "model/Registration.h"
#include "numbers/NumberText.h"
#include "support/FullDiskStream.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <tuple>

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// TESSELLON_CALC_PATH is the built program's path, given at build time; every end-to-end test
// starts that file.
const QString calcProgram = QStringLiteral(TESSELLON_CALC_PATH);

// Not written as "\uFEFF" in a literal: Qt's decoders take it there for a
// byte-order mark and drop it.
const QString byteOrderMark(QChar(0xFEFF));

// Separators are {decimal, grouping}. pointDecimal reads "40.5", while commaDecimal reads "40,5"
// and, in runBatch, moves the CSV field separator to ';'.
const platform::Separators pointDecimal{QLatin1Char('.'), QLatin1Char(',')};
const platform::Separators commaDecimal{QLatin1Char(','), QLatin1Char('.')};

// A figure as the JSON number it is written as reads back: two decimals.
double printedNumber(double figure) { return platform::formatResult(figure, pointDecimal).toDouble(); }

// The records as "field|field|..." lines, a problem after " !".
QStringList records(const std::function<void(const cli::CsvRowHandler&)>& read)
{
    // Each row becomes "line:field|field". line is the line the row starts on, so after a quoted
    // line break the next row starts two lines later, as "3:next" in csvRecords shows.
    QStringList lines;
    read([&](const cli::CsvRow& row) {
        QStringList fields;
        for (const std::string& field : row.fields)
            fields << QString::fromStdString(field);
        QString line = QString::number(row.line) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        // A row gets at most one problem mark, and a row without a problem gets none.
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

// What one in-memory batch produced: the raw bytes and their UTF-8 text, the summary, whether the
// final flush failed, and how many input bytes were handed out, which shows where reading stopped.
struct BatchRun {
    QByteArray bytes;
    QString output;
    cli::BatchSummary summary;
    bool outputFailed = false;
    qsizetype inputRead = 0;
};

// Hands out `input` in pieces of at most `pieceSize` bytes, as a pipe would.
cli::InputRead readMemory(const QByteArray& input, qsizetype pieceSize)
{
    // The lambda keeps its read position in `at`, so each call goes on where the last one stopped.
    // It gives at most pieceSize bytes and never more than capacity: with pieceSize 1, one byte
    // per call. Once the input is used up it returns 0.
    return [input, pieceSize, at = qsizetype(0)](char* buffer, std::size_t capacity) mutable {
        const qsizetype count = qMin(qMin(pieceSize, qsizetype(capacity)), input.size() - at);
        std::memcpy(buffer, input.constData() + at, size_t(count));
        at += count;
        return std::ptrdiff_t(count);
    };
}

// Defaults: point decimal with comma grouping, CSV, 64 KiB pieces (all of a test's input in one
// read), no output failure, no registration analysis, plate rows, one worker per core.
struct BatchSetup {
    platform::Separators separators{QLatin1Char('.'), QLatin1Char(',')};
    cli::OutputFormat format = cli::OutputFormat::Csv;
    qsizetype pieceSize = 64 * 1024;
    qint64 failAfter = -1; // the byte at which the output fails; -1: it does not
    std::optional<model::AnalysisSettings> registration;
    cli::RowForm form = cli::RowForm::Plates;
    int workers = 0; // threads for registration rows; 0: one per core
};

// The batch as tessellon-calc runs it, into memory, each row flushed.
BatchRun runBatch(const QByteArray& input, const BatchSetup& setup)
{
    // FullDiskStream accepts failAfter bytes and then fails its writes; with -1 every write goes
    // through.
    FullDiskStream out(setup.failAfter);
    BatchRun run;
    {
        // The sink and the writer live inside this block, so they are gone before out.bytes() is
        // read below.
        cli::OutputSink sink(out.file(), cli::OutputSink::Flushing::EachRow);
        cli::RowSettings settings;
        settings.separators = setup.separators;
        // A comma decimal moves the field separator to ';' so that a number such as "40,5" stays
        // one field; the writer settings copy the same choice.
        settings.fieldSeparator = setup.separators.decimal == QLatin1Char(',') ? ';' : ',';
        settings.registration = setup.registration;
        settings.form = setup.form;
        settings.workers = setup.workers;
        cli::WriterSettings writerSettings;
        writerSettings.format = setup.format;
        // The writer adds the registration columns only when a registration analysis is set.
        writerSettings.registration = setup.registration.has_value();
        writerSettings.form = setup.form;
        writerSettings.fieldSeparator = QLatin1Char(settings.fieldSeparator);
        writerSettings.separators = settings.separators;
        writerSettings.batch = true;
        auto writer = cli::makeRowWriter(writerSettings, sink);
        writer->begin();
        const cli::InputRead pieces = readMemory(input, setup.pieceSize);
        // Wraps the reader to count the bytes actually handed to the batch;
        // batchStopsAtTheFailedWrite checks that count.
        const auto countingRead = [&](char* buffer, std::size_t capacity) {
            const std::ptrdiff_t count = pieces(buffer, capacity);
            run.inputRead += count;
            return count;
        };
        run.summary = cli::runBatch(countingRead, *writer, sink, settings);
        // end() finishes the output, such as JSON's closing bracket. It runs only when no row
        // write failed, so a failed run's bytes stop where the failure came.
        if (run.summary.writeError == 0)
            writer->end();
        // The final flush can still fail after every row was written, for example when only the
        // closing bracket no longer fits; outputFailed records that.
        run.outputFailed = !sink.flush();
    }
    run.bytes = QByteArray::fromStdString(out.bytes());
    run.output = QString::fromUtf8(run.bytes);
    return run;
}

// runBatch with only the separators and the format changed from the defaults.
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

// Writes the whole input and closes standard input, so a "--batch -" run reaches the end of its
// input. A run that does not end normally gives -1 in place of an exit code.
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

// The manual page's source; packaging may keep it as a template for the build.
QString manualPage()
{
    // Uses the .in template when it exists, else the page itself; a file that cannot be opened
    // gives an empty page, with no entries.
    const QString base = QStringLiteral(TESSELLON_PACKAGING_DIR "/tessellon-calc.1");
    QFile file(QFile::exists(base + ".in") ? base + ".in" : base);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The entries of one section of a manual page: for each ".TP", the words of
// its tag line (fonts and escapes removed, split at blanks and commas) and the
// text up to the next entry or paragraph.
struct ManualEntry {
    QStringList tags;
    QString text;
};

QList<ManualEntry> manualEntries(const QString& page, const QString& section)
{
    QList<ManualEntry> entries;
    const QStringList lines = page.split('\n');
    // Only lines after the exact ".SH SECTION" line are read, up to the next ".SH "; a missing
    // section gives no entries.
    qsizetype at = lines.indexOf(".SH " + section);
    if (at < 0)
        return entries;
    bool tagNext = false;
    bool inEntry = false;
    for (++at; at < lines.size() && !lines[at].startsWith(".SH "); ++at) {
        QString line = lines[at];
        // .TP starts an entry whose next line is its tag. .PP ends the current entry without
        // starting one, so text after the list is not added to the last entry.
        if (line == ".TP" || line == ".PP") {
            tagNext = line == ".TP";
            inEntry = false;
            continue;
        }
        // Font escapes are removed and the escaped hyphen and blank made plain, so that tags
        // compare with option names as the program spells them.
        line.remove(QRegularExpression(R"(\\f[BIRP])"));
        line.replace("\\-", "-");
        line.replace("\\ ", " ");
        if (tagNext) {
            // A leading font macro and the quotes are removed before the split, so a tag line such
            // as ".B \-\-help, \-h" gives the tags --help and -h.
            line.remove(QRegularExpression("^\\.[BIR]+ "));
            line.remove('"');
            entries.append({line.split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts), {}});
            tagNext = false;
            inEntry = true;
        } else if (inEntry) {
            line.remove(QRegularExpression("^\\.[BIR]+ "));
            // Text lines are joined with a blank, so a phrase broken over two source lines can
            // still be found with contains().
            entries.last().text += line.remove('"') + ' ';
        }
    }
    return entries;
}

// A tint row's CSV line as the model's analysis gives it.
QString modelTintLine(const QString& tint1, const QString& tint2, model::DotShape shape)
{
    // Builds the CSV line a tint row should give: the tints as typed, the shape's name, the
    // analysis figures formatted as the program formats results, and an empty error field after
    // the last comma.
    model::RegistrationRequest request;
    request.gridSize = cli::CalcRegistrationGrid; // the program's map, coarser than the window's
    request.shape = shape;
    request.tint1 = tint1.toDouble();
    request.tint2 = tint2.toDouble();
    const model::RegistrationAnalysis a = model::analyseRegistration(request);
    QStringList fields{tint1, tint2, model::dotShapeName(shape)};
    // The order must match the tint header written in batchTints: minimum, maximum, random_mean,
    // the five percentiles, then the three Gaussian figures.
    for (double figure : {a.mapMinimum, a.mapMaximum, a.exactMean, a.p5, a.p25, a.median, a.p75, a.p95,
                          a.gaussianMean, a.gaussianP5, a.gaussianP95})
        fields << platform::formatResult(figure, pointDecimal);
    return fields.join(',') + ",\n";
}

// %1 is the shape text as the row gave it; the message is quoted because it holds commas.
const QString unknownShape = QStringLiteral(
    "\"unknown dot shape '%1' (the shapes are simple-dot, round, ellipse, square, diamond and line)\"");

// The plate form's header without registration columns; tests that use ';' replace every comma in
// it.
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
    void inputTextIsUtf8_data();
    void inputTextIsUtf8();
    void batchRows_data();
    void batchRows();
    void batchWithCommaDecimalUsesSemicolons();
    void valuesBeyondTheWindow_data();
    void valuesBeyondTheWindow();
    void jsonBatch();
    void jsonNumbersHaveAPoint();
    void jsonNumbersAtTheEdges_data();
    void jsonNumbersAtTheEdges();
    void csvNumbersHoldingTheSeparator_data();
    void csvNumbersHoldingTheSeparator();
    void batchTints_data();
    void batchTints();
    void batchShapeColumn_data();
    void batchShapeColumn();
    void arguments_data();
    void arguments();
    void optionTableIsWhatHelpAndManualList();
    void figureNamesAreDistinct();
    void outputNamesAreInTheManual();
    void programExitStatus_data();
    void programExitStatus();
    void programVersionIsTheFileVersion();
    void programRowFromStandardInputAndFile();
    void programRegistrationIsTheModels();
    void statedExtremesHoldThePercentiles_data();
    void statedExtremesHoldThePercentiles();
    void programShapesAreTheModels_data();
    void programShapesAreTheModels();
    void helpAndManualNameEveryShape();
    void helpAndManualStateTheRanges();
    void programOutputThatCannotBeWrittenExitsWith2();

    void batchFirstRowAndMarks_data();
    void batchFirstRowAndMarks();
    void batchStopsAtTheFailedWrite_data();
    void batchStopsAtTheFailedWrite();
    void parallelRowsKeepTheirOrder_data();
    void parallelRowsKeepTheirOrder();
    void pipelineHandsAWorkersExceptionToTheReader();
    void sinkWritesWholeRowsOnly();
    void outputFlushingFollowsTheStream();
    void textOutputKeepsEachLineOneLine();
    void argumentBytes_data();
    void argumentBytes();
    void batchProgress();
    void programStopsWhenItsOutputFails_data();
    void programStopsWhenItsOutputFails();
    void programAnswersEachRowAsItArrives_data();
    void programAnswersEachRowAsItArrives();
    void programOutputIsTheSameIntoAPipeAndAFile_data();
    void programOutputIsTheSameIntoAPipeAndAFile();
    void programUnderAMemoryLimit_data();
    void programUnderAMemoryLimit();
    void programIntoAClosedPipe_data();
    void programIntoAClosedPipe();
    void programFileNamesAsTheSystemGivesThem_data();
    void programFileNamesAsTheSystemGivesThem();
    void programShowsProgressOnATerminal_data();
    void programShowsProgressOnATerminal();
    void programFirstRowAndMarks_data();
    void programFirstRowAndMarks();
};

void TestCli::csvRecords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain rows") << QByteArray("a,b\nc,d\n") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("no final line break") << QByteArray("a,b\nc,d") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\n") << QStringList{"1:a", "2:b", "3:c"};
    // At this level an empty line is a record with one empty field ("2:"); the batch skips such
    // lines later (see batchRows).
    QTest::newRow("empty fields and lines") << QByteArray(",\n\n,,x\n") << QStringList{"1:|", "2:", "3:||x"};
    QTest::newRow("quoted separator, quote, line break")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\nnext\n")
        << QStringList{"1:a,b|say \"hi\"|two\nlines", "3:next"};
    QTest::newRow("quoted CR LF kept") << QByteArray("\"x\r\ny\"\n") << QStringList{"1:x\r\ny"};
    QTest::newRow("empty quoted field") << QByteArray("\"\",a\n") << QStringList{"1:|a"};
    // Text after a closing quote is kept and joined to the field, and the row is marked.
    QTest::newRow("text after closing quote")
        << QByteArray("\"a\"b,c\n") << QStringList{"1:ab|c !after-quote"};
    // A quote inside an unquoted field is an ordinary character and gets no mark.
    QTest::newRow("quote inside unquoted field") << QByteArray("a\"b\n") << QStringList{"1:a\"b"};
    // An unterminated quote takes the rest of the input, line break included, into its field.
    QTest::newRow("unterminated quote") << QByteArray("a,\"bc\nd") << QStringList{"1:a|bc\nd !unterminated"};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
    // The reader passes bytes through unchanged, NUL and invalid UTF-8 included; the U+FFFD comes
    // from records() decoding the field as UTF-8.
    QTest::newRow("bytes passed through")
        << QByteArray("\xC3\xA9,\x00,\xFF\n", 7)
        << QStringList{QString::fromUtf8("1:\xC3\xA9|") + QChar(0) + "|\uFFFD"};
}

void TestCli::csvRecords()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    const QStringList got = records([&](const cli::CsvRowHandler& onRow) {
        // readCsv takes the whole buffer at once, with ',' as the field separator.
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow);
    });
    QCOMPARE(got, expected);
}

// The reader keeps its state between pieces: a quote, a "\r\n" or a field
// split across two reads must give the same records.
void TestCli::csvRecordsDoNotDependOnHowTheInputIsCut()
{
    // Holds a doubled quote, a quoted CR LF, an empty line, text after a closing quote and a last
    // record with no final line break; with pieces of 1 to 4 bytes each of these falls across a
    // piece boundary somewhere.
    const QByteArray input("d1,g1\r\n\"4\"\"0\",\"1\r\n0\"\r\n\r\n,\"x\"y\rlast");
    const QStringList whole = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow);
    });
    // Five records: the header, the quoted pair over two lines, the empty line, the marked row and
    // "last".
    QCOMPARE(whole.size(), 5);
    for (int pieceSize = 1; pieceSize <= 4; ++pieceSize) {
        const QStringList pieces = records([&](const cli::CsvRowHandler& onRow) {
            cli::CsvRowReader reader(',');
            // feed keeps partial fields and the quote state between calls; finish delivers the
            // last record, which no line break ended.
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
    // The middle record is 100 commas, over the limit of 50 bytes. It is reported once as too
    // long, with no fields, and the records around it keep their line numbers.
    const QByteArray input = "1,2\n" + QByteArray(100, ',') + "\n3,4\n";
    const QStringList got = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(input.constData(), size_t(input.size())), ',', onRow, 50);
    });
    QCOMPARE(got, QStringList({"1:1|2", "2: !too-long", "3:3|4"}));

    // A quoted "\r\n" is two bytes of the record, the "\n" included.
    QByteArray quoted = "\"";
    // 20 pairs of CR LF are 40 bytes, over the limit of 30; counting each pair as one line break
    // would give 20 and let the record through.
    for (int i = 0; i < 20; ++i)
        quoted += "\r\n";
    quoted += "\"\n";
    const QStringList lineBreaks = records([&](const cli::CsvRowHandler& onRow) {
        cli::readCsv(std::string_view(quoted.constData(), size_t(quoted.size())), ',', onRow, 30);
    });
    QCOMPARE(lineBreaks, QStringList({"1: !too-long"}));
}

// The input's encoding, from its byte-order mark, however the input is cut.
void TestCli::inputTextIsUtf8_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("text"); // UTF-8

    // Without a mark the bytes pass as they are.
    QTest::newRow("no mark") << QByteArray("40,10\n") << QByteArray("40,10\n");
    // The mark's three bytes at the very start are dropped.
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                      "40\n")
                                        << QByteArray("40\n");
    // The same bytes after the first byte are kept as text.
    QTest::newRow("UTF-8 mark later is text") << QByteArray("4\xEF\xBB\xBF"
                                                            "0")
                                              << QByteArray("4\xEF\xBB\xBF"
                                                            "0");
    // Part of a mark followed by other bytes is not a mark: every byte passes unchanged.
    QTest::newRow("the start of a mark, then text") << QByteArray("\xEF\xBB"
                                                                  "40")
                                                    << QByteArray("\xEF\xBB"
                                                                  "40");
    // A lone byte that could begin a mark, followed by the end of input, is passed through as it
    // is.
    QTest::newRow("the start of a mark, then the end") << QByteArray("\xFE") << QByteArray("\xFE");
    // A UTF-16 mark alone decodes to nothing.
    QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE") << QByteArray();
    // After a UTF-16 mark, each two-byte unit is converted to UTF-8 in the mark's byte order.
    QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFE"
                                                        "4\0"
                                                        "0\0"
                                                        ",\0"
                                                        "\xE9\0"
                                                        "\n\0",
                                                        12)
                                          << QByteArray("40,\xC3\xA9\n");
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF"
                                                     "\0"
                                                     "4"
                                                     "\x20\xAC"
                                                     "\0\n",
                                                     8)
                                       << QByteArray("4\xE2\x82\xAC\n");
    // A surrogate pair becomes one four-byte UTF-8 sequence.
    QTest::newRow("UTF-16 surrogate pair") << QByteArray("\xFF\xFE"
                                                         "\x35\xD8\x00\xDC",
                                                         6)
                                           << QByteArray("\xF0\x9D\x90\x80");
    // A lone high surrogate before "4", a lone low surrogate and a high one at the very end each
    // become U+FFFD's three UTF-8 bytes.
    QTest::newRow("UTF-16 unpaired surrogates") << QByteArray("\xFF\xFE"
                                                              "\x35\xD8"
                                                              "4\0"
                                                              "\x00\xDC"
                                                              "\x35\xD8",
                                                              10)
                                                << QByteArray("\xEF\xBF\xBD"
                                                              "4"
                                                              "\xEF\xBF\xBD"
                                                              "\xEF\xBF\xBD");
    // An odd byte left over at the end also becomes U+FFFD.
    QTest::newRow("UTF-16 odd last byte") << QByteArray("\xFF\xFE"
                                                        "4\0"
                                                        "0",
                                                        5)
                                          << QByteArray("4\xEF\xBF\xBD");
    // A NUL unit stays a NUL byte and does not end the text.
    QTest::newRow("UTF-16 NUL stays a character") << QByteArray("\xFF\xFE"
                                                                "\0\0",
                                                                4)
                                                  << QByteArray("\0", 1);
}

void TestCli::inputTextIsUtf8()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, text);
    // Every piece size from 1 to the input's length, at least 1 so that empty inputs run once;
    // each size uses a fresh decoder, which must keep a mark or a unit cut between two pieces.
    for (qsizetype pieceSize = 1; pieceSize <= qMax<qsizetype>(1, input.size()); ++pieceSize) {
        cli::InputText decoder;
        QByteArray out;
        const cli::InputText::Out collect = [&](std::string_view piece) {
            out.append(piece.data(), qsizetype(piece.size()));
        };
        for (qsizetype at = 0; at < input.size(); at += pieceSize)
            decoder.feed(std::string_view(input.constData() + at, size_t(qMin(pieceSize, input.size() - at))),
                         collect);
        // finish deals with what the last piece left pending, such as an odd last byte.
        decoder.finish(collect);
        QCOMPARE(out, text);
    }
}

void TestCli::batchRows_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected"); // the output after its header
    QTest::addColumn<int>("failedRows");

    // A first row of names is a header and is not echoed. The fields are the four inputs, the
    // effective coverages (40 + 10 = 50, 60 + 10 = 70), minimum, average, maximum, random mean,
    // seven grey levels, note and error. The random mean is 1 − (1 − 0.5)(1 − 0.7) = 0.85, so
    // 85.00.
    QTest::newRow("defaults, with a header row")
        << QByteArray("density1,dotgain1,density2,dotgain2\n40,10,60,10\n")
        << "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n"
        << 0;
    // Grey levels are 255 × (1 − value / 100) rounded half to even. Here 255 × 0.9 = 229.5 gives
    // 230; in the row above, 255 × 0.3 = 76.5 gives 76 and 255 × 0.5 = 127.5 gives 128. The random
    // mean is 1 − 0.9 × 0.9 = 0.19.
    QTest::newRow("no overlap, grey ties to even")
        << QByteArray("10,0,10,0\n")
        << "10,0,10,0,10,10,10.00,15.00,20.00,19.00,230,230,230,230,230,217,204,,\n"
        << 0;
    // With extended intermediates the minimum is 10.124999999999998.
    QTest::newRow("extended precision at a printing boundary")
        << QByteArray("10,0.125,10,0\n")
        << "10,0.125,10,0,10.125,10,10.12,15.13,20.13,19.11,230,230,229,230,229,216,204,,\n"
        << 0;
    // Density 0 with dot gain 10 covers nothing: its effective coverage is 0, not 10, and its grey
    // is 255.
    QTest::newRow("plate without dots")
        << QByteArray("0,10,60,10\n") << "0,10,60,10,0,70,70.00,70.00,70.00,70.00,255,102,255,76,76,76,76,,\n"
        << 0;
    // Quotes are removed from the echo, while " 0 " is echoed with its blanks and still read as a
    // number; CR LF ends the row.
    QTest::newRow("quoted fields, CR LF, blanks") << QByteArray("\"50\", 0 ,50,\"0\"\r\n")
                                                  << "50, 0 ,50,0,50,50,50.00,70.47,90.95,75.00,128,128,128,"
                                                     "128,128,75,23,,\n"
                                                  << 0;
    // Empty lines make no output rows.
    QTest::newRow("empty lines are not rows")
        << QByteArray("\n40,10,60,10\n\n")
        << "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n"
        << 0;

    // A failed row echoes its inputs, leaves every figure empty, puts its message in the error
    // column and counts in failedRows; the rows on either side are still computed.
    QTest::newRow("not a number, the rows around it still computed")
        << QByteArray("50,0,50,0\n40,abc,60,10\n0,0,0,0\n")
        << "50,0,50,0,50,50,50.00,70.47,90.95,75.00,128,128,128,128,128,75,23,,\n"
           "40,abc,60,10,,,,,,,,,,,,,,,dotgain1 'abc': not a valid floating point value\n"
           "0,0,0,0,0,0,0.00,0.00,0.00,0.00,255,255,255,255,255,255,255,,\n"
        << 1;
    // "a,b,c,d" is a header. Of the two bad dot gains, dot gain 1's "x" is reported.
    QTest::newRow("the window's order: dot gain 1 first")
        << QByteArray("a,b,c,d\n1,x,2,y\n")
        << "1,x,2,y,,,,,,,,,,,,,,,dotgain1 'x': not a valid floating point value\n"
        << 1;
    // Both dot gains are read before either density, so dot gain 2's "y" is reported before
    // density 1's "x".
    QTest::newRow("the window's order: dot gain 2 before density 1")
        << QByteArray("x,1,2,y\n") << "x,1,2,y,,,,,,,,,,,,,,,dotgain2 'y': not a valid floating point value\n"
        << 1;
    // Neither an empty text nor a text with a leading tab is a number.
    QTest::newRow("empty and untrimmed texts")
        << QByteArray("40,,60,10\n40,10,60,\t10\n")
        << "40,,60,10,,,,,,,,,,,,,,,dotgain1 '': not a valid floating point value\n"
           "40,10,60,\t10,,,,,,,,,,,,,,,dotgain2 '\t10': not a valid floating point value\n"
        << 2;
    // Plate 1's coverage overflows before density 2 is read.
    QTest::newRow("overflow before a later conversion error")
        << QByteArray("-1E308,-1E308,abc,10\n")
        << "-1E308,-1E308,abc,10,,,,,,,,,,,,,,,\"density1 '-1E308', dotgain1 '-1E308': floating point "
           "overflow\"\n"
        << 1;
    // Beyond the double range the reading is an overflow; compare 1E5000 below, which is not a
    // number at all.
    QTest::newRow("dot gain beyond the double range")
        << QByteArray("40,-1E400,60,10\n")
        << "40,-1E400,60,10,,,,,,,,,,,,,,,dotgain1 '-1E400': floating point overflow\n"
        << 1;
    QTest::newRow("density beyond the double range, named with its text")
        << QByteArray("1e999,10,60,10\n")
        << "1e999,10,60,10,,,,,,,,,,,,,,,density1 '1e999': floating point overflow\n"
        << 1;
    // Compare 1e999 above: past the extended range the text is refused as a number, not reported
    // as an overflow.
    QTest::newRow("beyond the extended range is not a number")
        << QByteArray("1E5000,0,60,10\n")
        << "1E5000,0,60,10,,,,,,,,,,,,,,,density1 '1E5000': not a valid floating point value\n"
        << 1;
    // The window's level of 1E300 is beyond any integer: an error there, held
    // at 0 here.
    QTest::newRow("a grey level beyond the integer range is clamped")
        << QByteArray("1E300,0,60,10\n")
        << "1E300,0,60,10,78.5,70,78.50,89.25,99.99,93.55,0,102,55,76,55,27,0,window cuts density 1 to 78.5; "
           "grey of density 1 clamped to 0 (1E300 is outside what the window accepts),\n"
        << 0;

    // Any count of fields other than 4 is an error. The echo keeps four input columns: the short
    // row gets an empty fourth, the long row loses its "5", and the message is quoted because it
    // holds commas.
    QTest::newRow("short and long rows")
        << QByteArray("1,2,3\n1,2,3,4,5\n")
        << "1,2,3,,,,,,,,,,,,,,,,\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 3\"\n"
           "1,2,3,4,,,,,,,,,,,,,,,\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 5\"\n"
        << 2;
    // The unterminated field, line break included, is echoed quoted.
    QTest::newRow("unterminated quote")
        << QByteArray("40,10,60,\"10\n")
        << "40,10,60,\"10\n\",,,,,,,,,,,,,,,a quoted field is not closed before the end of the input\n"
        << 1;

    // Each effective coverage ends at 78.5: density 1 is cut to 68.5 (68.5 + 10), dot gain 2 to 35
    // and density 2 to 43.5 (43.5 + 35). Grey density 1 is still from the typed 90: 255 × 0.1 =
    // 25.5, giving 26.
    QTest::newRow("cut by the window's checks, computed as given")
        << QByteArray("90,10,60,40\n")
        << "90,10,60,40,78.5,78.5,78.50,89.25,100.00,95.38,26,102,55,55,55,27,0,window cuts density 1 to "
           "68.5; "
           "window cuts dot gain 2 to 35; window cuts density 2 to 43.5,\n"
        << 0;
    // The limits exactly, 43.5 + 35 = 78.5 and 68.5 + 10 = 78.5, so there is no note.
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
    // −20 + 10 gives an effective coverage of −10. The row is still computed with plate 1 covering
    // nothing, the notes say so, and the grey levels outside 0..255 are clamped and named.
    QTest::newRow("failed radius is a note")
        << QByteArray("-20,10,60,10\n")
        << "-20,10,60,10,-10,70,70.00,70.00,70.00,70.00,255,102,255,76,76,76,76,window does not take the "
           "negative density 1; plate 1 counts as covering nothing; grey of density 1 clamped to 255 (-20 is "
           "outside what the window accepts); grey of effective coverage 1 clamped to 255 (-10 is outside "
           "what the window accepts),\n"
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
    // readMemory never reports a failure, so readError must stay 0.
    QCOMPARE(run.summary.readError, 0);
}

void TestCli::batchWithCommaDecimalUsesSemicolons()
{
    // With commaDecimal the fields are separated by ';', so "40,5" is 40.5 and "40.5" is not a
    // number. The first row of letters is a header, and the random mean is 1 − 0.495 × 0.3 =
    // 0.8515.
    const BatchRun run =
        runBatch("d1;g1;d2;g2\n40,5;10;60;10\n40.5;10;60;10\n", commaDecimal, cli::OutputFormat::Csv);
    // The expected header is csvHeader with every ',' turned into ';'.
    QString header = csvHeader;
    header.replace(QLatin1Char(','), QLatin1Char(';'));
    QCOMPARE(run.output,
             header
                 + "40,5;10;60;10;50,5;70;70,00;83,74;97,49;85,15;152;102;126;76;76;41;6;;\n"
                   "40.5;10;60;10;;;;;;;;;;;;;;;density1 '40.5': not a valid floating point value\n");
    QCOMPARE(run.summary.failedRows, 1);
}

void TestCli::valuesBeyondTheWindow_data()
{
    QTest::addColumn<QStringList>("inputs"); // density 1, dot gain 1, density 2, dot gain 2
    QTest::addColumn<QList<int>>("grey");    // the seven swatches in the window's order
    QTest::addColumn<QString>("note");

    // %1 names the value, %2 is the level used, %3 is the text as typed.
    const QString beyond = QStringLiteral("grey of %1 clamped to %2 (%3 is outside what the window accepts)");
    // The window would wrap these levels to 8 bits: 268 to 12, -128 to 128,
    // -2549745 to 15.
    QTest::newRow("negative density, no dot gain")
        << QStringList{"-5", "0", "10", "0"} << QList<int>{255, 230, 255, 230, 230, 230, 230}
        << QStringList{"window does not take the negative density 1", "plate 1 counts as covering nothing",
                       beyond.arg("density 1").arg(255).arg("-5"),
                       beyond.arg("effective coverage 1").arg(255).arg("-5")}
               .join("; ");
    // Density 150 is cut to 78.5 for the coverage figures, but its grey level 255 × (1 − 1.5) =
    // −127.5 is clamped to 0.
    QTest::newRow("density 150")
        << QStringList{"150", "0", "10", "0"} << QList<int>{0, 230, 55, 230, 55, 42, 29}
        << QStringList{"window cuts density 1 to 78.5", beyond.arg("density 1").arg(0).arg("150")}.join("; ");
    QTest::newRow("density 1000000")
        << QStringList{"10", "0", "1000000", "0"} << QList<int>{230, 0, 230, 55, 55, 42, 29}
        << QStringList{"window cuts density 2 to 78.5", beyond.arg("density 2").arg(0).arg("1000000")}.join(
               "; ");
    // Where the window's level still lies in 0..255 nothing is clamped.
    QTest::newRow("density 100.19, level -0.48 rounds to 0")
        << QStringList{"100.19", "0", "10", "0"} << QList<int>{0, 230, 55, 230, 55, 42, 29}
        << QStringLiteral("window cuts density 1 to 78.5");
    QTest::newRow("density 100.2, level -0.51 is clamped")
        << QStringList{"100.2", "0", "10", "0"} << QList<int>{0, 230, 55, 230, 55, 42, 29}
        << QStringList{"window cuts density 1 to 78.5", beyond.arg("density 1").arg(0).arg("100.2")}.join(
               "; ");
    QTest::newRow("density -0.19, level 255.48 rounds to 255")
        << QStringList{"-0.19", "10", "10", "0"} << QList<int>{255, 230, 230, 230, 230, 217, 204}
        << QStringLiteral("window does not take the negative density 1");
    // The notes come in this order: the negative values, one combined line for both plates, the
    // density clamps, then the effective-coverage clamps.
    QTest::newRow("both plates cover nothing")
        << QStringList{"-1", "0", "-2", "0"} << QList<int>{255, 255, 255, 255, 255, 255, 255}
        << QStringList{"window does not take the negative density 1",
                       "window does not take the negative density 2",
                       "plates 1 and 2 count as covering nothing",
                       beyond.arg("density 1").arg(255).arg("-1"),
                       beyond.arg("density 2").arg(255).arg("-2"),
                       beyond.arg("effective coverage 1").arg(255).arg("-1"),
                       beyond.arg("effective coverage 2").arg(255).arg("-2")}
               .join("; ");
    // The window's check raises the density limit to 83.5, and the coverage
    // stays capped at 78.5.
    QTest::newRow("negative dot gain")
        << QStringList{"40", "-5", "60", "10"} << QList<int>{153, 102, 166, 76, 76, 45, 13}
        << QStringLiteral("window does not take the negative dot gain 1");
}

void TestCli::valuesBeyondTheWindow()
{
    QFETCH(QStringList, inputs);
    QFETCH(QList<int>, grey);
    QFETCH(QString, note);

    // calculateRow without a registration analysis, with the platform's point separators.
    const cli::RowOutcome outcome =
        cli::calculateRow(inputs[0], inputs[1], inputs[2], inputs[3], platform::PointSeparators);
    QCOMPARE(outcome.error, QString());
    QList<int> levels;
    // The seven levels in the window's swatch order; -1 would show a level the row lacks.
    for (const model::Figure figure :
         {model::Figure::GreyDensity1, model::Figure::GreyDensity2, model::Figure::GreyEffective1,
          model::Figure::GreyEffective2, model::Figure::GreyMinimum, model::Figure::GreyAverage,
          model::Figure::GreyMaximum})
        levels << int(outcome.figures.number(figure).value_or(-1));
    QCOMPARE(levels, grey);
    QCOMPARE(outcome.note, note);
}

void TestCli::jsonBatch()
{
    // The second row's density reads as a"b once CSV unquoting is done, and JSON must escape that
    // quote.
    const BatchRun run = runBatch("40,10,60,10\n\"a\"\"b\",1,1,1\n", pointDecimal, cli::OutputFormat::Json);
    // One object per row on its own line, "line" first, inputs as strings, figures as bare
    // numbers, and null for figures the row lacks, such as those of a failed row.
    QCOMPARE(
        run.output,
        QStringLiteral(
            "[\n{\"line\": 1, \"density1\": \"40\", \"dotgain1\": \"10\", \"density2\": \"60\", "
            "\"dotgain2\": "
            "\"10\", \"effective1\": 50, \"effective2\": 70, \"minimum\": 70.00, \"average\": "
            "83.71, \"maximum\": 97.43, \"random_mean\": 85.00, \"grey_density1\": 153, "
            "\"grey_density2\": 102, \"grey_effective1\": 128, \"grey_effective2\": 76, \"grey_minimum\": "
            "76, "
            "\"grey_average\": 42, \"grey_maximum\": 7, \"note\": null, \"error\": null},\n"
            "{\"line\": 2, \"density1\": \"a\\\"b\", \"dotgain1\": \"1\", \"density2\": \"1\", \"dotgain2\": "
            "\"1\", \"effective1\": null, \"effective2\": null, \"minimum\": null, \"average\": null, "
            "\"maximum\": null, \"random_mean\": null, \"grey_density1\": null, \"grey_density2\": null, "
            "\"grey_effective1\": null, \"grey_effective2\": null, \"grey_minimum\": null, \"grey_average\": "
            "null, \"grey_maximum\": null, \"note\": null, \"error\": \"density1 'a\\\"b': not a valid "
            "floating point value\"}\n]\n"));
    // An empty batch is still a valid, empty array.
    QCOMPARE(runBatch("", pointDecimal, cli::OutputFormat::Json).output, QStringLiteral("[]\n"));
}

// Whatever the locale's separators, JSON figures are numbers with a point and
// no grouping, in their figure's form; what was typed stays as typed.
void TestCli::jsonNumbersHaveAPoint()
{
    BatchSetup setup;
    setup.separators = commaDecimal;
    setup.format = cli::OutputFormat::Json;
    setup.registration = cli::calcSettings();
    // A 32-cell map keeps the analysis quick; these checks are on the form of the numbers, not
    // their values.
    setup.registration->gridSize = 32;
    const BatchRun run = runBatch("40,5;10;60;10\n", setup);
    // The typed "40,5" stays a string as typed, while effective1 comes out as 50.5 with a point;
    // each figure keeps its own decimals, such as minimum 70.00 and effective2 70.
    for (const char* expected :
         {"\"density1\": \"40,5\"", "\"effective1\": 50.5, \"effective2\": 70, \"minimum\": 70.00, ",
          "\"grey_minimum\": 76, ", "\"shape\": \"simple-dot\", "})
        QVERIFY2(run.output.contains(QLatin1String(expected)), expected);
    // The output must also parse as JSON.
    const QJsonObject row = QJsonDocument::fromJson(run.bytes).array().at(0).toObject();
    QVERIFY(!row.isEmpty());
    // Inputs and the shape are strings, note and error may be null, and every other column must be
    // a JSON number.
    for (const QLatin1String key : cli::columnNames(true)) {
        const QJsonValue value = row.value(key);
        if (key.startsWith(QLatin1String("density")) || key.startsWith(QLatin1String("dotgain"))
            || key == QLatin1String("shape"))
            QVERIFY2(value.isString(), key.data());
        else if (key != QLatin1String("note") && key != QLatin1String("error"))
            QVERIFY2(value.isDouble(), key.data());
    }
    // midpoint_rank must be a whole number.
    QCOMPARE(row.value("midpoint_rank").toDouble(), std::floor(row.value("midpoint_rank").toDouble()));
}

// One row as a writer writes it, without its header.
QByteArray writtenRow(const cli::WriterSettings& settings, const cli::OutputRow& row)
{
    // open_memstream collects the stdio writes in memory; the buffer is copied after fclose and
    // then freed.
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        // No begin() is called, so only the row is written, with no header or opening bracket.
        cli::OutputSink sink(out);
        cli::makeRowWriter(settings, sink)->write(row);
        sink.flush();
    }
    std::fclose(out);
    const QByteArray written(buffer, qsizetype(size));
    std::free(buffer);
    return written;
}

void TestCli::jsonNumbersAtTheEdges_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("written");
    // The figure is passed as an int, so the QTest column needs no meta-type declaration.
    const auto f = [](model::Figure figure) { return int(figure); };
    // The test writes with comma-decimal separators, yet JSON numbers get neither grouping nor a
    // comma.
    QTest::newRow("no grouping") << f(model::Figure::Minimum) << 1234.5 << "1234.50";
    QTest::newRow("a result from 1E18 in the general form") << f(model::Figure::Maximum) << 1e18 << "1E18";
    QTest::newRow("tiny, general form") << f(model::Figure::Effective1) << 1e-7 << "1E-7";
    // Negative zero is written as 0, never -0.
    QTest::newRow("negative zero") << f(model::Figure::Effective2) << -0.0 << "0";
    // NaN and infinities have no JSON form and become null.
    QTest::newRow("not a number") << f(model::Figure::Average) << std::nan("") << "null";
    QTest::newRow("infinite") << f(model::Figure::GreyMinimum) << -HUGE_VAL << "null";
    // 15 digits of the largest double would round past it: no reader takes that.
    QTest::newRow("largest double") << f(model::Figure::Effective1) << std::numeric_limits<double>::max()
                                    << "1.7976931348623157e+308";
}

// Whatever a figure holds, its JSON is a number a reader takes, or null.
void TestCli::jsonNumbersAtTheEdges()
{
    QFETCH(int, figure);
    QFETCH(double, number);
    QFETCH(QString, written);
    cli::WriterSettings settings;
    settings.format = cli::OutputFormat::Json;
    settings.separators = commaDecimal;
    cli::OutputRow row;
    row.outcome.figures.add(model::Figure(figure), number);
    const QByteArray json = writtenRow(settings, row);
    const QString key = QString::fromLatin1(model::figureName(model::Figure(figure)).key);
    // Each figure tested here is followed by later keys, so its written value ends with a comma.
    QVERIFY2(json.contains(QStringLiteral("\"%1\": %2,").arg(key, written).toUtf8()), json.constData());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Only finite values are read back: the text must parse to the same double, which for the
    // largest double takes 17 significant digits.
    if (std::isfinite(number))
        QCOMPARE(object.value(key).toDouble(), written.toDouble());
}

void TestCli::csvNumbersHoldingTheSeparator_data()
{
    QTest::addColumn<platform::Separators>("separators");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QByteArray>("written"); // the minimum's field
    // A grouped figure contains the field separator, so it is quoted.
    QTest::newRow("grouped, quoted") << pointDecimal << 1234.5 << QByteArray("\"1,234.50\"");
    QTest::newRow("negative, grouped, quoted")
        << pointDecimal << -1234567.0 << QByteArray("\"-1,234,567.00\"");
    // 999.994 rounds to 999.99, which needs neither grouping nor quotes.
    QTest::newRow("below a thousand") << pointDecimal << 999.994 << QByteArray("999.99");
    // With ';' between fields, neither the grouping dot nor the decimal comma needs quotes.
    QTest::newRow("comma decimal, ';' between fields") << commaDecimal << 1234.5 << QByteArray("1.234,50");
}

// A figure is one field whatever its separators.
void TestCli::csvNumbersHoldingTheSeparator()
{
    QFETCH(platform::Separators, separators);
    QFETCH(double, minimum);
    QFETCH(QByteArray, written);
    cli::WriterSettings settings;
    settings.format = cli::OutputFormat::Csv;
    settings.separators = separators;
    settings.fieldSeparator = separators.decimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    cli::OutputRow row;
    row.inputs = QStringList{"1", "2", "3", "4"};
    row.outcome.figures.add(model::Figure::Minimum, minimum);
    // Expected: the four inputs, the two empty effective coverages, then the minimum's field, all
    // joined by the chosen separator.
    const char separator = char(settings.fieldSeparator.unicode());
    const QByteArray expected = QByteArray("1,2,3,4,,,").replace(',', separator) + written;
    QVERIFY2(writtenRow(settings, row).startsWith(expected), writtenRow(settings, row).constData());
}

// Rows of two tints: each computed row is the model's analysis of the tints
// as read, with the row's shape or the batch's; the rest are row errors.  An
// expected line "=T1,T2,SHAPE" stands for the model's line of those tints.
void TestCli::batchTints_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("failedRows");

    // After the row's three input columns: the eleven empty figures, then the error.
    const QString empty(12, ',');
    // %1 is the number of fields found.
    const QString expected2 = QStringLiteral("\"expected 2 or 3 fields (tint1,tint2[,shape]), found %1\"");
    // The batch's shape is Square (set in batchTints), so the row without a shape field is
    // analysed as a square.
    QTest::newRow("header, the batch's shape, the row's shape")
        << QByteArray("tint1,tint2,shape\n30,40\n85,40,round\n")
        << QStringList{"=30,40,square", "=85,40,round"} << 0;
    QTest::newRow("an empty shape field is the batch's shape")
        << QByteArray("50,50,\n") << QStringList{"=50,50,square"} << 0;
    QTest::newRow("the whole range, every shape")
        << QByteArray("0,100,simple-dot\n100,100,round\n78.5,90,ellipse\n0,0,diamond\n42.5,57.5,line\n")
        << QStringList{"=0,100,simple-dot", "=100,100,round", "=78.5,90,ellipse", "=0,0,diamond",
                       "=42.5,57.5,line"}
        << 0;
    // −0 is within 0..100 and echoed as typed; 100.01 and −0.5 are refused.
    QTest::newRow("tints outside 0..100")
        << QByteArray("100.01,40\n40,-0.5\n-0,40\n")
        << QStringList{empty + "tint1 '100.01': not a number from 0 to 100",
                       empty + "tint2 '-0.5': not a number from 0 to 100", "=-0,40,square"}
        << 2;
    QTest::newRow("not a number, beyond the range")
        << QByteArray("x,40\n40,1E5000\n")
        << QStringList{empty + "tint1 'x': not a valid floating point value",
                       empty + "tint2 '1E5000': not a valid floating point value"}
        << 2;
    // Names in any case, blanks around them ignored (and a blank field is
    // the batch's shape); the output names the shape as --shape does.
    QTest::newRow("names in any case, with blanks")
        << QByteArray("40,50,Round\n40,50, round\n50,50, Square \n50,50,  \n")
        << QStringList{"=40,50,round", "=40,50,round", "=50,50,square", "=50,50,square"} << 0;
    // The message echoes an unknown name as given, case and blanks included.
    QTest::newRow("unknown shapes") << QByteArray("40,50,Round-square\n40,50,simple dot\n40,x,oval\n")
                                    << QStringList{empty + unknownShape.arg("Round-square"),
                                                   empty + unknownShape.arg("simple dot"),
                                                   empty + unknownShape.arg("oval")}
                                    << 3;
    // One field and four fields are both refused, and the message gives the count found.
    QTest::newRow("too few and too many fields")
        << QByteArray("40\n40,50,round,1\n")
        << QStringList{empty + expected2.arg(1), empty + expected2.arg(4)} << 2;
}

void TestCli::batchTints()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QFETCH(int, failedRows);

    BatchSetup setup;
    setup.registration = cli::calcSettings();
    // A batch shape other than the default, so the rows that take it show it.
    setup.registration->shape = model::DotShape::Square;
    setup.form = cli::RowForm::Tints;
    const BatchRun run = runBatch(input, setup);
    // The input's lines, used to echo the fields of a failed row.
    const QStringList rows = QString(input).split('\n', Qt::SkipEmptyParts);
    // The tint form's header: three input columns, eleven figures and the error, with no note
    // column.
    QString lines = QStringLiteral("tint1,tint2,shape,minimum,maximum,random_mean,p5,p25,median,p75,p95,"
                                   "gaussian_mean,gaussian_p5,gaussian_p95,error\n");
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!expected[i].startsWith('=')) {
            // The inputs as read, then the empty figures and the error.
            QStringList fields = rows[i + (rows.size() - expected.size())].split(',').mid(0, 3);
            while (fields.size() < 3)
                fields << QString();
            lines += fields.join(',') + expected[i] + '\n';
            continue;
        }
        const QStringList entry = expected[i].mid(1).split(',');
        // A computed row's line is built from the model's own analysis of the typed tints at the
        // program's grid.
        lines += modelTintLine(entry[0], entry[1], *model::dotShapeFromName(entry[2]));
    }
    QCOMPARE(run.output, lines);
    QCOMPARE(run.summary.failedRows, failedRows);
}

// With the registration analysis a plate row may name its shape, which the
// analysis takes on the row's effective coverages; round dots keep the
// window's own figures.
void TestCli::batchShapeColumn_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("shape"); // what the shape column holds
    QTest::addColumn<QString>("error");

    // The batch's shape is Diamond (set in batchShapeColumn).
    QTest::newRow("the batch's shape") << QByteArray("40,10,60,10\n") << "diamond"
                                       << "";
    QTest::newRow("an empty field") << QByteArray("40,10,60,10,\n") << "diamond"
                                    << "";
    QTest::newRow("the row's shape") << QByteArray("40,10,60,10,ellipse\n") << "ellipse"
                                     << "";
    QTest::newRow("round dots") << QByteArray("40,10,60,10,simple-dot\n") << "simple-dot"
                                << "";
    // The shape is checked before the values are read.
    QTest::newRow("an unknown shape")
        << QByteArray("40,x,60,10,chain\n") << "chain"
        << "unknown dot shape 'chain' (the shapes are simple-dot, round, ellipse, square, diamond and line)";
    // With six fields the message names the optional fifth column.
    QTest::newRow("six fields") << QByteArray("40,10,60,10,line,1\n") << "line"
                                << "expected 4 or 5 fields (density1,dotgain1,density2,dotgain2[,shape]), "
                                   "found 6";
}

void TestCli::batchShapeColumn()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, shape);
    QFETCH(QString, error);

    BatchSetup setup;
    // JSON, so that each column can be looked up by its key.
    setup.format = cli::OutputFormat::Json;
    setup.registration = cli::calcSettings();
    setup.registration->shape = model::DotShape::Diamond;
    const BatchRun run = runBatch(input, setup);
    const QJsonObject row = QJsonDocument::fromJson(run.bytes).array().at(0).toObject();
    QCOMPARE(row.value("shape").toString(), shape);
    QCOMPARE(row.value("error").toString(), error);
    // Every row has the shape's extremes, a row that failed as null.
    QVERIFY(row.contains("shape_minimum") && row.contains("shape_maximum"));
    if (!error.isEmpty()) {
        QVERIFY(row.value("shape_maximum").isNull());
        return;
    }

    // The expected analysis takes the window's effective coverages for 40,10,60,10, that is 50 and
    // 70, and the window's average, at the program's grid.
    const model::CoverageResult coverage = model::CalculateCoverage({{40, 10}, {60, 10}});
    model::RegistrationRequest request;
    request.gridSize = cli::CalcRegistrationGrid; // the program's map, coarser than the window's
    request.shape = *model::dotShapeFromName(shape);
    request.tint1 = coverage.effective[0];
    request.tint2 = coverage.effective[1];
    request.mainWindowAverage = coverage.average;
    const model::RegistrationAnalysis analysis = model::analyseRegistration(request);
    for (const auto& [key, figure] :
         {std::pair{"shape_minimum", analysis.mapMinimum}, std::pair{"shape_maximum", analysis.mapMaximum},
          std::pair{"p5", analysis.p5}, std::pair{"median", analysis.median}, std::pair{"p95", analysis.p95},
          std::pair{"gaussian_mean", analysis.gaussianMean}})
        QCOMPARE(row.value(key).toDouble(), printedNumber(figure));
    // midpoint_rank is compared as a whole number.
    QCOMPARE(row.value("midpoint_rank").toInt(), analysis.midpointRank);
    QCOMPARE(row.value("average").toDouble(), 83.71); // the window's figures stay
}

void TestCli::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // mode, values and settings, or the error
    // The same limits in two units: 10 lpi ÷ 2.54 = 3.94 l/cm and 1000 ÷ 2.54 = 393.7 l/cm.
    const QString rulingRange = "the screen ruling must be from 10 to 1000 lpi (3.94 to 393.7 l/cm)";
    // 1000 µm is 1 mm.
    const QString sigmaRange = "the register error must be from 0 to 1000 µm (0 to 1 mm)";
    const QString notARuling =
        "--ruling needs a number of lines per inch, or of lines per centimetre followed by /cm, not ";
    const QString notASigma = "--sigma needs a number of micrometres, or of millimetres followed by mm, not ";

    // An expected text is "single" or "batch" followed by the values or the path, the format, then
    // "locale", "registration RULING SIGMA", a shape and "tints" where they apply; otherwise
    // "help", "version" or "error: MESSAGE". A single row defaults to text.
    QTest::newRow("four values") << QStringList{"40", "10", "60", "10"} << "single 40|10|60|10 text";
    // A leading minus makes a value, not an option, so negative values need no --.
    QTest::newRow("negative values are values")
        << QStringList{"-20", "10", "-.5", "10"} << "single -20|10|-.5|10 text";
    // After --, even "-x" is a value.
    QTest::newRow("after --") << QStringList{"--format=csv", "--", "-x", "1", "2", "3"}
                              << "single -x|1|2|3 csv";
    QTest::newRow("batch defaults to CSV") << QStringList{"--batch", "rows.csv"} << "batch rows.csv csv";
    // "--batch=-" reads standard input, as "--batch -" does.
    QTest::newRow("batch from standard input, JSON, locale")
        << QStringList{"--locale", "--batch=-", "--format", "json"} << "batch - json locale";
    // The ruling and sigma are shown as parsed numbers.
    QTest::newRow("registration")
        << QStringList{"--registration", "--ruling", "133", "--sigma=25", "1", "2", "3", "4"}
        << "single 1|2|3|4 text registration 133 25";
    // An unknown option is reported even with --help after it; with only a value before it, --help
    // is taken (next row).
    QTest::newRow("help wins") << QStringList{"--bogus", "--help"} << "error: unknown option --bogus";
    QTest::newRow("help") << QStringList{"1", "--help"} << "help";
    QTest::newRow("version") << QStringList{"--version"} << "version";

    // A single row needs exactly four values, and the message says what each one is.
    QTest::newRow("three values") << QStringList{
        "1", "2", "3"} << "error: expected four values (density 1, dot gain 1, density 2, dot gain 2), got 3";
    QTest::newRow("unknown format") << QStringList{"--format", "xml", "1", "2", "3", "4"}
                                    << "error: --format needs text, csv or json, not 'xml'";
    QTest::newRow("missing value") << QStringList{"1", "2", "3", "4", "--format"}
                                   << "error: option --format needs a value";
    QTest::newRow("batch with values") << QStringList{"--batch", "f", "1"}
                                       << "error: --batch reads its rows from the file; no values besides it";
    QTest::newRow("batch twice") << QStringList{"--batch", "f", "--batch", "g"}
                                 << "error: --batch is given twice";
    // --ruling and --sigma are refused without --registration or --tints.
    QTest::newRow("ruling without registration")
        << QStringList{"--ruling", "150", "1", "2", "3", "4"}
        << "error: --ruling and --sigma belong to --registration or --tints";
    // 0 lpi is below the range's 10.
    QTest::newRow("ruling not positive") << QStringList{"--registration", "--ruling", "0", "1", "2", "3", "4"}
                                         << "error: --ruling '0': " + rulingRange;
    QTest::newRow("flag with a value")
        << QStringList{"--locale=yes", "1", "2", "3", "4"} << "error: option --locale takes no value";
    QTest::newRow("control characters shown escaped")
        << QStringList{"--x\ny\t\u0085\u2028"} << "error: unknown option --x\\ny\\t\\x85\\u2028";
    QTest::newRow("-h") << QStringList{"-h"} << "help";
    QTest::newRow("batch from standard input as a separate value")
        << QStringList{"--batch", "-"} << "batch - csv";

    QTest::newRow("sigma 0 is a perfect register")
        << QStringList{"--registration", "--sigma", "0", "1", "2", "3", "4"}
        << "single 1|2|3|4 text registration 150 0";
    // −0 µm is taken as 0.
    QTest::newRow("sigma -0 is 0") << QStringList{"--registration", "--sigma=-0", "1", "2", "3", "4"}
                                   << "single 1|2|3|4 text registration 150 0";
    QTest::newRow("sigma negative") << QStringList{"--registration", "--sigma", "-1", "1", "2", "3", "4"}
                                    << "error: --sigma '-1': " + sigmaRange;
    // "inf" is not taken as a number at all, so the message is the format one, not the range one.
    QTest::newRow("sigma infinite") << QStringList{"--registration", "--sigma=inf", "1", "2", "3", "4"}
                                    << "error: " + notASigma + "'inf'";
    QTest::newRow("ruling negative is its value, not an option")
        << QStringList{"--registration", "--ruling", "-5", "1", "2", "3", "4"}
        << "error: --ruling '-5': " + rulingRange;
    // 1e-310 lpi is reported as out of range, like any ruling below 10.
    QTest::newRow("ruling so fine the cell overflows")
        << QStringList{"--registration", "--ruling=1e-310", "1", "2", "3", "4"}
        << "error: --ruling '1e-310': " + rulingRange;

    // The units after the number, in any case, a blank between allowed; the
    // range holds in either unit and the options keep lpi and µm.
    const QStringList tints{"--tints", "50", "50"};
    // 60 l/cm × 2.54 = 152.4 lpi, 3.94 × 2.54 = 10.0076 and 393.7 × 2.54 = 999.998 are all within
    // 10..1000; 0.02 mm is 20 µm.
    const std::pair<const char*, const char*> units[] = {
        {"--ruling=150lpi", "150 20"},      {"--ruling=60/cm", "152.4 20"},
        {"--ruling=60 l/cm", "152.4 20"},   {"--ruling=60L/CM", "152.4 20"},
        {"--ruling=10", "10 20"},           {"--ruling=1000", "1000 20"},
        {"--ruling=3.94/cm", "10.0076 20"}, {"--ruling=393.7/cm", "999.998 20"},
        {"--sigma=20um", "150 20"},         {"--sigma=20µm", "150 20"},
        {"--sigma=20\u03BCm", "150 20"},    {"--sigma=0.02mm", "150 20"},
        {"--sigma=0.02 MM", "150 20"},      {"--sigma=1mm", "150 1000"},
        {"--sigma=1000", "150 1000"},       {"--sigma=-0mm", "150 0"},
    };
    // Each case adds "--tints 50 50", so the default ruling 150 and sigma 20 show wherever the
    // option does not set them.
    for (const auto& [option, settings] : units)
        QTest::newRow(option) << QStringList{option} + tints
                              << QStringLiteral("single 50|50 text registration %1 tints").arg(settings);
    // Values out of range get the range message, for example 3.9 l/cm × 2.54 = 9.906 lpi. Texts
    // the unit parser cannot read get the format message: "60cm" has no slash, "60,5" uses a
    // comma, "nan" is not taken.
    const std::pair<const char*, QString> refused[] = {
        {"--ruling=1e9", "--ruling '1e9': " + rulingRange},
        {"--ruling=9.99", "--ruling '9.99': " + rulingRange},
        {"--ruling=1000.01", "--ruling '1000.01': " + rulingRange},
        {"--ruling=400/cm", "--ruling '400/cm': " + rulingRange},
        {"--ruling=3.9/cm", "--ruling '3.9/cm': " + rulingRange},
        {"--ruling=60cm", notARuling + "'60cm'"},
        {"--ruling=/cm", notARuling + "'/cm'"},
        {"--ruling=60/cm/cm", notARuling + "'60/cm/cm'"},
        {"--ruling=nan", notARuling + "'nan'"},
        {"--ruling=60,5", notARuling + "'60,5'"},
        {"--sigma=1.5mm", "--sigma '1.5mm': " + sigmaRange},
        {"--sigma=1001", "--sigma '1001': " + sigmaRange},
        {"--sigma=1e308", "--sigma '1e308': " + sigmaRange},
        {"--sigma=20 um mm", notASigma + "'20 um mm'"},
        {"--sigma=20nm", notASigma + "'20nm'"},
        {"--sigma=mm", notASigma + "'mm'"},
    };
    for (const auto& [option, error] : refused)
        QTest::newRow(option) << QStringList{option} + tints << "error: " + error;

    // A separate value is the next argument unless that is an option.
    QTest::newRow("an option is not a value")
        << QStringList{"--batch", "--locale"} << "error: option --batch needs a value";
    // -- ends the options and cannot be --format's value.
    QTest::newRow("-- is not a value")
        << QStringList{"--format", "--", "1", "2", "3", "4"} << "error: option --format needs a value";
    // Three values left after a number option took the next argument: its own
    // value is the one missing, and the error says so rather than counting.
    QTest::newRow("ruling without its number")
        << QStringList{"--registration", "--ruling", "40", "10", "60", "10"}
        << "error: --ruling took '40' as its value and left 3 of the 4 values; is its value missing?";
    QTest::newRow("sigma without its number, at the end")
        << QStringList{"40", "10", "60", "--registration", "--sigma", "10"}
        << "error: --sigma took '10' as its value and left 3 of the 4 values; is its value missing?";
    // When two number options each took a value, the message names both options and both values.
    QTest::newRow("ruling and sigma, one without its number")
        << QStringList{"--registration", "--ruling", "133", "--sigma", "40", "10", "60", "10"}
        << "error: --ruling and --sigma took '133' and '40' as their values and left 3 of the 4 values; is "
           "one "
           "of them missing?";
    // With "=40" the option's value is written out, so nothing is taken from the values and the
    // parser simply counts three of them.
    QTest::newRow("a value after = was meant: a value is missing")
        << QStringList{"--registration", "--ruling=40", "10", "60", "10"}
        << "error: expected four values (density 1, dot gain 1, density 2, dot gain 2), got 3";

    // --tints brings the registration analysis with the default ruling 150 and sigma 20.
    QTest::newRow("tints") << QStringList{"--tints", "85", "40"}
                           << "single 85|40 text registration 150 20 tints";
    QTest::newRow("tints with shape, ruling and sigma")
        << QStringList{"--shape=round", "--ruling", "133", "--sigma", "0", "--tints", "85", "40"}
        << "single 85|40 text registration 133 0 round tints";
    // --registration next to --tints changes nothing.
    QTest::newRow("tints with --registration too") << QStringList{"--registration", "--tints", "85", "40"}
                                                   << "single 85|40 text registration 150 20 tints";
    QTest::newRow("tints from a batch") << QStringList{"--tints", "--batch", "-", "--shape", "line"}
                                        << "batch - csv registration 150 20 line tints";
    QTest::newRow("shape with registration")
        << QStringList{"--registration", "--shape", "ellipse", "1", "2", "3", "4"}
        << "single 1|2|3|4 text registration 150 20 ellipse";
    // --shape needs --registration or --tints as well.
    QTest::newRow("shape without registration or tints")
        << QStringList{"--shape", "round", "1", "2", "3", "4"}
        << "error: --shape belongs to --registration or --tints";
    QTest::newRow("shape in any case, blanks around")
        << QStringList{"--tints", "--shape", " Round ", "1", "2"}
        << "single 1|2 text registration 150 20 round tints";
    QTest::newRow("unknown shape")
        << QStringList{"--tints", "--shape", "Round-square", "1", "2"}
        << "error: --shape: unknown dot shape 'Round-square' (the shapes are simple-dot, round, ellipse, "
           "square, diamond and line)";
    QTest::newRow("shape needs a value")
        << QStringList{"--tints", "1", "2", "--shape"} << "error: option --shape needs a value";
    // --tints is a flag and takes no "=value".
    QTest::newRow("tints takes no value")
        << QStringList{"--tints=85", "40"} << "error: option --tints takes no value";
    // --tints expects two values, so four are an error.
    QTest::newRow("four values with tints") << QStringList{"--tints", "40", "10", "60", "10"}
                                            << "error: expected two tints (tint 1, tint 2), got 4";
    // With --tints the count is of two values.
    QTest::newRow("tints, sigma without its number")
        << QStringList{"--tints", "--sigma", "85", "40"}
        << "error: --sigma took '85' as its value and left 1 of the 2 values; is its value missing?";
    // "csv" is taken as --format's value, which leaves three plate values.
    QTest::newRow("a format is no plate value")
        << QStringList{"--format", "csv", "10", "60", "10"}
        << "error: expected four values (density 1, dot gain 1, density 2, dot gain 2), got 3";
}

void TestCli::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const cli::ParsedOptions parsed = cli::parseArguments(arguments, {});
    QString got;
    if (!parsed.options) {
        got = "error: " + parsed.error;
    } else {
        const cli::Options& o = *parsed.options;
        // Indexed by int(o.format), so this array must follow the order of OutputFormat's values.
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
            // The ruling and sigma are shown only with the registration analysis.
            if (o.registration)
                got += QStringLiteral(" registration %1 %2")
                           .arg(o.analysis.rulingLpi)
                           .arg(o.analysis.sigmaMicrometres);
            // The shape is shown only when it is not the default SimpleDot.
            if (o.analysis.shape != model::DotShape::SimpleDot)
                got += ' ' + model::dotShapeName(o.analysis.shape);
            if (o.tints)
                got += " tints";
        }
    }
    QCOMPARE(got, expected);
}

// --help lists every option of the table with its value and default, and the
// manual page's OPTIONS section lists the same options in the same order,
// with the same defaults.
void TestCli::optionTableIsWhatHelpAndManualList()
{
    const QString help = cli::usageText("tessellon-calc");
    const QList<ManualEntry> manual = manualEntries(manualPage(), "OPTIONS");
    // One manual entry for each table entry; below, entries are matched by their index.
    QCOMPARE(manual.size(), qsizetype(cli::optionTable().size()));
    for (std::size_t i = 0; i < cli::optionTable().size(); ++i) {
        const cli::OptionEntry& entry = cli::optionTable()[i];
        // Help lists each option on its own line, indented by two blanks: the name, its value name
        // and its alias, followed by a blank.
        QString listed = QStringLiteral("\n  ") + entry.name;
        QStringList tags{entry.name};
        if (entry.valueName) {
            listed += QStringLiteral(" ") + entry.valueName;
            // The manual's tag for a value is the table's value name in lower case; help uses it
            // as the table spells it.
            tags << QString(entry.valueName).toLower();
        }
        if (entry.alias) {
            listed += QStringLiteral(", ") + entry.alias;
            tags << entry.alias;
        }
        QVERIFY2(help.contains(listed + ' '), qPrintable(listed));
        QCOMPARE(manual[qsizetype(i)].tags, tags);
        if (entry.defaultValue) {
            // A default is written as "(default X)" in both help and the manual.
            const QString stated = QStringLiteral("(default %1)").arg(*entry.defaultValue);
            QVERIFY2(help.contains(stated), qPrintable(entry.name + (" " + stated)));
            QVERIFY2(manual[qsizetype(i)].text.contains(stated), qPrintable(manual[qsizetype(i)].text));
        }
    }
    // The model's default ruling and sigma must appear in help as defaults too.
    QVERIFY(help.contains(QStringLiteral("(default %1)").arg(model::DefaultRulingLpi)));
    QVERIFY(help.contains(QStringLiteral("(default %1)").arg(model::DefaultSigmaMicrometres)));
    // Both texts must say that exit status 2 covers a bad option and output that cannot be
    // written, in that order.
    for (const QString& text : {help, manualPage()})
        QVERIFY(text.contains(QRegularExpression(R"(2\s.*bad option.*output\s+that\s+cannot\s+be\s+written)",
                                                 QRegularExpression::DotMatchesEverythingOption)));
}

// Scripts read the keys and people the labels: neither may name two figures.
// Keys are lower case but for CIELAB's L, a capital by its own definition.
void TestCli::figureNamesAreDistinct()
{
    QSet<QString> keys;
    QSet<QString> labels;
    for (int i = 0; i < model::FigureCount; ++i) {
        const model::FigureName& name = model::figureName(model::Figure(i));
        // A key starts with a lower-case letter or L, followed only by lower-case letters, digits,
        // '_' and L.
        QVERIFY2(QString(name.key).contains(QRegularExpression("^[a-zL][a-z0-9_L]*$")), name.key);
        QVERIFY2(!keys.contains(name.key), name.key);
        QVERIFY2(!labels.contains(name.label), name.label);
        keys.insert(name.key);
        labels.insert(name.label);
        // A round-dot label shares the set with the labels, so it must differ from every label
        // too.
        if (name.roundDotLabel) {
            QVERIFY2(!labels.contains(name.roundDotLabel), name.roundDotLabel);
            labels.insert(name.roundDotLabel);
        }
    }
    // The batch JSON's line key may not also be a figure key.
    QVERIFY(!keys.contains(cli::LineKey));
}

// The manual page's OUTPUT section names every CSV column and JSON key, in
// their order, the batch JSON's line key first.
void TestCli::outputNamesAreInTheManual()
{
    QStringList documented;
    for (const ManualEntry& entry : manualEntries(manualPage(), "OUTPUT"))
        documented << entry.tags;
    // The expected order: line, the plate form's columns with registration, then the tint form's
    // columns not already listed.
    QStringList written{cli::LineKey};
    for (QLatin1String name : cli::columnNames(true))
        written << name;
    // The rows of tints name their own columns after those, reusing the rest.
    for (QLatin1String name : cli::columnNames(true, cli::RowForm::Tints)) {
        if (!written.contains(name))
            written << name;
    }
    QCOMPARE(documented, written);
}

void TestCli::programExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");

    // 0 is success, 1 means a value or a row failed, and 2 means a bad option or unreadable input;
    // standard error stays empty unless the status is 2.
    QTest::newRow("good pair") << QStringList{"40", "10", "60", "10"} << QByteArray() << 0 << "";
    QTest::newRow("bad pair") << QStringList{"40", "x", "60", "10"} << QByteArray() << 1 << "";
    QTest::newRow("good batch") << QStringList{"--batch", "-"} << QByteArray("40,10,60,10\n") << 0 << "";
    QTest::newRow("one bad row in a batch")
        << QStringList{"--batch", "-"} << QByteArray("40,10,60,10\n1,2\n") << 1 << "";
    QTest::newRow("bad option") << QStringList{"--bogus"} << QByteArray() << 2
                                << "tessellon-calc: unknown option --bogus (see --help)\n";
    // The reason is the system's error text.
    QTest::newRow("missing file")
        << QStringList{"--batch", "/nonexistent/rows.csv"} << QByteArray() << 2
        << "tessellon-calc: cannot read /nonexistent/rows.csv: No such file or directory\n";
    QTest::newRow("directory") << QStringList{"--batch", "/"} << QByteArray() << 2
                               << "tessellon-calc: cannot read /: Is a directory\n";
    QTest::newRow("tints") << QStringList{"--tints", "85", "40"} << QByteArray() << 0 << "";
    QTest::newRow("a tint above 100") << QStringList{"--tints", "85", "100.5"} << QByteArray() << 1 << "";
    QTest::newRow("unknown shape option")
        << QStringList{"--registration", "--shape", "chain", "40", "10", "60", "10"} << QByteArray() << 2
        << "tessellon-calc: --shape: unknown dot shape 'chain' (the shapes are simple-dot, round, ellipse, "
           "square, diamond and line) (see --help)\n";
    // An unknown shape in a batch row is a row error (1), whereas --shape with an unknown name is
    // a bad option (2).
    QTest::newRow("unknown shape in a batch row")
        << QStringList{"--registration", "--batch", "-"}
        << QByteArray("40,10,60,10,round\n40,10,60,10,chain\n") << 1 << "";
    QTest::newRow("tints batch") << QStringList{"--tints", "--batch", "-", "--format", "json"}
                                 << QByteArray("85,40,round\n") << 0 << "";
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
    // A run that ends with 2 writes nothing to standard output.
    if (exitCode == 2)
        QVERIFY(run.out.isEmpty());
}

void TestCli::programVersionIsTheFileVersion()
{
    const Process run = runCalc({"--version"});
    QCOMPARE(run.exitCode, 0);
    // TESSELLON_VERSION is set at build time; the program prints its name and that version.
    QCOMPARE(run.out, QStringLiteral("tessellon-calc " TESSELLON_VERSION "\n"));
    QVERIFY(runCalc({"--help"}).out.contains("--batch FILE"));
}

void TestCli::programRowFromStandardInputAndFile()
{
    const QByteArray rows("40,10,60,10\n");
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(rows);
    file.close();
    // A file and standard input must give the same bytes, and a single row in CSV the same bytes
    // again.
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
    // A German locale with --locale uses a comma decimal and ';' between fields; section(1, 1)
    // takes the line after the header.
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
    const model::CoverageResult coverage = model::CalculateCoverage({{40, 10}, {60, 10}});
    // The positional call takes the two tints, the window's average, ruling 133, sigma 25 and the
    // program's grid.
    const model::RegistrationAnalysis analysis = model::analyseRegistration(
        coverage.effective[0], coverage.effective[1], coverage.average, 133, 25, cli::CalcRegistrationGrid);
    auto figure = [&](const char* key, double value) {
        return QStringLiteral("\"%1\": %2").arg(key, platform::formatResult(value, pointDecimal));
    };
    for (const QString& expected :
         {figure("p5", analysis.p5), figure("median", analysis.median), figure("p95", analysis.p95),
          QStringLiteral("\"midpoint_rank\": %1").arg(analysis.midpointRank),
          figure("gaussian_mean", analysis.gaussianMean), figure("gaussian_p95", analysis.gaussianP95)})
        QVERIFY2(run.out.contains(expected), qPrintable(expected + " in " + run.out));
    // Without --ruling and --sigma the text output states the defaults.
    QVERIFY(runCalc({"--registration", "40", "10", "60", "10"}).out.contains("20 µm at 150 lpi"));
}

void TestCli::statedExtremesHoldThePercentiles_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("plates");
    const std::pair<const char*, QStringList> plates[] = {
        {"50 and 70", {"40", "10", "60", "10"}},       {"small dots", {"5", "0", "5", "0"}},
        {"25 and 50", {"20", "5", "45", "5"}},         {"both at the cap", {"70", "8.5", "70", "8.5"}},
        {"cut by the window", {"90", "0", "30", "0"}}, {"plate 1 without dots", {"0", "0", "50", "0"}},
    };
    // Every shape with every set of plates.
    for (const model::DotShape shape : model::dotShapes()) {
        for (const auto& [name, values] : plates)
            QTest::addRow("%s, %s", qPrintable(model::dotShapeName(shape)), name) << int(shape) << values;
    }
}

// In every form the extremes a plate row states for its analysis are the
// analysed shape's own, and every percentile lies between them; the main
// window's round-dot figures say so beside another shape.
void TestCli::statedExtremesHoldThePercentiles()
{
    QFETCH(int, shape);
    QFETCH(QStringList, plates);
    const auto dotShape = model::DotShape(shape);
    // "--" separates the options from the plate values.
    auto run = [&](const QStringList& format) {
        return runCalc(QStringList{"--registration", "--shape", model::dotShapeName(dotShape)} + format
                       + QStringList{"--"} + plates);
    };

    const model::CoverageResult main = model::CalculateCoverage(
        {{plates[0].toDouble(), plates[1].toDouble()}, {plates[2].toDouble(), plates[3].toDouble()}});
    model::RegistrationRequest request;
    request.gridSize = cli::CalcRegistrationGrid;
    request.shape = dotShape;
    request.tint1 = main.effective[0];
    request.tint2 = main.effective[1];
    request.mainWindowAverage = main.average;
    const model::RegistrationAnalysis a = model::analyseRegistration(request);
    const auto printed = [](double value) { return platform::formatResult(value, pointDecimal); };
    // The analysis' extremes as printed, with two decimals, which are the bounds that stated
    // figures are held to.
    const double low = printed(a.mapMinimum).toDouble();
    const double high = printed(a.mapMaximum).toDouble();

    // Each stated extreme within the analysis' range, each percentile within each stated extreme.
    auto holds = [&](const QString& form, const QList<double>& minima, const QList<double>& maxima,
                     const QList<double>& percentiles) {
        // A form must state at least one minimum and one maximum.
        QVERIFY2(!minima.isEmpty() && !maxima.isEmpty(), qPrintable(form));
        for (double minimum : minima) {
            QVERIFY2(minimum >= low && minimum <= high,
                     qPrintable(form + " minimum " + QString::number(minimum)));
            for (double percentile : percentiles)
                QVERIFY2(percentile >= minimum, qPrintable(form + " " + QString::number(percentile)));
        }
        for (double maximum : maxima) {
            QVERIFY2(maximum >= low && maximum <= high,
                     qPrintable(form + " maximum " + QString::number(maximum)));
            for (double percentile : percentiles)
                QVERIFY2(percentile <= maximum, qPrintable(form + " " + QString::number(percentile)));
        }
    };

    const Process json = run({"--format", "json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    auto value = [&](const char* key) { return object.value(QLatin1String(key)).toDouble(); };
    QList<double> percentiles;
    for (const char* key :
         {"p5", "p25", "median", "p75", "p95", "gaussian_mean", "gaussian_p5", "gaussian_p95"})
        percentiles << value(key);
    holds("JSON", {value("shape_minimum")}, {value("shape_maximum")}, percentiles);
    QCOMPARE(value("shape_minimum"), printedNumber(a.mapMinimum));
    QCOMPARE(value("shape_maximum"), printedNumber(a.mapMaximum));
    // minimum, average and maximum stay the main window's round-dot figures.
    QCOMPARE(value("maximum"), printedNumber(main.maximum));

    const Process text = run({});
    QCOMPARE(text.exitCode, 0);
    QList<double> minima, maxima;
    percentiles.clear();
    // Matches a text line that ends in a figure with two decimals and " %", capturing the caption
    // before it.
    const QRegularExpression line(QStringLiteral("^(.*\\S)\\s+(\\d+\\.\\d\\d) %"));
    for (const QString& each : text.out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(each);
        if (!match.hasMatch())
            continue;
        const QString caption = match.captured(1).trimmed();
        const double figure = match.captured(2).toDouble();
        // Both the window's minimum and the shape's minimum count as minima, and each must lie at
        // or below every percentile.
        if (caption == "Minimum Coverage" || caption == "Minimum with this dot shape")
            minima << figure;
        else if (caption == "Maximum Coverage" || caption == "Maximum with this dot shape")
            maxima << figure;
        else if (caption.contains("percentile") || caption == "Median" || caption.startsWith("Mean with"))
            percentiles << figure;
    }
    // Five percentiles and the three Gaussian figures.
    QCOMPARE(percentiles.size(), 8);
    holds("text", minima, maxima, percentiles);
    // The round-dot captions appear only beside another shape.
    const bool roundDots = dotShape == model::DotShape::SimpleDot;
    QCOMPARE(text.out.contains("Maximum Coverage (round dots)"), !roundDots);
    QCOMPARE(text.out.contains("Main window's round-dot \"Average\" at percentile"), !roundDots);
}

// The program's JSON for --tints and for --registration with a shape: every
// column's key, the figures of the model's analysis.
void TestCli::programShapesAreTheModels_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("tint1"); // the tints analysed, from the window's effective coverages for plates
    QTest::addColumn<double>("tint2");
    QTest::addColumn<bool>("tints");

    using S = model::DotShape;
    QTest::newRow("tints, default shape")
        << QStringList{"--tints", "30", "40"} << int(S::SimpleDot) << 30.0 << 40.0 << true;
    QTest::newRow("round at 85 %") << QStringList{"--shape", "round", "--tints", "85", "40"} << int(S::Round)
                                   << 85.0 << 40.0 << true;
    // In the tint form a tint of 90 is analysed as 90.
    QTest::newRow("simple-dot above 78.5 %, ruling and sigma")
        << QStringList{"--tints", "--ruling=133", "--sigma", "25", "90", "78.5"} << int(S::SimpleDot) << 90.0
        << 78.5 << true;
    QTest::newRow("line, full and empty")
        << QStringList{"--tints", "--shape=line", "100", "0"} << int(S::Line) << 100.0 << 0.0 << true;
    QTest::newRow("plates, ellipse")
        << QStringList{"--registration", "--shape", "ellipse", "40", "10", "60", "10"} << int(S::Ellipse)
        << 50.0 << 70.0 << false;
    // In the plate form 90 + 10 is capped at 78.5 before the analysis.
    QTest::newRow("plates capped at 78.5 %, square")
        << QStringList{"--registration", "--shape", "square", "90", "10", "60", "10"} << int(S::Square)
        << 78.5 << 70.0 << false;
}

void TestCli::programShapesAreTheModels()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    QFETCH(bool, tints);

    const Process run = runCalc(arguments + QStringList{"--format", "json"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QStringList keys;
    for (QLatin1String name : cli::columnNames(true, tints ? cli::RowForm::Tints : cli::RowForm::Plates))
        keys << name;
    keys.sort(); // QJsonObject's order
    QCOMPARE(object.keys(), keys);

    model::RegistrationRequest request;
    request.gridSize = cli::CalcRegistrationGrid; // the program's map, coarser than the window's
    request.shape = model::DotShape(shape);
    request.tint1 = tint1;
    request.tint2 = tint2;
    // Parsing the same arguments gives the ruling and sigma the program used, whether defaults or
    // not.
    const cli::ParsedOptions parsed = cli::parseArguments(arguments, {});
    QVERIFY(parsed.options);
    request.rulingLpi = parsed.options->analysis.rulingLpi;
    request.sigmaMicrometres = parsed.options->analysis.sigmaMicrometres;
    // The plate form also passes the window's average to the analysis; the tint form leaves it
    // unset.
    if (!tints) {
        const QStringList& v = parsed.options->values;
        request.mainWindowAverage =
            model::CalculateCoverage({{v[0].toDouble(), v[1].toDouble()}, {v[2].toDouble(), v[3].toDouble()}})
                .average;
    }
    const model::RegistrationAnalysis a = model::analyseRegistration(request);
    QCOMPARE(object.value("shape").toString(), model::dotShapeName(request.shape));
    const std::pair<const char*, double> figures[] = {{"p5", a.p5},
                                                      {"p25", a.p25},
                                                      {"median", a.median},
                                                      {"p75", a.p75},
                                                      {"p95", a.p95},
                                                      {"gaussian_mean", a.gaussianMean},
                                                      {"gaussian_p5", a.gaussianP5},
                                                      {"gaussian_p95", a.gaussianP95}};
    for (const auto& [key, figure] : figures)
        QCOMPARE(object.value(key).toDouble(), printedNumber(figure));
    if (tints) {
        // tint1 is echoed as typed: the second-last argument, since the tints end the argument
        // list.
        QCOMPARE(object.value("tint1").toString(), arguments.at(arguments.size() - 2));
        // In the tint form minimum, maximum and random_mean are the analysed shape's figures.
        QCOMPARE(object.value("minimum").toDouble(), printedNumber(a.mapMinimum));
        QCOMPARE(object.value("maximum").toDouble(), printedNumber(a.mapMaximum));
        QCOMPARE(object.value("random_mean").toDouble(), printedNumber(a.exactMean));
    } else {
        QCOMPARE(object.value("midpoint_rank").toInt(), a.midpointRank);
    }
}

// Both name every shape there is, so a new shape cannot go undocumented,
// and give it the window's name beside the one --shape takes.
void TestCli::helpAndManualNameEveryShape()
{
    const QString help = cli::usageText("tessellon-calc");
    const QString manual = manualPage();
    for (const model::DotShape shape : model::dotShapes()) {
        const QString name = model::dotShapeName(shape);
        const QString title = model::dotShapeTitle(shape);
        // Help gives each shape a line of its own: two blanks, the --shape name, blanks, then its
        // title and a colon.
        QVERIFY2(help.contains(QRegularExpression("\\n  " + name + " +" + title + ": ")), qPrintable(name));
        // The manual has ".B name", then a line that opens with "(title" followed by a comma or a
        // closing parenthesis.
        QVERIFY2(manual.contains(QRegularExpression("^\\.B " + name + "\n\\(" + title + "[,)]",
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(name));
    }
}

// The ranges the manual page writes out are the ones the options check.
void TestCli::helpAndManualStateTheRanges()
{
    const QString help = cli::usageText("tessellon-calc");
    // The manual's \(*m escape becomes µ and its lines are joined, so a range broken across two
    // lines still matches.
    const QString manual = manualPage().replace("\\(*m", "µ").replace("\n", " ");
    const QString rulingLpi = model::rulingRangeText(model::RulingUnit::LinesPerInch);
    const QString rulingCm = model::rulingRangeText(model::RulingUnit::LinesPerCentimetre);
    const QString sigmaUm = model::sigmaRangeText(model::SigmaUnit::Micrometres);
    const QString sigmaMm = model::sigmaRangeText(model::SigmaUnit::Millimetres);
    for (const QString& range : {rulingLpi, rulingCm, sigmaUm, sigmaMm}) {
        QVERIFY2(help.contains(range), qPrintable(range));
        QVERIFY2(manual.contains(range), qPrintable(range));
    }
}

void TestCli::programOutputThatCannotBeWrittenExitsWith2()
{
    QProcess process;
    // /dev/full makes every write fail with "No space left on device".
    process.setStandardOutputFile("/dev/full");
    process.start(calcProgram, {"40", "10", "60", "10"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("tessellon-calc: cannot write the output: No space left on device\n"));
}

// The first row, the separators and the byte-order mark, however the input is
// cut: the same output from whole input and from pieces of one or two bytes.
void TestCli::batchFirstRowAndMarks_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("semicolons");  // "," as the decimal separator, ";" between fields
    QTest::addColumn<QString>("expected"); // the output after its header
    QTest::addColumn<int>("failedRows");

    const QString good = "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n";
    // %1 is the failing field's name and text.
    const QString notANumber = ",,,,,,,,,,,,,,,%1: not a valid floating point value\n";

    // Letter O in place of zero: with digits in its fields the row is data, not a header, and dot
    // gain 1 is reported.
    QTest::newRow("mistyped numbers are a row, not a header")
        << QByteArray("4O,1O,6O,1O\n") << false << "4O,1O,6O,1O" + notANumber.arg("dotgain1 '1O'") << 1;
    QTest::newRow("header with blanks after the commas")
        << QByteArray("density1, dotgain1, density2, dotgain2\n40,10,60,10\n") << false << good << 0;
    // Fields of letters from any script make the first row a header.
    QTest::newRow("header of letters beyond Latin") << QByteArray("Dichte1,Zuwachs1,\xCE\xB4\xCE\xB5"
                                                                  "2,\xF0\x9D\x90\x80\n40,10,60,10\n")
                                                    << false << good << 0;
    QTest::newRow("one field not a letter: data")
        << QByteArray("d1,g1,d2,5\n40,10,60,10\n") << false
        << "d1,g1,d2,5" + notANumber.arg("dotgain1 'g1'") + good << 1;
    QTest::newRow("an empty field: data")
        << QByteArray("d1,,d2,g2\n") << false << "d1,,d2,g2" + notANumber.arg("dotgain1 ''") << 1;
    // Only the first row can be a header.
    QTest::newRow("only a later row may not be a header")
        << QByteArray("40,10,60,10\nd1,g1,d2,g2\n") << false
        << good + "d1,g1,d2,g2" + notANumber.arg("dotgain1 'g1'") << 1;

    // A row with one field that contains the other separator gets a hint about the separator; the
    // message is quoted because it holds commas.
    const QString semicolonHint =
        "\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 1 field; the fields seem to be "
        "separated by ';': use --locale or ','\"\n";
    // The one field is echoed whole in the first column, with the other three input columns empty.
    QTest::newRow("semicolons read with commas")
        << QByteArray("40;10;60;10\n") << false << "40;10;60;10,,,,,,,,,,,,,,,,,," + semicolonHint << 1;
    QTest::newRow("semicolons after a header") << QByteArray("d1;g1;d2;g2\n40;10;60;10\n") << false
                                               << "40;10;60;10,,,,,,,,,,,,,,,,,," + semicolonHint << 1;
    QTest::newRow("commas read with semicolons")
        << QByteArray("40,10,60,10\n") << true
        << "40,10,60,10;;;;;;;;;;;;;;;;;;\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 1 "
           "field; the fields seem to be separated by ',': leave out --locale or use ';'\"\n"
        << 1;
    QTest::newRow("one field, no other separator")
        << QByteArray("40\n") << false
        << "40,,,,,,,,,,,,,,,,,,\"expected 4 fields (density1,dotgain1,density2,dotgain2), found 1\"\n"
        << 1;

    QTest::newRow("mark at the start of the input") << QByteArray("\xEF\xBB\xBF"
                                                                  "40,10,60,10\n")
                                                    << false << good << 0;
    QTest::newRow("mark before a header") << QByteArray("\xEF\xBB\xBF"
                                                        "density1,dotgain1,density2,dotgain2\n40,10,60,10\n")
                                          << false << good << 0;
    // A mark inside a field is kept: the echo holds U+FEFF itself and the message shows it as
    // <U+FEFF>.
    QTest::newRow("mark inside a field")
        << QByteArray("10,\xEF\xBB\xBF"
                      "5,20,5\n")
        << false << "10," + byteOrderMark + "5,20,5" + notANumber.arg("dotgain1 '<U+FEFF>5'") << 1;
    QTest::newRow("mark at the start of a later line")
        << QByteArray("40,10,60,10\n\xEF\xBB\xBF"
                      "40,10,60,10\n")
        << false << good + byteOrderMark + "40,10,60,10" + notANumber.arg("density1 '<U+FEFF>40'") << 1;
    // Of two marks at the start, only the first is dropped.
    QTest::newRow("only the first of two marks is skipped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "40,10,60,10\n")
        << false << byteOrderMark + "40,10,60,10" + notANumber.arg("density1 '<U+FEFF>40'") << 1;
    // Each of the two stray bytes becomes U+FFFD.
    QTest::newRow("the start of a mark is text")
        << QByteArray("\xEF\xBB"
                      "40,10,60,10\n")
        << false << QString::fromUtf8("\uFFFD\uFFFD40,10,60,10") + notANumber.arg("density1 '\uFFFD\uFFFD40'")
        << 1;
}

void TestCli::batchFirstRowAndMarks()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, semicolons);
    QFETCH(QString, expected);
    QFETCH(int, failedRows);
    BatchSetup setup;
    setup.separators = semicolons ? commaDecimal : pointDecimal;
    QString header = csvHeader;
    if (semicolons)
        header.replace(QLatin1Char(','), QLatin1Char(';'));
    // The whole input at once, then pieces of 1 and 2 bytes, so the mark and the header check meet
    // the input cut at every place.
    for (const qsizetype pieceSize : {qsizetype(64 * 1024), qsizetype(1), qsizetype(2)}) {
        setup.pieceSize = pieceSize;
        const BatchRun run = runBatch(input, setup);
        QCOMPARE(run.output, header + expected);
        QCOMPARE(run.summary.failedRows, failedRows);
        // exitStatus is 1 when any row failed and 0 otherwise.
        QCOMPARE(cli::exitStatus(run.summary), failedRows > 0 ? 1 : 0);
    }
}

// The output takes `failAfter` bytes and then fails as a full disk does: the
// batch stops at the row whose write failed, reads no further, and the output
// is exactly what fitted.  Where the failure lies is given as a place in the
// output that always succeeds: after its n-th line break (-1: its end), plus
// a shift.
void TestCli::batchStopsAtTheFailedWrite_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("lineBreak");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("rows"); // rows computed before the batch stopped

    const int csv = int(cli::OutputFormat::Csv);
    // failAfter 0 leaves room for nothing.
    QTest::newRow("nothing fits") << csv << 0 << 0 << 0;
    QTest::newRow("the header cut") << csv << 1 << -1 << 0;
    QTest::newRow("room for the header only") << csv << 1 << 0 << 1;
    QTest::newRow("row 2 cut") << csv << 2 << 5 << 2;
    // Row 3 loses its last byte. rows counts the rows computed, the one whose write failed
    // included, so 3.
    QTest::newRow("the failed row cut at its last byte") << csv << 4 << -1 << 3;
    QTest::newRow("room for three rows") << csv << 4 << 0 << 4;
    QTest::newRow("room for all") << csv << -1 << 0 << 5;
    // Every row fits and writeError stays 0; only the final flush fails, on the bracket's last
    // byte.
    QTest::newRow("JSON: the closing bracket cut") << int(cli::OutputFormat::Json) << -1 << -1 << 5;
    // The text form takes several lines per row, so its third line break still lies within row 1.
    QTest::newRow("text: the first block cut") << int(cli::OutputFormat::Text) << 3 << 0 << 1;
}

void TestCli::batchStopsAtTheFailedWrite()
{
    QFETCH(int, format);
    QFETCH(int, lineBreak);
    QFETCH(int, shift);
    QFETCH(int, rows);
    // Five rows, the third of which fails.
    const QByteArray input("40,10,60,10\n50,0,50,0\n40,x,60,10\n10,0,10,0\n0,10,60,10\n");

    BatchSetup setup;
    setup.format = cli::OutputFormat(format);
    const BatchRun whole = runBatch(input, setup);
    QCOMPARE(whole.summary.rows, 5);
    // place starts at the end of the output and moves to the lineBreak-th line break when one is
    // given.
    qsizetype place = whole.bytes.size();
    if (lineBreak >= 0) {
        place = 0;
        for (int i = 0; i < lineBreak; ++i)
            place = whole.bytes.indexOf('\n', place) + 1;
    }
    setup.failAfter = place + shift;

    setup.pieceSize = 1; // so that what is read shows where reading stopped
    const BatchRun run = runBatch(input, setup);
    // The failed run's bytes must be exactly the first failAfter bytes of the full run.
    QCOMPARE(run.bytes, whole.bytes.left(setup.failAfter));
    QCOMPARE(run.summary.rows, rows);
    const bool fits = setup.failAfter >= whole.bytes.size();
    QCOMPARE(run.outputFailed, !fits);
    if (rows < 5) {
        // Stopped within the rows, with exit status 2, having read no
        // further than the line break of the last row computed.
        QCOMPARE(run.summary.writeError, ENOSPC);
        QCOMPARE(cli::exitStatus(run.summary), 2);
        qsizetype rowsEnd = 0;
        for (int i = 0; i < rows; ++i)
            rowsEnd = input.indexOf('\n', rowsEnd) + 1;
        // Reading must stop at the line break of the last row computed, which one-byte pieces show
        // exactly.
        QCOMPARE(run.inputRead, rowsEnd);
    } else {
        QCOMPARE(run.summary.writeError, 0);
        QCOMPARE(run.inputRead, input.size());
    }
}

// Registration rows are computed on several threads: round dots in closed
// form are quick and the other shapes slow, and rows that fail before any
// analysis are done at once, so rows finish out of order.  They must come
// out as the rows computed one after the other do, however the input
// arrives, and a failed write must stop the batch at the same row.
void TestCli::parallelRowsKeepTheirOrder_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("failAtRow"); // the output fails within this row; 0: it does not
    const int csv = int(cli::OutputFormat::Csv);
    QTest::newRow("two threads, all input at once") << 2 << 64 * 1024 << csv << 0;
    QTest::newRow("five threads, all input at once") << 5 << 64 * 1024 << csv << 0;
    QTest::newRow("two threads, a byte at a time") << 2 << 1 << csv << 0;
    QTest::newRow("three threads, pieces across rows") << 3 << 37 << csv << 0;
    QTest::newRow("JSON, three threads") << 3 << 64 * 1024 << int(cli::OutputFormat::Json) << 0;
    QTest::newRow("failed write in row 1") << 3 << 64 * 1024 << csv << 1;
    QTest::newRow("failed write in row 23") << 3 << 64 * 1024 << csv << 23;
    QTest::newRow("failed write in row 23, pieces") << 2 << 37 << csv << 23;
}

void TestCli::parallelRowsKeepTheirOrder()
{
    QFETCH(int, workers);
    QFETCH(int, pieceSize);
    QFETCH(int, format);
    QFETCH(int, failAtRow);
    // k % 7 cycles through these; the empty name takes the batch's shape.
    const char* const shapes[] = {"", "round", "line", "simple-dot", "square", "diamond", "ellipse"};
    QByteArray input("density1,dotgain1,density2,dotgain2,shape\n");
    for (int k = 0; k < 40; ++k) {
        // The values change with k so that each analysis differs; k = 0 gives 3,0,70,4 with the
        // batch's shape.
        input += QByteArray::number(3 + k * 1.7) + ',' + QByteArray::number(k % 9) + ','
                 + QByteArray::number(70 - k * 1.3) + ",4," + shapes[k % 7] + '\n';
        // k % 11 == 5 for k = 5, 16, 27, 38 and k % 13 == 7 for k = 7, 20, 33: 40 + 7 = 47 rows, 7
        // of them failed.
        if (k % 11 == 5)
            input += "40,x,60,10\n"; // fails before any analysis
        if (k % 13 == 7)
            input += "40,10,60,10,chain\n"; // so does an unknown shape
    }
    BatchSetup setup;
    setup.format = cli::OutputFormat(format);
    setup.registration = cli::calcSettings();
    setup.registration->gridSize = 32; // rows still cost very different times, just less of it
    // One worker gives the reference output, computed one row after another.
    setup.workers = 1;
    const BatchRun inTurn = runBatch(input, setup);
    QCOMPARE(inTurn.summary.rows, 47);
    QCOMPARE(inTurn.summary.failedRows, 7);

    setup.workers = workers;
    setup.pieceSize = pieceSize;
    if (failAtRow == 0) {
        const BatchRun parallel = runBatch(input, setup);
        QCOMPARE(parallel.output, inTurn.output);
        QCOMPARE(parallel.summary.rows, inTurn.summary.rows);
        QCOMPARE(parallel.summary.failedRows, inTurn.summary.failedRows);
        return;
    }
    // The header's line, then each row's.
    qsizetype place = 0;
    // failAtRow line breaks take place past the header and failAtRow − 1 rows; 3 bytes more fall
    // inside row failAtRow.
    for (int line = 0; line < failAtRow; ++line)
        place = inTurn.bytes.indexOf('\n', place) + 1;
    setup.failAfter = place + 3;
    const BatchRun stopped = runBatch(input, setup);
    QCOMPARE(stopped.bytes, inTurn.bytes.left(setup.failAfter));
    // rows counts up to and including the failed row, as with one thread.
    QCOMPARE(stopped.summary.rows, failAtRow);
    QCOMPARE(stopped.summary.writeError, ENOSPC);
    QCOMPARE(cli::exitStatus(stopped.summary), 2);
}

// A row whose computation throws on a worker thread (memory ran out) must
// not end the program there: the rows before it come out, and the exception
// reaches the reading thread in the row's turn.
void TestCli::pipelineHandsAWorkersExceptionToTheReader()
{
    // Three worker threads. The row function throws bad_alloc for the input "fail" and otherwise
    // returns its first input as the note, so the order of the results can be read.
    std::optional<cli::RowPipeline> pipeline(std::in_place, 3, [](const QStringList& inputs) {
        if (inputs.value(0) == QLatin1String("fail"))
            throw std::bad_alloc();
        cli::RowOutcome outcome;
        outcome.note = inputs.value(0);
        return outcome;
    });
    // Submitted in the order 1, 2, fail, 4, 5.
    for (const char* first : {"1", "2", "fail", "4", "5"}) {
        cli::OutputRow row;
        row.inputs = QStringList{QLatin1String(first)};
        pipeline->submit(std::move(row));
    }
    // takeFront gives results in the order they were submitted, whichever finished first.
    QCOMPARE(pipeline->takeFront().outcome.note, QStringLiteral("1"));
    QCOMPARE(pipeline->takeFront().outcome.note, QStringLiteral("2"));
    // The third takeFront rethrows the worker's exception on this thread.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, pipeline->takeFront());
    // Destroying the pipeline while rows 4 and 5 are still queued must end its threads.
    pipeline.reset(); // the threads end, rows 4 and 5 unseen
}

// What reaches the stream before the end is whole rows, however large the
// rows written so far, so that a run stopped in the middle of a row leaves
// complete lines.
void TestCli::sinkWritesWholeRowsOnly()
{
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    // The guard closes the stream and frees its buffer even when a QVERIFY returns early.
    const auto cleanUp = qScopeGuard([&] {
        std::fclose(out);
        std::free(bytes);
    });
    cli::OutputSink sink(out);
    const QString row = QStringLiteral("40,10,60,10,50,70,70.00,83.71,97.43\n");
    QString rows;
    for (int k = 0; k < 5000; ++k) { // several times what the sink holds
        // Each row goes in as two parts and is ended with endRow; after each row, the stream's
        // contents must end at a line break.
        sink << row.left(10) << QStringView(row).mid(10);
        QVERIFY(sink.endRow());
        rows += row;
        // fflush updates bytes and size for open_memstream.
        std::fflush(out);
        QVERIFY(size == 0 || bytes[size - 1] == '\n');
    }
    QVERIFY(size > 0);
    sink << QStringLiteral("50,0,50"); // and the program stops here
    std::fflush(out);
    // The unfinished row has not reached the stream: its last byte is still the previous row's
    // line break.
    QCOMPARE(bytes[size - 1], '\n');
    // dropUnfinishedRow discards the partial row, so the final flush writes only whole rows.
    sink.dropUnfinishedRow();
    QVERIFY(sink.flush());
    QCOMPARE(QByteArray(bytes, qsizetype(size)), rows.toUtf8());
}

void TestCli::outputFlushingFollowsTheStream()
{
    using Flushing = cli::OutputSink::Flushing;
    int fds[2];
    QVERIFY(pipe(fds) == 0);
    std::FILE* pipeEnd = fdopen(fds[1], "w");
    // A pipe gets each row flushed.
    QCOMPARE(cli::OutputSink::flushingFor(pipeEnd), Flushing::EachRow);
    std::fclose(pipeEnd);
    close(fds[0]);

    QTemporaryFile file;
    QVERIFY(file.open());
    // dup, so that fclose closes its own copy and not QTemporaryFile's descriptor.
    std::FILE* regular = fdopen(dup(file.handle()), "w");
    QCOMPARE(cli::OutputSink::flushingFor(regular), Flushing::Buffered);
    std::fclose(regular);

    std::FILE* device = std::fopen("/dev/null", "w");
    // A device that is not a terminal is buffered like a file.
    QCOMPARE(cli::OutputSink::flushingFor(device), Flushing::Buffered);
    std::fclose(device);

    int master = -1;
    int terminal = -1;
    QVERIFY(openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0);
    std::FILE* tty = fdopen(terminal, "w");
    // A terminal gets each row flushed.
    QCOMPARE(cli::OutputSink::flushingFor(tty), Flushing::EachRow);
    std::fclose(tty);
    close(master);
}

// An echoed field may hold a line break or other control characters; each
// line of a text block stays one line.
void TestCli::textOutputKeepsEachLineOneLine()
{
    BatchSetup setup;
    setup.format = cli::OutputFormat::Text;
    // Quoted fields hold an LF and a CR, and the last field an ESC byte; each shows as <U+XXXX> in
    // both the echo and the error.
    const BatchRun run = runBatch("\"4\n0\",10,\"6\r0\",1\x1b\n", setup);
    QCOMPARE(run.output, QStringLiteral("Line 1: 4<U+000A>0, 10, 6<U+000D>0, 1<U+001B>\n"
                                        "Error: dotgain2 '1<U+001B>': not a valid floating point value\n"));
}

void TestCli::argumentBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("rows.csv") << "rows.csv";
    QTest::newRow("UTF-8") << QByteArray("n\xC3\xA9.csv") << QString::fromUtf8("n\xC3\xA9.csv");
    // A byte that is not valid UTF-8 becomes U+DC00 plus the byte, so argumentBytes can give it
    // back.
    QTest::newRow("a Latin-1 byte") << QByteArray("n\xE9.csv") << QString::fromUtf16(u"n\xDCE9.csv");
    // U+FEFF at the start of an argument is kept, unlike a batch's mark.
    QTest::newRow("U+FEFF at the start stays") << QByteArray("\xEF\xBB\xBF"
                                                             "5")
                                               << byteOrderMark + "5";
    // A valid four-byte sequence becomes a real surrogate pair, whose low half must not be taken
    // back as an escaped byte.
    QTest::newRow("outside the BMP, low half in the byte range")
        << QByteArray("\xF0\x90\x82\x80") << QString::fromUtf16(u"\xD800\xDC80");
    // An overlong encoding is refused, and each of its bytes is escaped.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromUtf16(u"\xDCC0\xDCAF");
    QTest::newRow("an encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QString::fromUtf16(u"\xDCED\xDCA0\xDC80");
    // A sequence cut short at the end has both of its bytes escaped.
    QTest::newRow("cut short at the end") << QByteArray("a\xE2\x82") << QString::fromUtf16(u"a\xDCE2\xDC82");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                     << QString::fromUtf16(u"\xDCF4\xDC90\xDC80\xDC80");
}

// Arguments to text and back give the system's bytes unchanged.
void TestCli::argumentBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(cli::argumentText(bytes.constData()), text);
    // Back to bytes, the system's bytes must come out unchanged.
    QCOMPARE(cli::argumentBytes(text), bytes);
}

// Nothing in the first second, then a line rewritten in place about once a
// second, and the last count on a line of its own.
void TestCli::batchProgress()
{
    // A fake clock in milliseconds, starting at 5000; the progress object reads it through the
    // lambda.
    std::int64_t now = 5000;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* terminal = open_memstream(&buffer, &size);
    cli::BatchSummary summary;
    {
        cli::BatchProgress progress(terminal, "calc", [&] { return now; });
        // Rows come at 5000 and 5999 (the first second, nothing), then row 3 at 6000 (a line),
        // rows 4 and 5 within a second of that, row 6 at 7100 (a line, 6 / 6 = 1 failed) and row 7
        // at 7200 (too soon), so finish writes row 7 and a line break.
        for (const std::int64_t at : {5000, 5999, 6000, 6500, 6999, 7100, 7200}) {
            now = at;
            ++summary.rows;
            summary.failedRows = summary.rows / 6;
            progress.update(summary);
        }
        progress.finish(summary);
    }
    std::fclose(terminal);
    QCOMPARE(QByteArray(buffer, qsizetype(size)),
             QByteArray("\rcalc: 3 rows\rcalc: 6 rows, 1 failed\rcalc: 7 rows, 1 failed\n"));
    std::free(buffer);

    // A short batch shows nothing, not even at its end.
    terminal = open_memstream(&buffer, &size);
    {
        // A new object counts its first second from now, 7200, and both calls come at that time,
        // so nothing is written, not even by finish.
        cli::BatchProgress progress(terminal, "calc", [&] { return now; });
        progress.update(summary);
        progress.finish(summary);
    }
    std::fclose(terminal);
    QCOMPARE(size, size_t(0));
    std::free(buffer);
}

// The program run by sh (so that it can be given /dev/full, a pipe whose
// reader is gone, or bytes that are not UTF-8); `timeout` ends it should it
// never stop.
Process runShell(const QString& script, const QStringList& arguments = {})
{
    QProcess process;
    // timeout sends KILL after 60 s; the script sees the program's path as $0 and the arguments as
    // $1 onwards.
    process.start("timeout", QStringList{"-s", "KILL", "60", "sh", "-c", script, calcProgram} + arguments);
    process.waitForFinished(90000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::programStopsWhenItsOutputFails_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");

    const QString full = "tessellon-calc: cannot write the output: No space left on device\n";
    // yes gives endless rows, so only the failed write can end the run.
    QTest::newRow("endless batch to a full disk")
        << "yes 40,10,60,10 | \"$0\" --batch - >/dev/full" << 2 << full;
    QTest::newRow("endless JSON batch to a full disk")
        << "yes 40,10,60,10 | \"$0\" --batch - --format json >/dev/full" << 2 << full;
    // SIGPIPE ignored, as services often run: the failed write must stop it.
    QTest::newRow("endless batch, the reader gone")
        << "trap '' PIPE; yes 40,10,60,10 2>/dev/null | { \"$0\" --batch -; echo \"exit $?\" >&2; } | head "
           "-n 1 "
           ">/dev/null"
        << 0 << "tessellon-calc: cannot write the output: Broken pipe\nexit 2\n";
    QTest::newRow("one row to a full disk") << "\"$0\" 40 10 60 10 >/dev/full" << 2 << full;
    // Help and version also check their write.
    QTest::newRow("help to a full disk") << "\"$0\" --help >/dev/full" << 2 << full;
    QTest::newRow("version to a full disk") << "\"$0\" --version >/dev/full" << 2 << full;
}

void TestCli::programStopsWhenItsOutputFails()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrText);
    // In the reader-gone row the shell's own status is head's, 0, and the program's status reaches
    // standard error through the echo.
    const Process run = runShell(script);
    QCOMPARE(run.err, stderrText);
    QCOMPARE(run.exitCode, exitCode);
}

// A script that writes a row and waits for its answer gets it before it
// writes the next row or ends the input.
void TestCli::programAnswersEachRowAsItArrives_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("mark"); // once in each answer
    // Each answer holds the mean under random registration once.
    QTest::newRow("csv") << "csv" << QStringList() << QByteArray("85.00");
    QTest::newRow("text") << "text" << QStringList() << QByteArray("85.00");
    QTest::newRow("json") << "json" << QStringList() << QByteArray("85.00");
    // Computed on other threads, and each still answered at once.
    QTest::newRow("registration") << "csv" << QStringList{"--registration"} << QByteArray("simple-dot");
    QTest::newRow("registration, JSON, line dots")
        << "json" << QStringList{"--registration", "--shape", "line"} << QByteArray("\"shape\"");
}

void TestCli::programAnswersEachRowAsItArrives()
{
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, mark);
    QProcess process;
    process.start(calcProgram, QStringList{"--batch", "-", "--format", format} + options);
    QByteArray output;
    // Writes one row and reads until that row's mark appears, without closing standard input; an
    // answer held back until more input came would time out here.
    for (int row = 1; row <= 3; ++row) {
        process.write("40,10,60,10\n");
        while (output.count(mark) < row && process.waitForReadyRead(20000))
            output += process.readAllStandardOutput();
        QCOMPARE(output.count(mark), row);
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
}

// A pipe gets its rows in blocks when more input is waiting; the bytes are
// those a file gets.
void TestCli::programOutputIsTheSameIntoAPipeAndAFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("rows");
    // Enough rows for several blocks of output.
    QTest::newRow("csv") << QStringList{"--format", "csv"} << 3000;
    QTest::newRow("text") << QStringList{"--format", "text"} << 1000;
    QTest::newRow("json") << QStringList{"--format", "json"} << 2000;
    QTest::newRow("registration, threads") << QStringList{"--registration", "--shape", "square"} << 30;
}

void TestCli::programOutputIsTheSameIntoAPipeAndAFile()
{
    QFETCH(QStringList, options);
    QFETCH(int, rows);
    QByteArray input;
    // Every 97th row from k = 5 gets a fifth field "x": too many fields in the plate form, or an
    // unknown shape with --registration.
    for (int k = 0; k < rows; ++k)
        input += QByteArray::number(k % 90) + ',' + QByteArray::number(k % 17) + ",60,"
                 + QByteArray::number(k % 11) + (k % 97 == 5 ? ",x\n" : "\n");
    QTemporaryDir dir;
    const QString inputPath = dir.filePath("rows.csv");
    QFile inputFile(inputPath);
    QVERIFY(inputFile.open(QIODevice::WriteOnly) && inputFile.write(input) == input.size());
    inputFile.close();
    const QStringList arguments = QStringList{"--batch", inputPath} + options;

    QProcess piped;
    piped.start(calcProgram, arguments);
    // Without a file set, QProcess reads the output through a pipe.
    QVERIFY(piped.waitForFinished(60000));
    const QByteArray throughPipe = piped.readAllStandardOutput();

    QProcess toFile;
    const QString outputPath = dir.filePath("out");
    toFile.setStandardOutputFile(outputPath);
    toFile.start(calcProgram, arguments);
    QVERIFY(toFile.waitForFinished(60000));
    QFile outputFile(outputPath);
    QVERIFY(outputFile.open(QIODevice::ReadOnly));
    QCOMPARE(throughPipe.size(), outputFile.size());
    QCOMPARE(throughPipe, outputFile.readAll());
    QCOMPARE(piped.exitCode(), toFile.exitCode());
}

// Under a small address-space limit the program stops with a message and
// status 2 when memory runs out, after writing the rows it finished, whole;
// it never ends by a signal.  Below some limit the system cannot even load
// the program's libraries (status 127 from the loader): nothing to check.
void TestCli::programUnderAMemoryLimit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("megabytes");
    QByteArray batch("density1,dotgain1,density2,dotgain2,shape\n");
    const char* const shapes[] = {"round", "square", "ellipse", "diamond", "line", "simple-dot"};
    // 24 rows cycling through the six shapes.
    for (int k = 0; k < 24; ++k)
        batch += QByteArray::number(5 + 3 * k) + ",8," + QByteArray::number(80 - 3 * k) + ",5,"
                 + shapes[k % 6] + '\n';
    // Limits from 50 MB to 130 MB in steps of 8, eleven in all, each for a batch and for one
    // square row.
    for (int megabytes = 50; megabytes <= 130; megabytes += 8) {
        const QByteArray limit = QByteArray::number(megabytes) + " MB";
        QTest::newRow("batch, " + limit)
            << QStringList{"--batch", "-", "--registration"} << batch << megabytes;
        QTest::newRow("one row, " + limit)
            << QStringList{"40", "10", "60", "10", "--registration", "--shape", "square"} << QByteArray()
            << megabytes;
    }
}

void TestCli::programUnderAMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any of these limits");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer reserves more address space than any of these limits");
#endif
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, megabytes);
    const auto run = [&](int limitMegabytes) {
        QProcess process;
        if (limitMegabytes > 0)
            process.setChildProcessModifier([limitMegabytes] {
                // Runs in the child before the program starts; soft and hard address-space limits
                // are both set.
                const rlim_t bytes = rlim_t(limitMegabytes) * 1024 * 1024;
                const rlimit limit{bytes, bytes};
                setrlimit(RLIMIT_AS, &limit);
            });
        process.start(calcProgram, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return std::make_tuple(process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
                               QString::fromUtf8(process.readAllStandardError()));
    };
    // The output without a limit, once for each set of arguments.
    static QHash<QStringList, QByteArray> unlimited;
    // Cached by argument list across data rows, so the batch and the row each run without a limit
    // only once.
    if (!unlimited.contains(arguments)) {
        const auto [fullStatus, fullCode, fullOut, fullErrors] = run(0);
        QCOMPARE(fullCode, 0);
        unlimited.insert(arguments, fullOut);
    }
    const QByteArray full = unlimited.value(arguments);

    const auto [status, code, out, errors] = run(megabytes);
    // The run must end normally, never by a signal.
    QVERIFY2(status == QProcess::NormalExit, qPrintable(errors));
    if (code == 127 && errors.contains("error while loading shared libraries"))
        return;
    QVERIFY2(code == 0 || code == 1 || code == 2, qPrintable(QString::number(code) + ": " + errors));
    // Whatever the status, the output ends at a line break, so no row is cut.
    QVERIFY2(out.isEmpty() || out.endsWith('\n'), out.right(200).constData());
    // Success must give exactly the output of the run without a limit.
    if (code == 0)
        QCOMPARE(out, full);
    if (code == 2) {
        QVERIFY2(errors.startsWith("tessellon-calc: memory ran out"), qPrintable(errors));
        // When memory ran out, what was written must be the start of the full output.
        QVERIFY2(full.startsWith(out), out.constData());
    }
}

// A reader that goes away ends the program as it ends other filters; a
// program that ignores SIGPIPE gets the failed write, its message and 2.
void TestCli::programIntoAClosedPipe_data()
{
    QTest::addColumn<QString>("trap");
    QTest::addColumn<int>("status"); // as the shell shows it
    QTest::addColumn<QString>("message");
    // Without the trap the program dies of SIGPIPE and writes nothing; the shell shows 128 plus
    // the signal's number.
    QTest::newRow("SIGPIPE") << QString() << 128 + SIGPIPE << QString();
    QTest::newRow("SIGPIPE ignored") << "trap '' PIPE; " << 2
                                     << "tessellon-calc: cannot write the output: Broken pipe\n";
}

void TestCli::programIntoAClosedPipe()
{
    QFETCH(QString, trap);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile input(dir.filePath("rows.csv"));
    QVERIFY(input.open(QIODevice::WriteOnly));
    const QByteArray row("40,10,60,10\n");
    // 100000 rows of 12 bytes, 1.2 MB of input.
    for (int k = 0; k < 100000; ++k) // far more output than a pipe holds
        input.write(row);
    input.close();
    QProcess shell;
    // $0 is the program, $1 the rows, $2 the file for standard error and $3 the file for the
    // status; head reads one line and exits, closing the pipe.
    shell.start("sh",
                {"-c", trap + "{ \"$0\" --batch \"$1\" 2>\"$2\"; echo $? >\"$3\"; } | head -n 1 >/dev/null",
                 calcProgram, input.fileName(), dir.filePath("errors"), dir.filePath("status")});
    QVERIFY(shell.waitForFinished(60000));
    QFile shown(dir.filePath("status"));
    QVERIFY(shown.open(QIODevice::ReadOnly));
    QCOMPARE(shown.readAll().trimmed().toInt(), status);
    QFile errors(dir.filePath("errors"));
    QVERIFY(errors.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(errors.readAll()), message);
}

void TestCli::programFileNamesAsTheSystemGivesThem_data()
{
    QTest::addColumn<QByteArray>("fileName"); // the file that is there
    QTest::addColumn<QByteArray>("argument"); // as printf writes it
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stderrText");

    // printf turns the octal escapes into the raw bytes, so the program gets a name that is not
    // UTF-8.
    QTest::newRow("Latin-1 name") << QByteArray("n\xE9.csv") << QByteArray("n\\351.csv") << 0 << QByteArray();
    QTest::newRow("name starting with U+FEFF")
        << QByteArray("\xEF\xBB\xBFrows.csv") << QByteArray("\\357\\273\\277rows.csv") << 0 << QByteArray();
    // The message gives the name's bytes as they were given.
    QTest::newRow("missing Latin-1 name, told as given")
        << QByteArray("n\xE9.csv") << QByteArray("m\\351.csv") << 2
        << QByteArray("tessellon-calc: cannot read m\xE9.csv: No such file or directory\n");
}

void TestCli::programFileNamesAsTheSystemGivesThem()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, argument);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stderrText);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + fileName;
    // The file is created with open() on the raw bytes of the name.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const auto removeFile = qScopeGuard([&] { ::unlink(path.constData()); }); // not a name QDir can remove
    QCOMPARE(::write(fd, "40,10,60,10\n", 12), 12);
    ::close(fd);

    QProcess process;
    process.setWorkingDirectory(dir.path());
    // exec replaces sh with the program, so the status and output are the program's own.
    process.start("sh", {"-c", "exec \"$0\" --batch \"$(printf \"$1\")\"", calcProgram, argument});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.readAllStandardError(), stderrText);
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 0)
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 csvHeader + "40,10,60,10,50,70,70.00,83.71,97.43,85.00,153,102,128,76,76,42,7,,\n");
}

// With standard error on a terminal (and the rows not), a batch that runs
// for more than a second shows how far it has come there; the pipes of the
// other tests show that there is nothing when it is not a terminal.
void TestCli::programShowsProgressOnATerminal_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain rows") << QStringList();
    QTest::newRow("registration rows, on other threads") << QStringList{"--registration", "--shape", "round"};
}

void TestCli::programShowsProgressOnATerminal()
{
    QFETCH(QStringList, options);
    int master = -1;
    int terminal = -1;
    QVERIFY(openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0);
    QProcess process;
    // Standard error goes to the pseudo-terminal while standard output stays a pipe.
    process.setChildProcessModifier([terminal] { dup2(terminal, STDERR_FILENO); });
    process.start(calcProgram, QStringList{"--batch", "-"} + options);
    QVERIFY(process.waitForStarted());
    // The parent closes its copy of the terminal end once the child has its own.
    close(terminal);

    QByteArray output;
    process.write("40,10,60,10\n");
    // Waits for the first row's answer, which holds 85.00.
    while (!output.contains("85.00") && process.waitForReadyRead(20000))
        output += process.readAllStandardOutput();
    QTest::qWait(1200); // past the first second
    process.write("40,10,60,10\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);

    QByteArray shown;
    char buffer[256];
    // Non-blocking, so the loop ends once nothing more is waiting.
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t count; (count = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, count);
    close(master);
    // The terminal turns "\n" into "\r\n".
    QCOMPARE(shown, QByteArray("\rtessellon-calc: 2 rows\rtessellon-calc: 2 rows\r\n"));
}

// The same rules end to end, with the exit status a script sees.
void TestCli::programFirstRowAndMarks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // a part of the output

    const QStringList batch{"--batch", "-"};
    // On the command line a value with U+FEFF is shown as <U+FEFF> in the text output, as in a
    // batch field.
    QTest::newRow("U+FEFF inside a value")
        << QStringList{"--", "10", byteOrderMark + "5", "20", "5"} << QByteArray() << 1
        << "Error: dotgain1 '<U+FEFF>5': not a valid floating point value";
    QTest::newRow("U+FEFF inside a field") << batch
                                           << QByteArray("10,\xEF\xBB\xBF"
                                                         "5,20,5\n")
                                           << 1 << "dotgain1 '<U+FEFF>5': not a valid floating point value";
    QTest::newRow("mark at the start of the input") << batch
                                                    << QByteArray("\xEF\xBB\xBF"
                                                                  "40,10,60,10\n")
                                                    << 0 << "40,10,60,10,50,70";
    QTest::newRow("mistyped first row")
        << batch << QByteArray("4O,1O,6O,1O\n") << 1 << "4O,1O,6O,1O,,,,,,,,,,,,,,,dotgain1 '1O': not";
    QTest::newRow("the only row, with semicolons")
        << batch << QByteArray("40;10;60;10\n") << 1 << "the fields seem to be separated by ';'";
    // After the mark, each ASCII byte followed by a zero byte gives UTF-16 little-endian.
    QByteArray littleEndian("\xFF\xFE");
    for (const char c : QByteArray("d1,g1,d2,g2\n40,10,60,10\n"))
        littleEndian += c + QByteArray(1, '\0');
    QTest::newRow("UTF-16 with its mark, little-endian")
        << batch << littleEndian << 0 << "\n40,10,60,10,50,70";
    QByteArray bigEndian("\xFE\xFF");
    // Big-endian: the zero byte comes first.
    for (const char c : QByteArray("40,10,60,10\n"))
        bigEndian += QByteArray(1, '\0') + c;
    QTest::newRow("UTF-16 with its mark, big-endian") << batch << bigEndian << 0 << "\n40,10,60,10,50,70";
    // Never a NUL or an undecodable byte in the output.
    QTest::newRow("NUL in a field")
        << batch
        << QByteArray("4\x00"
                      "0,10,60,10\n",
                      12)
        << 1
        << "\n4<U+0000>0,10,60,10,,,,,,,,,,,,,,,density1 '4<U+0000>0': not a valid floating point value\n";
    QTest::newRow("undecodable byte in a field")
        << batch << QByteArray("40,1\xFF,60,10\n") << 1
        << "\n40,1\uFFFD,60,10,,,,,,,,,,,,,,,dotgain1 '1\uFFFD': not a valid floating point value\n";
}

void TestCli::programFirstRowAndMarks()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    const Process run = runCalc(arguments, input);
    QVERIFY2(run.out.contains(shown), qPrintable(run.out));
    // The output never holds a NUL, even when the input did.
    QVERIFY(!run.out.contains(QChar::Null));
    QCOMPARE(run.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
