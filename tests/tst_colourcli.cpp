// tessellon-calc's colour requests, run as the program: the print conditions
// it finds, the swatch of --cmyk, the rows of --predict, and its errors.
// The conditions are data sets the suite writes itself (a made press), found
// through $TESSELLON_CONDITIONS.
#include "support/CgatsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <lcms2.h>

namespace {

// What one run of tessellon-calc left behind. The defaults of -1 and empty output are what run()
// returns when the program does not finish within 30 seconds, so a hung run fails any exit code
// check other than -1.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// Each test starts tessellon-calc as its own process through run(). initTestCase must come first,
// because it writes the two data sets into m_conditions, and every run finds them there through
// TESSELLON_CONDITIONS unless a case names another folder.
class TestColourCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheConditions();
    void exitStatusAndMessages_data();
    void exitStatusAndMessages();
    void swatchInJson();
    void tacLimitNote_data();
    void tacLimitNote();
    void predictsEachRowInOrder();
    void measuredRowsGetLittleCmsDeltaE();
    void pairColour_data();
    void pairColour();
    void rotatedPairIsTheSwatchOfItsTints();
    void pairBatchRowsNameTheirInks();
    void figuresAgreeAcrossFormats_data();
    void figuresAgreeAcrossFormats();

private:
    // An empty conditions argument means the suite's own folder. An empty locale leaves LC_ALL as
    // this process has it. Input is written to the program's standard input, which --predict - and
    // --batch - read.
    Run run(const QStringList& arguments, const QByteArray& input = {}, const QString& conditions = {},
            const QString& locale = {});

    // The temporary folder that holds MADE.ti3 and BROKEN.ti3. Condition names such as MADE and
    // BROKEN come from these file names, and the listing expects exactly these two.
    QTemporaryDir m_conditions;
    // Full path of the made press's data set, so measuredRowsGetLittleCmsDeltaE can feed the
    // press's own measurements back in as --predict input.
    QString m_pressFile;
};

// Starts the program at the compile-time path TESSELLON_CALC_PATH with a copy of the system
// environment plus the variables set below, then collects exit code, standard output and standard
// error.
Run TestColourCli::run(const QStringList& arguments, const QByteArray& input, const QString& conditions,
                       const QString& locale)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The "empty" rows of exitStatusAndMessages pass a fresh empty directory here. Every other run
    // falls back to the suite's folder.
    environment.insert(QStringLiteral("TESSELLON_CONDITIONS"),
                       conditions.isEmpty() ? m_conditions.path() : conditions);
    // Only figuresAgreeAcrossFormats sets this, to de_DE.UTF-8, so that --locale gives comma
    // decimals and semicolon-separated CSV.
    if (!locale.isEmpty())
        environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_CALC_PATH), arguments);
    process.write(input);
    // Closing the write channel gives a program that reads standard input to its end an end of
    // input. Without it, a --predict - run would wait until the 30 second timeout.
    process.closeWriteChannel();
    // On timeout the default Run comes back with exit code -1 and empty output, so the caller's
    // QCOMPARE on the exit code reports the hang.
    if (!process.waitForFinished(30000))
        return {};
    // Read after the process has finished, so both pipes hold the complete output.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Fails at once if the temporary folder could not be made, since every later run depends on the
// data sets written here.
void TestColourCli::initTestCase()
{
    QVERIFY(m_conditions.isValid());
    CgatsFixture press;
    press.descriptor = "Made press, n 2";
    // Five tint levels per ink. The tests below expect 625 patches from this, 5 × 5 × 5 × 5 for
    // the four inks, and --predict on this file gives 625 rows.
    press.rows = MadePress().rows({0, 20, 40, 70, 100});
    m_pressFile = m_conditions.filePath(QStringLiteral("MADE.ti3"));
    QVERIFY(press.writeTo(m_pressFile));
    // A data set without paper white: listed, but as unusable.
    CgatsFixture broken;
    // With no 0 level, no row has all four inks at 0, which is where the paper white would come
    // from. That makes this data set listed but unusable.
    broken.rows = MadePress().rows({20, 100});
    QVERIFY(broken.writeTo(m_conditions.filePath(QStringLiteral("BROKEN.ti3"))));
}

