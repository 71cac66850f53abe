// The colour model: its fit to a data set, the areas it weighs the ink
// combinations by, and its accuracy on the print conditions installed here.
#include "colour/Accuracy.h"
#include "colour/CharacterisationSet.h"
#include "colour/Colorimetry.h"
#include "colour/Demichel.h"
#include "colour/PairAreas.h"
#include "colour/PairShift.h"
#include "colour/PrintModel.h"
#include "support/CgatsFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(colour::InkValues)

namespace {

const colour::PrintModel& madePressModel()
{
    static const colour::PrintModel model = [] {
        QTemporaryDir folder;
        CgatsFixture fixture;
        fixture.rows = MadePress().rows({0, 20, 40, 70, 100});
        const QString path = folder.filePath(QStringLiteral("made.ti3"));
        fixture.writeTo(path);
        return colour::PrintModel::fit(colour::readCharacterisationSet(path));
    }();
    return model;
}

double sum(const colour::CombinationAreas& areas)
{
    double total = 0;
    for (double area : areas)
        total += area;
    return total;
}

double meanLayers(const colour::CombinationAreas& areas)
{
    const auto shares = colour::layerShares(areas);
    double mean = 0;
    for (int layers = 0; layers < int(shares.size()); ++layers)
        mean += layers * shares[std::size_t(layers)];
    return mean;
}

} // namespace

class TestPrintModel : public QObject {
    Q_OBJECT

private slots:
    void fitRecoversTheMadePress();
    void areasCoverThePaperOnce_data();
    void areasCoverThePaperOnce();
    void pairWithOneInkAtAnEndDoesNotShift_data();
    void pairWithOneInkAtAnEndDoesNotShift();
    void rotatedPairIsDemichel();
    void pairShiftOverAMap_data();
    void pairShiftOverAMap();
    void accuracyOnInstalledConditions_data();
    void accuracyOnInstalledConditions();
};

void TestPrintModel::fitRecoversTheMadePress()
{
    // A press of the model's own family (n = 2, Demichel, no spreading): the
    // fit must find it again from the ramps and the two-ink patches alone,
    // and then predict the three- and four-ink patches it never saw.
    const colour::PrintModel& model = madePressModel();
    for (double n : model.exponents())
        QVERIFY2(std::abs(n - 2.0) < 0.15, qPrintable(QString::number(n)));
    const MadePress press;
    std::vector<double> unseen;
    const QList<double> levels{0, 10, 50, 85, 100};
    for (double c : levels)
        for (double m : levels)
            for (double y : levels)
                for (double k : levels) {
                    const colour::InkValues tones{c, m, y, k};
                    const auto measured = press.xyz(tones);
                    unseen.push_back(
                        colour::deltaE00(colour::labFromXyz(model.colourOfTones(tones)),
                                         colour::labFromXyz({measured[0], measured[1], measured[2]})));
                }
    const colour::DifferenceSummary summary = colour::summarise(unseen);
    QVERIFY2(summary.mean < 0.3 && summary.maximum < 1.0,
             qPrintable(QStringLiteral("mean %1, max %2").arg(summary.mean).arg(summary.maximum)));
    // No ink prints nothing; a solid covers all, whatever lies beneath.
    QCOMPARE(model.effectiveCoverages({0, 0, 0, 0}), (colour::InkValues{0, 0, 0, 0}));
    QCOMPARE(model.effectiveCoverages({100, 100, 100, 100}), (colour::InkValues{1, 1, 1, 1}));
}

void TestPrintModel::areasCoverThePaperOnce_data()
{
    QTest::addColumn<colour::InkValues>("coverages");
    QTest::addColumn<double>("pairCoverage"); // of cyan and magenta, as a share of the bounds' span
    QTest::newRow("no ink") << colour::InkValues{0, 0, 0, 0} << 0.5;
    QTest::newRow("all solid") << colour::InkValues{1, 1, 1, 1} << 0.5;
    QTest::newRow("pair at dots on dots") << colour::InkValues{0.5, 0.3, 0.2, 0.1} << 0.0;
    QTest::newRow("pair dots beside") << colour::InkValues{0.5, 0.3, 0.2, 0.1} << 1.0;
    QTest::newRow("pair overlapping past full") << colour::InkValues{0.7, 0.6, 0, 0.4} << 1.0;
    QTest::newRow("pair in between") << colour::InkValues{0.05, 0.95, 0.5, 0.5} << 0.37;
    QTest::newRow("one ink of the pair solid") << colour::InkValues{1, 0.4, 0.3, 0} << 0.5;
}

