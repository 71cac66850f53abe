/*
 * Checks the figure table and the Figures container that analyses fill and outputs print. One test
 * walks every figure index through figureName to check its key, its label and the whole-then-parts
 * order. A data-driven test formats single values with figureText under three separator sets.
 * Other tests check that a form passed to add overrides the table's form, and that add keeps the
 * order of first insertion. The last one checks which reference figures windowFigures picks, and
 * which figures it adds, for typed tints and for the main window's plates.
 */
#include "model/AnalysisFigures.h"
#include "model/Coverage.h"
#include "model/DotShape.h"
#include "model/Figures.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using model::Figure;
using platform::Separators;

// QTest data columns can only carry Figure and Separators once they are registered as metatypes;
// without these lines, addColumn and QFETCH fail to compile.
Q_DECLARE_METATYPE(model::Figure)
Q_DECLARE_METATYPE(platform::Separators)

namespace {

// The rows below read each pair as decimal mark, then group mark: point writes 1234.5 as
// "1,234.50" and comma writes it as "1.234,50".
const Separators point{QLatin1Char('.'), QLatin1Char(',')};
const Separators comma{QLatin1Char(','), QLatin1Char('.')};
// A null QChar as the group mark writes no grouping, so 1234.5 becomes "1234.50".
const Separators json{QLatin1Char('.'), QChar()};

// Goes through Figures::add and find, so the form and unit come from the table just as they do in
// an analysis; find returns the value that was just added.
model::FigureValue valueOf(Figure figure, double number)
{
    model::Figures figures;
    figures.add(figure, number);
    return *figures.find(figure);
}

} // namespace

class TestFigures : public QObject {
    Q_OBJECT

private slots:
    void keysArePublishable();
    void writtenInTheirForm_data();
    void writtenInTheirForm();
    void partsFollowTheirWhole();
    void aCarriedFormOverridesTheTable();
    void figuresKeepTheirFirstPlace();
    void windowFiguresOfPlatesAndOfTypedTints_data();
    void windowFiguresOfPlatesAndOfTypedTints();
};

// Keys are what scripts read: one per figure, lower case ASCII and
// underscores (CIELAB's L is a capital by its own definition); every figure
// has a label.
void TestFigures::keysArePublishable()
{
    QSet<QByteArray> keys;
    // Casts each index below FigureCount to a Figure, so every table entry is checked, not only
    // the figures named elsewhere.
    for (int i = 0; i < model::FigureCount; ++i) {
        const model::FigureName& name = model::figureName(Figure(i));
        const QByteArray key(name.key);
        // The key passes only if its underscores plus its allowed characters add up to its full
        // length, so no other byte can occur: "p5" counts 2 of 2, while "P5" counts 1 of 2 and
        // fails.
        QVERIFY2(!key.isEmpty()
                     && key.count('_')
                                + std::count_if(key.begin(), key.end(),
                                                [](char c) {
                                                    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                                           || c == 'L';
                                                })
                            == key.size(),
                 name.key);
        // The set of keys seen so far catches a duplicate at its second occurrence and reports
        // that key.
        QVERIFY2(!keys.contains(key), name.key);
        keys.insert(key);
        // An empty label fails here.
        QVERIFY(*name.label != '\0');
    }
}