// The plain listing and the JSON listing both put BROKEN before MADE. The unusable set says so in
// the text, and in JSON its patch count is null rather than a number.
void TestColourCli::listsTheConditions()
{
    const Run text = run({QStringLiteral("--conditions")});
    QCOMPARE(text.exitCode, 0);
    // SkipEmptyParts drops the empty piece after the final newline, so the count is the number of
    // printed conditions.
    const QStringList lines = QString::fromUtf8(text.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QLatin1String("BROKEN")) && lines[0].contains(QLatin1String("unusable")),
             qPrintable(lines[0]));
    // The whole line is compared: name padded to a column, then the descriptor written by
    // initTestCase, then the patch count.
    QCOMPARE(lines[1], QStringLiteral("MADE    Made press, n 2 (625 patches)"));

    const Run json =
        run({QStringLiteral("--conditions"), QStringLiteral("--format"), QStringLiteral("json")});
    const QJsonArray entries = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[1].toObject().value(QLatin1String("patches")).toInt(), 625);
    QVERIFY(entries[0].toObject().value(QLatin1String("patches")).isNull());
}

// Exit status 2 is a usage or condition error, with nothing on standard output. Exit status 1 is a
// request whose row fails, reported on standard output with an empty standard error, which the
// pattern ^$ matches.
void TestColourCli::exitStatusAndMessages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("conditions"); // "empty" for a folder without any, or "" for the suite's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrPattern");

    const QStringList cmyk{"--cmyk", "40", "30", "20", "10"};
    // Lower-case "made" still finds MADE.ti3, so condition names are matched without regard to
    // case. The same holds for "broken" below.
    QTest::newRow("made press") << (QStringList{"--condition", "made"} + cmyk) << QString() << 0 << "^$";
    QTest::newRow("unknown condition lists the valid ones")
        << (QStringList{"--condition", "FOGRA99"} + cmyk) << QString() << 2
        << "^tessellon-calc: unknown print condition 'FOGRA99' \\(the conditions are BROKEN and MADE;";
    QTest::newRow("no conditions installed")
        << (QStringList{"--condition", "FOGRA39L"} + cmyk) << "empty" << 2
        << "no print condition found in .*: install the package icc-profiles-free";
    QTest::newRow("the data set names the file and what it lacks")
        << (QStringList{"--condition", "broken"} + cmyk) << QString() << 2
        << "BROKEN.ti3: the data set has no paper white";
    // A --condition value that names an existing file is read as a data set. Any readable file
    // that is not one gives this message with its path.
    QTest::newRow("a file that is no data set")
        << (QStringList{"--condition", "/etc/hostname"} + cmyk) << QString() << 2
        << "^tessellon-calc: /etc/hostname: not a characterisation data set";
    QTest::newRow("cmyk without condition") << cmyk << QString() << 2 << "--cmyk needs --condition";
    QTest::newRow("predict without condition")
        << QStringList{"--predict", "-"} << QString() << 2 << "--predict needs --condition";
    QTest::newRow("condition without a request") << QStringList{"--condition", "MADE"} << QString() << 2
                                                 << "--condition needs --cmyk C M Y K or --predict";
    QTest::newRow("three values") << QStringList{"--condition", "MADE", "--cmyk", "1", "2", "3"} << QString()
                                  << 2 << "--cmyk expected four values";
    // 100.5 is out of range for one value of the row, which fails the row with status 1 rather
    // than being a usage error with status 2.
    QTest::newRow("a value above 100 fails the row")
        << QStringList{"--condition", "MADE", "--cmyk", "40", "30", "100.5", "10"} << QString() << 1 << "^$";
    QTest::newRow("a value that is no number fails the row")
        << QStringList{"--condition", "MADE", "--cmyk", "40", "x", "20", "10"} << QString() << 1 << "^$";
    QTest::newRow("an unknown ink lists the valid ones")
        << QStringList{"--condition", "MADE", "--inks", "cyan", "orange", "--tints", "40", "60"} << QString()
        << 2 << "--inks: unknown ink 'orange' \\(the inks are cyan, magenta, yellow and black\\)";
    QTest::newRow("inks without condition") << QStringList{"--inks", "cyan", "magenta", "--tints", "40", "60"}
                                            << QString() << 2 << "--inks needs --condition";
    QTest::newRow("inks without the analysis")
        << QStringList{"--condition", "MADE", "--inks", "cyan,magenta"} << QString() << 2
        << "--inks belongs to --registration or --tints";
    QTest::newRow("condition with tints but no inks")
        << QStringList{"--condition", "MADE", "--tints", "40", "60"} << QString() << 2
        << "needs --inks INK1 INK2";
    QTest::newRow("a swatch asked with the analysis names the swatch's option")
        << (QStringList{"--registration", "40", "10", "60", "10"} + cmyk) << QString() << 2
        << "--cmyk does not go with --registration or --tints";
    // An empty string after --batch is refused in the same way as no file name at all.
    QTest::newRow("a batch of pairs without a file name")
        << QStringList{"--condition", "MADE", "--registration", "--batch", ""} << QString() << 2
        << "--batch needs a file name, or - for standard input";
    QTest::newRow("the same ink twice")
        << QStringList{"--condition", "MADE", "--inks", "cyan,cyan", "--tints", "40", "60"} << QString() << 2
        << "--inks needs two different inks";
    QTest::newRow("a tint above 100 fails the row")
        << QStringList{"--condition", "MADE", "--inks", "cyan", "magenta", "--tints", "40", "101"}
        << QString() << 1 << "^$";
    QTest::newRow("tac limit out of range")
        << (QStringList{"--condition", "MADE", "--tac-limit", "500"} + cmyk) << QString() << 2
        << "--tac-limit needs a percentage from 0 to 400";
}