void TestPrintModel::areasCoverThePaperOnce()
{
    QFETCH(colour::InkValues, coverages);
    QFETCH(double, pairCoverage);
    const double low = std::max(coverages[0], coverages[1]);
    const double high = std::min(1.0, coverages[0] + coverages[1]);
    const colour::CombinationAreas demichel = colour::demichelAreas(coverages);
    const colour::CombinationAreas pair = colour::pairAreas(
        coverages, colour::Ink::Cyan, colour::Ink::Magenta, low + pairCoverage * (high - low));
    const double inks = coverages[0] + coverages[1] + coverages[2] + coverages[3];
    for (const colour::CombinationAreas& areas : {demichel, pair}) {
        QVERIFY(std::abs(sum(areas) - 1) < 1e-12);
        for (double area : areas)
            QVERIFY(area >= 0);
        // However the dots lie, each ink covers its own share: the mean
        // number of layers is the sum of the coverages.
        QVERIFY(std::abs(meanLayers(areas) - inks) < 1e-12);
    }
}

void TestPrintModel::pairWithOneInkAtAnEndDoesNotShift_data()
{
    QTest::addColumn<colour::InkValues>("coverages");
    QTest::newRow("cyan absent") << colour::InkValues{0, 0.45, 0.2, 0};
    QTest::newRow("cyan solid") << colour::InkValues{1, 0.45, 0.2, 0};
    QTest::newRow("magenta absent") << colour::InkValues{0.6, 0, 0, 0.3};
    QTest::newRow("magenta solid") << colour::InkValues{0.6, 1, 0, 0.3};
}

void TestPrintModel::pairWithOneInkAtAnEndDoesNotShift()
{
    // Where one ink is absent or solid, where the other's dots land makes no
    // difference: the colour is the same to the last bit at every offset.
    QFETCH(colour::InkValues, coverages);
    const colour::PrintModel& model = madePressModel();
    const colour::Lab reference = colour::labFromXyz(
        model.colourOfAreas(colour::pairAreas(coverages, colour::Ink::Cyan, colour::Ink::Magenta, 0)));
    for (double covered : {0.0, 0.3, 0.45, 0.6, 0.9, 1.0}) {
        const colour::Lab shifted = colour::labFromXyz(model.colourOfAreas(
            colour::pairAreas(coverages, colour::Ink::Cyan, colour::Ink::Magenta, covered)));
        QCOMPARE(colour::deltaE00(reference, shifted), 0.0);
    }
}

void TestPrintModel::rotatedPairIsDemichel()
{
    // Screens at different angles overlap by chance: the pair's coverage is
    // then a1 + a2 - a1 a2, which must give Demichel's colour.
    const colour::PrintModel& model = madePressModel();
    const colour::InkValues coverages{0.35, 0.2, 0.6, 0.15};
    for (auto [first, second] : {std::pair(colour::Ink::Cyan, colour::Ink::Yellow),
                                 std::pair(colour::Ink::Black, colour::Ink::Magenta)}) {
        const double a1 = coverages[int(first)];
        const double a2 = coverages[int(second)];
        const colour::Lab rotated = colour::labFromXyz(
            model.colourOfAreas(colour::pairAreas(coverages, first, second, a1 + a2 - a1 * a2)));
        const colour::Lab demichel = colour::labFromXyz(model.colourOfCoverages(coverages));
        QVERIFY(colour::deltaE00(rotated, demichel) < 1e-9);
    }
}

void TestPrintModel::pairShiftOverAMap_data()
{
    QTest::addColumn<colour::InkValues>("coverages");
    QTest::addColumn<bool>("moves");
    QTest::newRow("cyan and magenta at half") << colour::InkValues{0.5, 0.5, 0, 0} << true;
    QTest::newRow("unequal, with yellow at its own angle") << colour::InkValues{0.7, 0.2, 0.4, 0} << true;
    QTest::newRow("cyan absent") << colour::InkValues{0, 0.5, 0.3, 0.1} << false;
    QTest::newRow("magenta solid") << colour::InkValues{0.35, 1, 0, 0} << false;
}

