// The pair's colour as the registration window shows it: ΔE00 from perfect
// register at every offset of the shown map, the mean colour under the
// register error, and the figures taken from tessellon-calc's coarser map
// whatever the size of the shown one.
#include "colour/CharacterisationSet.h"
#include "colour/Colorimetry.h"
#include "colour/PairColour.h"
#include "colour/PrintModel.h"
#include "model/Registration.h"
#include "support/CgatsFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const colour::PrintModel& madePressModel()
{
    static const colour::PrintModel model = [] {
        QTemporaryDir folder;
        CgatsFixture fixture;
        fixture.rows = MadePress().rows({0, 25, 50, 75, 100});
        const QString path = folder.filePath(QStringLiteral("made.ti3"));
        fixture.writeTo(path);
        return colour::PrintModel::fit(colour::readCharacterisationSet(path));
    }();
    return model;
}

model::RegistrationRequest request(model::DotShape shape, double tint1, double tint2, double sigma, int grid)
{
    model::RegistrationRequest r;
    r.shape = shape;
    r.tint1 = tint1;
    r.tint2 = tint2;
    r.sigmaMicrometres = sigma;
    r.gridSize = grid;
    return r;
}

colour::PairColour pairOn(const model::RegistrationRequest& r, colour::Ink first = colour::Ink::Cyan,
                          colour::Ink second = colour::Ink::Magenta)
{
    return colour::pairColour(madePressModel(), QStringLiteral("made"), first, second, r,
                              model::analyseRegistration(r));
}

} // namespace

class TestPairColour : public QObject {
    Q_OBJECT

private slots:
    void differencesOverTheMap_data();
    void differencesOverTheMap();
    void figuresFromTheProgramsMap();
    void meanColourUnderTheRegisterError();
};

void TestPairColour::differencesOverTheMap_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("tint1");
    QTest::addColumn<double>("tint2");
    QTest::newRow("round 50/50") << int(model::DotShape::Round) << 50.0 << 50.0;
    QTest::newRow("simple-dot 40/70") << int(model::DotShape::SimpleDot) << 40.0 << 70.0;
    QTest::newRow("ellipse 60/40") << int(model::DotShape::Ellipse) << 60.0 << 40.0;
}

// None at dot-on-dot, the largest where the pair covers the most, every
// point on the scale the legend draws.
void TestPairColour::differencesOverTheMap()
{
    QFETCH(int, shape);
    QFETCH(double, tint1);
    QFETCH(double, tint2);
    const model::RegistrationRequest r = request(model::DotShape(shape), tint1, tint2, 20, 128);
    const model::RegistrationAnalysis analysis = model::analyseRegistration(r);
    const colour::PairColour pair = colour::pairColour(madePressModel(), QStringLiteral("made"),
                                                       colour::Ink::Cyan, colour::Ink::Yellow, r, analysis);
    QCOMPARE(pair.gridSize, analysis.gridSize);
    QCOMPARE(pair.differences.size(), analysis.map.size());
    QCOMPARE(pair.differences[0], 0.0);
    const auto largest = std::max_element(pair.differences.begin(), pair.differences.end());
    QVERIFY(*largest > 1);
    QVERIFY(qAbs(*largest - pair.largestDifference) < 1e-9);
    QVERIFY(std::all_of(pair.differences.begin(), pair.differences.end(),
                        [&](double d) { return d >= 0 && d <= pair.largestDifference + 1e-9; }));
    // The colour moves with the coverage: the most covered offset is the most moved.
    const auto mostCovered = std::max_element(analysis.map.begin(), analysis.map.end());
    QVERIFY(qAbs(pair.differences[std::size_t(mostCovered - analysis.map.begin())] - *largest) < 1e-6);
    // The dots beside each other are that offset's colour.
    QVERIFY(colour::deltaE00(pair.shift.atRegister, pair.shift.beside) > *largest - 0.05);
}

// The same figures whatever grid the window shows: they are the program's.
void TestPairColour::figuresFromTheProgramsMap()
{
    const colour::PairColour fine = pairOn(request(model::DotShape::Round, 50, 50, 20, 512));
    const colour::PairColour coarse =
        pairOn(request(model::DotShape::Round, 50, 50, 20, model::CalcRegistrationGrid));
    const colour::PairColour coarser = pairOn(request(model::DotShape::Round, 50, 50, 20, 64));
    for (const colour::PairColour* other : {&fine, &coarser}) {
        QCOMPARE(other->shift.randomMean, coarse.shift.randomMean);
        QCOMPARE(other->shift.randomP95, coarse.shift.randomP95);
        QCOMPARE(other->shift.gaussianMean, coarse.shift.gaussianMean);
        QCOMPARE(other->shift.gaussianP95, coarse.shift.gaussianP95);
        QCOMPARE(other->shift.maximum, coarse.shift.maximum);
    }
    QCOMPARE(fine.differences.size(), std::size_t(512 * 512));
}

// Without a register error every sheet prints the colour of perfect
// register; with one the mean colour lies between that and the dots beside
// each other, nearer perfect register the smaller the error.
void TestPairColour::meanColourUnderTheRegisterError()
{
    const colour::PairColour exact = pairOn(request(model::DotShape::SimpleDot, 50, 60, 0, 128));
    QVERIFY(colour::deltaE00(exact.sigmaMean, exact.shift.atRegister) < 1e-6);

    double previous = 0;
    for (double sigma : {10.0, 30.0, 200.0}) {
        const colour::PairColour pair = pairOn(request(model::DotShape::SimpleDot, 50, 60, sigma, 128));
        const double moved = colour::deltaE00(pair.sigmaMean, pair.shift.atRegister);
        QVERIFY2(moved > previous, qPrintable(QString::number(sigma)));
        QVERIFY(moved < colour::deltaE00(pair.shift.beside, pair.shift.atRegister));
        const double low = std::min(pair.shift.atRegister.L, pair.shift.beside.L);
        const double high = std::max(pair.shift.atRegister.L, pair.shift.beside.L);
        QVERIFY(pair.sigmaMean.L >= low && pair.sigmaMean.L <= high);
        previous = moved;
    }
}

QTEST_GUILESS_MAIN(TestPairColour)
#include "tst_paircolour.moc"