// The temporary directory is made for every row, but it is only passed when the conditions column
// says "empty". Otherwise the column's text, usually empty, leads run() to the suite's folder.
void TestColourCli::exitStatusAndMessages()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, conditions);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrPattern);
    QTemporaryDir empty;
    const Run result = run(arguments, {}, conditions == QLatin1String("empty") ? empty.path() : conditions);
    QCOMPARE(result.exitCode, exitCode);
    const QString errors = QString::fromUtf8(result.err);
    QVERIFY2(errors.contains(QRegularExpression(stderrPattern)), qPrintable(errors));
    // Exit status 2 must leave standard output empty. Exit status 1 must still write the failed
    // row, whose error starts with "Error: ".
    if (exitCode == 2)
        QVERIFY(result.out.isEmpty());
    if (exitCode == 1)
        QVERIFY(result.out.contains("Error: "));
}

// Both key lists are sorted before comparing, so only the set of keys matters, not the order the
// program writes them in.
void TestColourCli::swatchInJson()
{
    const Run result = run({"--condition", "MADE", "--cmyk", "40", "30", "20", "10", "--format", "json"});
    QCOMPARE(result.exitCode, 0);
    const QJsonObject swatch = QJsonDocument::fromJson(result.out).object();
    QStringList keys{"condition", "c",        "m",       "y",           "k",       "lab",
                     "srgb",      "in_gamut", "tac",     "tac_printed", "layers0", "layers1",
                     "layers2",   "layers3",  "layers4", "areas",       "note",    "error"};
    std::sort(keys.begin(), keys.end());
    QStringList got = swatch.keys();
    std::sort(got.begin(), got.end());
    QCOMPARE(got, keys);
    QCOMPARE(swatch.value("condition").toString(), QStringLiteral("MADE"));
    // The tac key is the plain sum of the typed values: 40 + 30 + 20 + 10 = 100.
    QCOMPARE(swatch.value("tac").toDouble(), 100.0);
    QVERIFY(swatch.value("srgb").toString().contains(QRegularExpression("^#[0-9a-f]{6}$")));
    QCOMPARE(swatch.value("lab").toObject().keys(), (QStringList{"L", "a", "b"}));

    // The layers and the areas account for the paper once, and the mean
    // number of layers is the printed coverage.
    double layers = 0;
    double meanLayers = 0;
    // layersN is the percentage of paper under N ink layers. Their sum must be 100 within
    // rounding. The mean layer count, the sum of N × layersN / 100, equals tac_printed / 100; for
    // a tac_printed of 110.5 that is 1.105 layers.
    for (int n = 0; n <= 4; ++n) {
        layers += swatch.value(QStringLiteral("layers%1").arg(n)).toDouble();
        meanLayers += n * swatch.value(QStringLiteral("layers%1").arg(n)).toDouble() / 100;
    }
    QVERIFY(std::abs(layers - 100) < 0.03);
    QVERIFY(std::abs(meanLayers - swatch.value("tac_printed").toDouble() / 100) < 0.001);
    const QJsonObject areas = swatch.value("areas").toObject();
    // One area for each combination of the four inks, paper alone included: 2 to the power 4 is
    // 16, the same sixteen area_ columns the CSV header in figuresAgreeAcrossFormats_data names.
    QCOMPARE(areas.size(), 16);
    double covered = 0;
    for (const QJsonValue area : areas)
        covered += area.toDouble();
    QVERIFY(std::abs(covered - 100) < 0.05);
    // The made press gains 0.15 t (1 - t): 40, 30, 20 and 10 % print 110.5 %
    // together, which the fitted curves find again.
    const double printed = swatch.value("tac_printed").toDouble();
    // Traced: 40 % gains 0.15 × 0.4 × 0.6 = 3.6 to 43.6; 30 % gains 3.15 to 33.15; 20 % gains 2.4
    // to 22.4; 10 % gains 1.35 to 11.35. Together that is 110.5, and the 0.5 margin allows for the
    // fitted curves.
    QVERIFY2(std::abs(printed - 110.5) < 0.5, qPrintable(QString::number(printed)));

    // Printed coverages are taken as they are.
    const Run effective =
        run({"--condition", "MADE", "--effective", "--cmyk", "40", "30", "20", "10", "--format", "json"});
    // With --effective no gain is added, so tac_printed equals the typed sum of 100.
    QCOMPARE(QJsonDocument::fromJson(effective.out).object().value("tac_printed").toDouble(), 100.0);
}