void TestFigures::writtenInTheirForm_data()
{
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<double>("number");
    QTest::addColumn<Separators>("separators");
    QTest::addColumn<QString>("expected");

    // Result form writes two decimals and groups thousands with the given separators.
    QTest::newRow("result, two decimals") << Figure::Minimum << 70.0 << point << "70.00";
    QTest::newRow("result, grouped") << Figure::Average << 1234.5 << point << "1,234.50";
    QTest::newRow("result, comma decimal") << Figure::Average << 1234.5 << comma << "1.234,50";
    QTest::newRow("result, for JSON") << Figure::Average << 1234.5 << json << "1234.50";
    // -0.125 is exactly representable, so this is a true tie; it rounds away from zero to -0.13,
    // not to the even -0.12.
    QTest::newRow("result, a tie away from zero") << Figure::P5 << -0.125 << point << "-0.13";
    // NaN and infinity come out as NAN and INF rather than as digits, in both the result form and
    // the whole form.
    QTest::newRow("result, not a number") << Figure::Maximum << std::nan("") << point << "NAN";
    QTest::newRow("general, as typed") << Figure::Effective1 << 52.5 << point << "52.5";
    QTest::newRow("general, comma decimal") << Figure::Effective2 << 52.5 << comma << "52,5";
    QTest::newRow("general, whole") << Figure::Ruling << 150.0 << point << "150";
    // General form writes a small number with a capital E and no padding: 1e-5 becomes "1E-5".
    QTest::newRow("general, tiny") << Figure::Sigma << 1e-5 << point << "1E-5";
    // In binary, 0.1 + 0.2 is 0.30000000000000004; general form cuts it back to 0.3 here.
    QTest::newRow("general, 15 digits") << Figure::Density1 << 0.1 + 0.2 << point << "0.3";
    QTest::newRow("whole, grey level") << Figure::GreyMinimum << 76.0 << point << "76";
    QTest::newRow("whole, white") << Figure::GreyDensity1 << 255.0 << point << "255";
    QTest::newRow("whole, black") << Figure::GreyMaximum << 0.0 << point << "0";
    QTest::newRow("whole, rank") << Figure::MidpointRank << 45.0 << comma << "45";
    QTest::newRow("whole, large") << Figure::MidpointRank << 1e6 << point << "1000000";
    QTest::newRow("whole, negative") << Figure::MidpointRank << -3.0 << point << "-3";
    // A number that is not whole is not hidden by rounding it.
    QTest::newRow("whole form, a fraction") << Figure::MidpointRank << 2.5 << point << "2.5";
    QTest::newRow("whole form, infinite") << Figure::GreyAverage << HUGE_VAL << point << "INF";
    // A shape figure holds the DotShape enum as a double. A known value prints its name, and an
    // unknown one such as 99 prints as the plain number.
    QTest::newRow("shape, by name") << Figure::Shape << double(int(model::DotShape::Diamond)) << point
                                    << model::dotShapeName(model::DotShape::Diamond);
    QTest::newRow("shape, not one") << Figure::Shape << 99.0 << point << "99";
    // Colour figures print as "#" and six lower-case hex digits, so 0x0a00ff keeps its leading
    // zero. 0x1000000 needs more than 24 bits and prints as 16777216.
    QTest::newRow("colour, leading zeros") << Figure::Srgb << double(0x0a00ff) << point << "#0a00ff";
    QTest::newRow("colour, white") << Figure::SrgbRegister << double(0xffffff) << comma << "#ffffff";
    QTest::newRow("colour, not one") << Figure::SrgbBeside << double(0x1000000) << point << "16777216";
    // Truth figures print true or false for exactly 1 and 0; any other value, such as 0.5, prints
    // as a number.
    QTest::newRow("truth, yes") << Figure::InGamut << 1.0 << point << "true";
    QTest::newRow("truth, no") << Figure::InGamut << 0.0 << comma << "false";
    QTest::newRow("truth, not one") << Figure::InGamut << 0.5 << point << "0.5";
    // This part figure is written in result form: with a comma decimal, -0.125 gives "-0,13".
    QTest::newRow("part, result form") << Figure::LabRegisterA << -0.125 << comma << "-0,13";
}

// The outputs gather a figure's parts under it as they come: each part's
// whole is several numbers and comes right before its first part, and a
// whole's parts follow each other.
void TestFigures::partsFollowTheirWhole()
{
    for (int i = 0; i < model::FigureCount; ++i) {
        const model::FigureName& name = model::figureName(Figure(i));
        if (!name.part)
            continue;
        // Every part's whole must be a Composite figure.
        QVERIFY2(model::figureName(name.whole).form == model::NumberForm::Composite, name.key);
        // The figure just before a part must be its whole or a part of the same whole, so each
        // whole and its parts form one unbroken run.
        const Figure before = Figure(i - 1);
        QVERIFY2(before == name.whole
                     || (model::isPart(before) && model::figureName(before).whole == name.whole),
                 name.key);
    }
}

void TestFigures::writtenInTheirForm()
{
    QFETCH(Figure, figure);
    QFETCH(double, number);
    QFETCH(Separators, separators);
    QFETCH(QString, expected);
    // The table's form for the figure decides the text, because valueOf adds the number without a
    // form of its own.
    QCOMPARE(model::figureText(valueOf(figure, number), separators), expected);
}

// The window shows the effective coverages it analyses as results.
void TestFigures::aCarriedFormOverridesTheTable()
{
    model::Figures figures;
    // Passing NumberForm::Result explicitly overrides the table's form for Effective1: 50 prints
    // as "50.00", while the table form below prints "50".
    figures.add(Figure::Effective1, 50, model::NumberForm::Result);
    QCOMPARE(model::figureText(*figures.find(Figure::Effective1), point), QStringLiteral("50.00"));
    // Overriding the form keeps the unit: the value still carries "%".
    QCOMPARE(QByteArray(figures.find(Figure::Effective1)->unit), QByteArray("%"));
    QCOMPARE(model::figureText(valueOf(Figure::Effective1, 50), point), QStringLiteral("50"));
}