void TestPrintModel::pairShiftOverAMap()
{
    // A map whose coverage runs from dots on dots at (0, 0) to dots beside
    // dots at the centre, as the analysis's maps do; the figures read off the
    // coverage steps must agree with ΔE00 computed at every point.
    QFETCH(colour::InkValues, coverages);
    QFETCH(bool, moves);
    const colour::PrintModel& model = madePressModel();
    const int n = 64;
    const double low = std::max(coverages[0], coverages[1]);
    const double high = std::min(1.0, coverages[0] + coverages[1]);
    std::vector<double> map(static_cast<std::size_t>(n * n));
    std::vector<double> weights(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        weights[std::size_t(i)] = std::exp(-0.5 * std::pow(std::min(i, n - i) / (0.1 * n), 2));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double shape = (std::sin(M_PI * i / n) * std::sin(M_PI * i / n)
                                  + std::sin(M_PI * j / n) * std::sin(M_PI * j / n))
                                 / 2;
            map[std::size_t(j * n + i)] = 100 * (low + (high - low) * shape);
        }
    const colour::PairShift shift =
        colour::pairShift(model, coverages, colour::Ink::Cyan, colour::Ink::Magenta, map, n, weights);

    std::vector<double> each;
    double weighted = 0;
    double weightSum = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double difference = colour::deltaE00(
                shift.atRegister,
                colour::labFromXyz(model.colourOfAreas(colour::pairAreas(
                    coverages, colour::Ink::Cyan, colour::Ink::Magenta, map[std::size_t(j * n + i)] / 100))));
            each.push_back(difference);
            weighted += weights[std::size_t(i)] * weights[std::size_t(j)] * difference;
            weightSum += weights[std::size_t(i)] * weights[std::size_t(j)];
        }
    const colour::DifferenceSummary uniform = colour::summarise(each);
    QVERIFY2(std::abs(shift.randomMean - uniform.mean) < 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(shift.randomMean).arg(uniform.mean)));
    QVERIFY(std::abs(shift.randomP95 - uniform.p95) < 0.05);
    QVERIFY(std::abs(shift.maximum - uniform.maximum) < 1e-9);
    QVERIFY(std::abs(shift.gaussianMean - weighted / weightSum) < 0.01);
    QVERIFY(shift.gaussianMean < shift.randomMean || !moves);
    QVERIFY(std::abs(colour::deltaE00(shift.rotated, colour::labFromXyz(model.colourOfCoverages(coverages))))
            < 1e-12);
    if (moves) {
        QVERIFY(shift.maximum > 1);
        QCOMPARE(
            colour::deltaE00(shift.beside, colour::labFromXyz(model.colourOfAreas(colour::pairAreas(
                                               coverages, colour::Ink::Cyan, colour::Ink::Magenta, high)))),
            0.0);
    } else {
        // One ink absent or solid: nothing moves, to the last bit.
        for (double figure : {shift.randomMean, shift.randomP95, shift.gaussianMean, shift.gaussianP95,
                              shift.maximum, shift.rotatedFromRegister})
            QCOMPARE(figure, 0.0);
    }
}

void TestPrintModel::accuracyOnInstalledConditions_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name :
         {"FOGRA28L", "FOGRA29L", "FOGRA30L", "FOGRA39L", "FOGRA40L", "TR002", "TR003", "TR005", "TR006"})
        QTest::newRow(name) << QStringLiteral("/usr/share/color/icc/%1.ti3").arg(QLatin1String(name));
}

void TestPrintModel::accuracyOnInstalledConditions()
{
    // The model fitted to a data set predicts all of its patches, the three-
    // and four-ink ones it never saw included, within a mean ΔE00 of 1.5 and
    // a 95th percentile of 3.  bench/colour.md has the figures.
    QFETCH(QString, file);
    if (!QFileInfo::exists(file))
        QSKIP("the print condition is not installed (icc-profiles-free)");
    const colour::DataTable table = colour::readDataTable(file);
    const colour::PrintModel model = colour::PrintModel::fit(colour::characterisationFromTable(table, file));
    std::vector<double> all;
    std::vector<double> many;
    for (const colour::TableRow& row : colour::tableRows(table, file)) {
        const double difference =
            colour::deltaE00(colour::labFromXyz(model.colourOfTones(row.tones)), row.lab);
        all.push_back(difference);
        if ((row.tones[0] > 0) + (row.tones[1] > 0) + (row.tones[2] > 0) + (row.tones[3] > 0) >= 3)
            many.push_back(difference);
    }
    for (const std::vector<double>* differences : {&all, &many}) {
        const colour::DifferenceSummary summary = colour::summarise(*differences);
        QVERIFY(summary.count > 500);
        QVERIFY2(summary.mean <= 1.5 && summary.p95 <= 3.0,
                 qPrintable(QStringLiteral("mean %1, p95 %2").arg(summary.mean).arg(summary.p95)));
    }
}

QTEST_GUILESS_MAIN(TestPrintModel)
#include "tst_printmodel.moc"