// The request below sums to 100 + 100 + 100 + 0 = 300 %. The note appears only when the limit is
// strictly below that sum, so a limit of exactly 300 gives none.
void TestColourCli::tacLimitNote_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("noted");
    QTest::newRow("below the sum") << "299.9" << true;
    QTest::newRow("at the sum") << "300" << false;
    QTest::newRow("above the sum") << "320" << false;
}

void TestColourCli::tacLimitNote()
{
    QFETCH(QString, limit);
    QFETCH(bool, noted);
    const Run result = run({"--condition", "MADE", "--cmyk", "100", "100", "100", "0", "--tac-limit", limit});
    QCOMPARE(result.exitCode, 0);
    // The note repeats the limit as it was typed, so "299.9" must appear in it digit for digit.
    QCOMPARE(
        result.out.contains("Note: the total area coverage exceeds the limit of " + limit.toUtf8() + " %"),
        noted);
}

void TestColourCli::predictsEachRowInOrder()
{
    // One row out per row in, the failed ones included, in the input's order.
    const QByteArray input = "c,m,y,k\n0,0,0,0\n\n100,100,100,100\n10,20,30\n50,50,50,101\n40,30,20,10\n";
    const Run csv = run({"--condition", "MADE", "--predict", "-"}, input);
    // Two rows fail, so the exit status is 1, yet all rows are still written.
    QCOMPARE(csv.exitCode, 1);
    const QStringList lines = QString::fromUtf8(csv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header plus five rows. lines[1] is the all-zero row, whose L of 95-point-something is
    // the made press's paper.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("c,m,y,k,L,a,b,error"));
    QVERIFY(lines[1].startsWith(QLatin1String("0.00,0.00,0.00,0.00,95.")));
    // The message contains commas, so the CSV writer quotes it.
    QVERIFY(lines[3].endsWith(QLatin1String("\"expected four values c,m,y,k, got 3\"")));
    QVERIFY(lines[4].endsWith(QLatin1String("'101' is outside 0 to 100")));

    const Run json = run({"--condition", "MADE", "--predict", "-", "--format", "json"}, input);
    const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(rows.size(), 5);
    QList<int> lineNumbers;
    for (const QJsonValue row : rows)
        lineNumbers << row.toObject().value("line").toInt();
    QCOMPARE(lineNumbers, (QList<int>{2, 4, 5, 6, 7}));
    // The same colour as --cmyk gives, and the same as the CSV's.
    const Run swatch = run({"--condition", "MADE", "--cmyk", "40", "30", "20", "10", "--format", "json"});
    const QJsonObject lab = QJsonDocument::fromJson(swatch.out).object().value("lab").toObject();
    for (const char* part : {"L", "a", "b"})
        QCOMPARE(rows[4].toObject().value(part).toDouble(), lab.value(part).toDouble());
    QVERIFY(rows[2].toObject().value("L").isNull());
}

// The data set's 625 patches give 625 rows plus the header. Every 37th row is checked, rows 1, 38,
// and so on up to 593, which is 17 rows.
void TestColourCli::measuredRowsGetLittleCmsDeltaE()
{
    // The made press's own data set as input: each row's ΔE00 is the one
    // Little CMS gives between the predicted and the measured colour (up to
    // the two decimals both are written with), and the text ends with the
    // summaries.
    const Run csv = run({"--condition", "MADE", "--predict", m_pressFile});
    QCOMPARE(csv.exitCode, 0);
    const QStringList lines = QString::fromUtf8(csv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 626);
    QCOMPARE(lines[0], QStringLiteral("c,m,y,k,L,a,b,de00,error"));
    const MadePress press;
    for (int i = 1; i < lines.size(); i += 37) {
        const QStringList fields = lines[i].split(QLatin1Char(','));
        const auto measured = press.xyz(
            {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble()});
        // MadePress gives XYZ on a 0 to 100 scale, while Little CMS works with Y of 1 for white.
        // Dividing by 100 lets cmsXYZ2Lab with the D50 white give the reference Lab.
        const cmsCIEXYZ xyz{measured[0] / 100, measured[1] / 100, measured[2] / 100};
        cmsCIELab reference;
        cmsXYZ2Lab(cmsD50_XYZ(), &reference, &xyz);
        const cmsCIELab predicted{fields[4].toDouble(), fields[5].toDouble(), fields[6].toDouble()};
        // CIEDE2000 with weights 1, 1, 1. The 0.02 margin covers the two-decimal rounding of both
        // the predicted Lab and the program's de00.
        const double expected = cmsCIE2000DeltaE(&predicted, &reference, 1, 1, 1);
        QVERIFY2(std::abs(fields[7].toDouble() - expected) < 0.02, qPrintable(lines[i]));
    }

    const Run text = run({"--condition", "MADE", "--predict", m_pressFile, "--format", "text"});
    const QString out = QString::fromUtf8(text.out);
    // The text format ends with summary lines: mean, 95th percentile and maximum over all 625
    // patches, then the same over the three- and four-ink patches.
    QVERIFY(out.contains(QRegularExpression("\nΔE00 over all patches \\(625\\): mean \\d+\\.\\d\\d, 95th "
                                            "percentile \\d+\\.\\d\\d, maximum \\d+\\.\\d\\d\n"
                                            "ΔE00 over the three- and four-ink patches \\(\\d+\\): mean ")));
}

// moves is true when both tints leave part of the paper bare and part covered, so shifting one
// plate changes what overlaps. At 0 % one ink is absent, and at 100 % its solid lies under every
// dot of the other wherever it shifts, so every ΔE is zero.
void TestColourCli::pairColour_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("moves");
    QTest::newRow("tints at half") << QStringList{"--inks", "cyan", "magenta", "--tints", "50", "50"} << true;
    // --registration takes four plate values, 40 10 60 10 here. The inks come as one
    // comma-separated argument instead of two separate ones.
    QTest::newRow("plates, inks in one argument, other shape") << QStringList{"--registration",
                                                                              "--shape",
                                                                              "square",
                                                                              "--inks",
                                                                              "black,yellow",
                                                                              "40",
                                                                              "10",
                                                                              "60",
                                                                              "10"}
                                                               << true;
    QTest::newRow("one tint absent") << QStringList{"--inks", "cyan", "magenta", "--tints", "0", "65"}
                                     << false;
    QTest::newRow("one tint solid") << QStringList{"--inks", "magenta", "yellow",  "--tints",
                                                   "30",     "100",     "--shape", "round"}
                                    << false;
}