// Outputs list figures in the order they were computed: a second value takes
// the first one's place, and a cleared result starts a new order.
void TestFigures::figuresKeepTheirFirstPlace()
{
    model::Figures figures;
    figures.add(Figure::P5, 1);
    figures.add(Figure::Median, 2);
    // Adding P5 again replaces its number (1 becomes 3) but keeps its first place, so the size
    // stays 2 and begin() is still P5.
    figures.add(Figure::P5, 3);
    QCOMPARE(figures.size(), 2);
    QCOMPARE(figures.begin()->figure, Figure::P5);
    QCOMPARE(figures.begin()->number, 3.0);
    // A figure that was never added gives null from find and an empty optional from number.
    QVERIFY(!figures.find(Figure::P95));
    QCOMPARE(figures.number(Figure::P95), std::optional<double>());
    // plates goes along with a copy and with a move, just like the figures do.
    figures.plates = {{40, 10}};
    model::Figures copy = figures;
    QCOMPARE(copy.size(), 2);
    QCOMPARE(copy.number(Figure::Median), std::optional<double>(2));
    const model::Figures moved = std::move(copy);
    QCOMPARE(moved.number(Figure::P5), std::optional<double>(3));
    QCOMPARE(moved.plates.size(), std::size_t(1));

    // clear empties both the figures and the plates, and later adds start a new order: Median now
    // comes first, although P5 was first before.
    figures.clear();
    QVERIFY(figures.isEmpty() && !figures.contains(Figure::P5) && figures.plates.empty());
    figures.add(Figure::Median, 4);
    figures.add(Figure::P5, 5);
    QCOMPARE(figures.begin()->figure, Figure::Median);
    QCOMPARE(figures.number(Figure::P5), std::optional<double>(5));
}

void TestFigures::windowFiguresOfPlatesAndOfTypedTints_data()
{
    QTest::addColumn<model::DotShape>("shape");
    QTest::addColumn<bool>("typed");
    // Rows cover the main window with round dots, the main window with another shape, and typed
    // tints.
    QTest::newRow("round dots of the main window") << model::DotShape::SimpleDot << false;
    QTest::newRow("another shape of the main window") << model::DotShape::Square << false;
    QTest::newRow("typed tints") << model::DotShape::SimpleDot << true;
}

// The figures an analysis is read against, and which of its figures say so:
// the main window's plates are ranked by its "Average", typed tints by the
// midpoint of their extremes.
void TestFigures::windowFiguresOfPlatesAndOfTypedTints()
{
    QFETCH(model::DotShape, shape);
    QFETCH(bool, typed);
    // The same two plates go to CalculateCoverage and to windowFigures below, so the plates the
    // figures keep can be compared with them.
    const model::CoverageResult coverage = model::CalculateCoverage({{40, 10}, {60, 10}});
    model::RegistrationRequest request;
    request.shape = shape;
    // Typed tints get the fixed values 85 and 40. Otherwise the tints are the coverage's effective
    // values, and the main window's average is passed along too.
    request.tint1 = typed ? 85 : coverage.effective.at(0);
    request.tint2 = typed ? 40 : coverage.effective.at(1);
    if (!typed)
        request.mainWindowAverage = coverage.average;
    request.gridSize = 64;
    request.map = false;
    request.profiles = false;
    const model::RegistrationAnalysis analysis = model::analyseRegistration(request);
    model::AnalysisSettings settings;
    settings.shape = shape;
    const model::Figures figures =
        model::windowFigures(coverage, {{40, 10}, {60, 10}}, analysis, settings, typed);

    QVERIFY(figures.reference);
    const model::ReferenceFigures& reference = *figures.reference;
    // Minimum and maximum come from the analysis map when the tints are typed or the shape is not
    // SimpleDot; only round dots of the main window use the coverage's own extremes.
    const bool ownExtremes = typed || shape != model::DotShape::SimpleDot;
    QCOMPARE(reference.minimum, ownExtremes ? analysis.mapMinimum : coverage.minimum);
    QCOMPARE(reference.maximum, ownExtremes ? analysis.mapMaximum : coverage.maximum);
    // The reference average is the analysis's rankCoverage for typed tints and the coverage
    // average otherwise. roundDotAverage is true only for a main window with a non-round shape.
    QCOMPARE(reference.average, typed ? analysis.rankCoverage : coverage.average);
    QCOMPARE(reference.roundDotAverage, !typed && shape != model::DotShape::SimpleDot);

    // Main-window figures carry MidpointRank, Effective1 and two plates; typed tints carry
    // ExtremesMidpointRank and Tint1 but no plates.
    QCOMPARE(figures.contains(Figure::MidpointRank), !typed);
    QCOMPARE(figures.contains(Figure::ExtremesMidpointRank), typed);
    QCOMPARE(figures.contains(Figure::Tint1), typed);
    QCOMPARE(figures.contains(Figure::Effective1), !typed);
    QCOMPARE(figures.plates.size(), typed ? std::size_t(0) : std::size_t(2));
    // The main window's own figures stay its round-dot ones beside any shape.
    if (!typed)
        QCOMPARE(figures.number(Figure::Maximum), std::optional<double>(coverage.maximum));
    // The Shape figure is written by its name in every row.
    QCOMPARE(model::figureText(*figures.find(Figure::Shape), point), model::dotShapeName(shape));
}

QTEST_GUILESS_MAIN(TestFigures)
#include "tst_figures.moc"