// Each row's arguments are appended after the condition and JSON format, and the key set is
// compared sorted, as in swatchInJson.
void TestColourCli::pairColour()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, moves);
    const Run result = run(QStringList{"--condition", "MADE", "--format", "json"} + arguments);
    QCOMPARE(result.exitCode, 0);
    const QJsonObject pair = QJsonDocument::fromJson(result.out).object();
    QStringList keys{"condition",
                     "ink1",
                     "ink2",
                     "tint1",
                     "tint2",
                     "lab_register",
                     "lab_beside",
                     "lab_rotated",
                     "srgb_register",
                     "srgb_beside",
                     "de00_random_mean",
                     "de00_random_p95",
                     "de00_gaussian_mean",
                     "de00_gaussian_p95",
                     "de00_max",
                     "de00_rotated",
                     "error"};
    std::sort(keys.begin(), keys.end());
    QStringList got = pair.keys();
    std::sort(got.begin(), got.end());
    QCOMPARE(got, keys);
    const double mean = pair.value("de00_random_mean").toDouble();
    const double p95 = pair.value("de00_random_p95").toDouble();
    const double largest = pair.value("de00_max").toDouble();
    if (moves) {
        // Dots beside dots of two inks print a far darker colour than dots
        // on dots; a normal register error of 20 µm moves it less than all
        // offsets alike.
        QVERIFY2(largest > 5, qPrintable(QString::number(largest)));
        // The figures must be ordered: mean, then 95th percentile, then maximum.
        QVERIFY(mean > 0 && mean <= p95 && p95 <= largest);
        // The Gaussian register error must have a smaller mean than the uniform random offsets.
        QVERIFY(pair.value("de00_gaussian_mean").toDouble() < mean);
        // A lower L means darker, so dots beside dots must print darker than dots on dots.
        QVERIFY(pair.value("lab_beside").toObject().value("L").toDouble()
                < pair.value("lab_register").toObject().value("L").toDouble());
    } else {
        for (const char* key : {"de00_random_mean", "de00_random_p95", "de00_gaussian_mean",
                                "de00_gaussian_p95", "de00_max", "de00_rotated"})
            QCOMPARE(pair.value(key).toDouble(), 0.0);
    }
}

void TestColourCli::rotatedPairIsTheSwatchOfItsTints()
{
    // The pair at different angles is Demichel's: the swatch of the same two
    // printed tints.
    const Run pair =
        run({"--condition", "MADE", "--format", "json", "--inks", "yellow", "cyan", "--tints", "35", "70"});
    const Run swatch =
        run({"--condition", "MADE", "--format", "json", "--effective", "--cmyk", "70", "0", "35", "0"});
    QCOMPARE(pair.exitCode, 0);
    QCOMPARE(swatch.exitCode, 0);
    const QJsonObject rotated = QJsonDocument::fromJson(pair.out).object().value("lab_rotated").toObject();
    const QJsonObject lab = QJsonDocument::fromJson(swatch.out).object().value("lab").toObject();
    // The Lab objects are compared whole, so all three components must be equal to the written two
    // decimals.
    QCOMPARE(rotated, lab);
}

void TestColourCli::pairBatchRowsNameTheirInks()
{
    // Rows name their inks in two last fields, or take those of --inks; a
    // row with an unknown ink or none fails alone.
    const QByteArray rows =
        "tint1,tint2,ink1,ink2\n50,50\n40,60,Black,yellow\n30,20,cyan,orange\n20,20,cyan,cyan\n";
    const Run withDefault =
        run({"--condition", "MADE", "--tints", "--inks", "cyan,magenta", "--batch", "-", "--format", "json"},
            rows);
    // Two rows fail, so the status is 1, but all four answers are written.
    QCOMPARE(withDefault.exitCode, 1);
    const QJsonArray answers = QJsonDocument::fromJson(withDefault.out).array();
    QCOMPARE(answers.size(), 4);
    QCOMPARE(answers[0].toObject().value("line").toInt(), 2);
    QCOMPARE(answers[0].toObject().value("ink2").toString(), QStringLiteral("magenta"));
    // "Black" comes back as "black", so ink names are matched without regard to case and written
    // in lower case.
    QCOMPARE(answers[1].toObject().value("ink1").toString(), QStringLiteral("black"));
    QCOMPARE(answers[1].toObject().value("tint2").toDouble(), 60.0);
    QVERIFY(answers[1].toObject().value("error").isNull());
    QVERIFY(answers[2].toObject().value("error").toString().contains("unknown ink 'orange'"));
    QVERIFY(answers[3].toObject().value("error").toString().contains("the same"));

    // The batch's first row is the single pair's answer.
    const Run single =
        run({"--condition", "MADE", "--tints", "50", "50", "--inks", "cyan", "magenta", "--format", "json"});
    QJsonObject alone = QJsonDocument::fromJson(single.out).object();
    QJsonObject first = answers[0].toObject();
    // The single request has no "line" key, so it is removed before the two objects are compared
    // whole.
    first.remove("line");
    QCOMPARE(first, alone);

    // With --registration and no --inks, a row of four numbers has no ink names, and it fails on
    // its own.
    const Run withoutInks = run({"--condition", "MADE", "--registration", "--batch", "-"}, "40,10,60,10\n");
    QCOMPARE(withoutInks.exitCode, 1);
    QVERIFY(withoutInks.out.contains("the row names no inks"));
}

// For each request: its arguments, the standard input it reads, the exact CSV header, and how many
// leading figures the text shows as typed, not in two-decimal form.
void TestColourCli::figuresAgreeAcrossFormats_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("typedInText"); // the leading numbers the text shows as typed

    QTest::newRow("swatch")
        << QStringList{"--cmyk", "12.5", "50", "77.5", "3"} << QByteArray()
        << "condition,c,m,y,k,L,a,b,srgb,in_gamut,tac,tac_printed,layers0,layers1,layers2,"
           "layers3,layers4,area_paper,area_c,area_m,area_cm,area_y,area_cy,area_my,area_cmy,"
           "area_k,area_ck,area_mk,area_cmk,area_yk,area_cyk,area_myk,area_cmyk,note,error"
        << 0;
    // The prediction's text repeats c, m, y and k as typed, for example 12,5 rather than 12,50, so
    // the first 4 figures are not searched for there.
    QTest::newRow("prediction") << QStringList{"--predict", "-"} << QByteArray("12.5,50,77.5,3\n")
                                << "c,m,y,k,L,a,b,error" << 4;
    QTest::newRow("pair")
        << QStringList{"--inks", "cyan", "magenta", "--tints", "62.5", "37.5"} << QByteArray()
        << "condition,ink1,ink2,tint1,tint2,lab_register_L,lab_register_a,lab_register_b,"
           "lab_beside_L,lab_beside_a,lab_beside_b,lab_rotated_L,lab_rotated_a,lab_rotated_b,"
           "srgb_register,srgb_beside,de00_random_mean,de00_random_p95,de00_gaussian_mean,"
           "de00_gaussian_p95,de00_max,de00_rotated,error"
        << 0;
}

// Every number of a colour request is a figure in the result form: two
// decimals, in JSON with a point, in CSV and text with the separators
// --locale gives; the three formats write the same digits in the same order,
// under the keys they have always had.
void TestColourCli::figuresAgreeAcrossFormats()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, header);
    QFETCH(int, typedInText);
    const QString german = QStringLiteral("de_DE.UTF-8");
    const QStringList base = QStringList{"--condition", "MADE"} + arguments;
    const Run json = run(base + QStringList{"--format", "json"}, input);
    const Run csv = run(base + QStringList{"--format", "csv"}, input);
    QByteArray localeInput = input;
    // Field commas become semicolons first, then points become decimal commas. In the other order,
    // the new decimal commas would turn into semicolons. For example 12.5,50,77.5,3 becomes
    // 12,5;50;77,5;3.
    localeInput.replace(',', ';').replace('.', ',');
    QStringList localeBase = base;
    // Only arguments that are wholly a decimal number change, so 12.5 becomes 12,5 while 50,
    // option names and ink names stay as they are.
    localeBase.replaceInStrings(QRegularExpression("^(\\d+)\\.(\\d+)$"), QStringLiteral("\\1,\\2"));
    const Run localeCsv =
        run(localeBase + QStringList{"--format", "csv", "--locale"}, localeInput, {}, german);
    const Run localeText =
        run(localeBase + QStringList{"--format", "text", "--locale"}, localeInput, {}, german);
    for (const Run* result : {&json, &csv, &localeCsv, &localeText})
        QCOMPARE(result->exitCode, 0);

    QStringList numbers;
    // Picks each JSON member whose value starts with a digit or a minus sign, nested Lab members
    // included. Quoted strings, booleans and nulls do not match. Prediction rows carry "line", an
    // integer, which is skipped.
    const QRegularExpression member(QStringLiteral("\"(\\w+)\": (-?[0-9][^,}\\s]*)"));
    for (const QRegularExpressionMatch& match : member.globalMatch(QString::fromUtf8(json.out))) {
        if (match.captured(1) == QLatin1String("line"))
            continue;
        QVERIFY2(match.captured(2).contains(QRegularExpression("^-?\\d+\\.\\d\\d$")),
                 qPrintable(match.captured()));
        numbers << match.captured(2);
    }
    // Seven is the prediction's count, c, m, y, k, L, a and b, the fewest of the three requests.
    QVERIFY(numbers.size() >= 7);

    const QStringList lines = QString::fromUtf8(csv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], header);
    const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    // Filtering for two-decimal numbers drops the CSV's text fields, such as the condition, the
    // srgb value and an empty note or error. What is left must be the JSON's figures in the same
    // order.
    QCOMPARE(lines[1].split(QLatin1Char(',')).filter(number), numbers);

    QStringList localeNumbers = numbers;
    localeNumbers.replaceInStrings(QStringLiteral("."), QStringLiteral(","));
    const QStringList localeLines =
        QString::fromUtf8(localeCsv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(localeLines.size(), 2);
    // In the locale CSV the header is the same, with semicolons between the columns.
    QCOMPARE(localeLines[0], QString(header).replace(QLatin1Char(','), QLatin1Char(';')));
    QCOMPARE(localeLines[1].split(QLatin1Char(';')).filter(QRegularExpression("^-?\\d+,\\d\\d$")),
             localeNumbers);

    // Text shows them in the same order, each once in its place.
    const QString text = QString::fromUtf8(localeText.out);
    // Each figure is searched only after the end of the previous match, so the order is enforced.
    // The lookarounds keep 1,05 from matching inside 11,05 or 1,055.
    qsizetype from = 0;
    for (const QString& figure : localeNumbers.mid(typedInText)) {
        const QRegularExpressionMatch found =
            QRegularExpression(
                QStringLiteral("(?<![\\d,])%1(?![\\d,])").arg(QRegularExpression::escape(figure)))
                .match(text, from);
        QVERIFY2(found.hasMatch(), qPrintable(figure + QLatin1String(" after ") + text.mid(from, 40)));
        from = found.capturedEnd();
    }
}

// Only child processes are started and no widgets are made, so no GUI application object is
// needed.
QTEST_GUILESS_MAIN(TestColourCli)
#include "tst_colourcli.moc"
