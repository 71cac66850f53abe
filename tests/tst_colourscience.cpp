// The colour science the model leans on: CIEDE2000, CIELAB and the display
// colours, all through Little CMS.
#include "colour/Colorimetry.h"

#include <QTest>

// Registers colour::Lab with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// they can carry it as a column of test data.
Q_DECLARE_METATYPE(colour::Lab)

class TestColourScience : public QObject {
    Q_OBJECT

private slots:
    void deltaE00MatchesPublishedPairs_data();
    void deltaE00MatchesPublishedPairs();
    void labAndXyzRoundTrip_data();
    void labAndXyzRoundTrip();
    void displayColours_data();
    void displayColours();
};

void TestColourScience::deltaE00MatchesPublishedPairs_data()
{
    // Each row holds two colours and their published difference, and the test checks every row in
    // both orders.
    QTest::addColumn<colour::Lab>("first");
    QTest::addColumn<colour::Lab>("second");
    QTest::addColumn<double>("expected");
    // The 34 pairs of Sharma, Wu and Dalal (2005), with their differences to
    // four decimals.  They walk the formula's hue rotation, its mean hue near
    // the discontinuity at 180°, and very dark and very light colours.
    const struct {
        // Pairs 7 and 8 are the same two colours swapped, with the same expected value. Pairs 9 to
        // 12 differ only by 0.0001 in the second colour's b, yet the expected value steps from
        // 7.1792 to 7.2195. A slip on which side of the discontinuity the mean hue falls therefore
        // shows up as a failure.
        colour::Lab first;
        colour::Lab second;
        double expected;
    } pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // Rows are tagged "pair 1" to "pair 34" in table order, so a failing tag gives the pair's
    // place in the published list.
    int number = 0;
    for (const auto& pair : pairs) {
        ++number;
        QTest::addRow("pair %d", number) << pair.first << pair.second << pair.expected;
    }
}

void TestColourScience::deltaE00MatchesPublishedPairs()
{
    QFETCH(colour::Lab, first);
    QFETCH(colour::Lab, second);
    QFETCH(double, expected);
    // The table rounds to four decimals; the order of the pair does not matter.
    QVERIFY2(std::abs(colour::deltaE00(first, second) - expected) <= 0.6e-4,
             qPrintable(QString::number(colour::deltaE00(first, second), 'f', 6)));
    // Both orders are held to the same bound of 0.6e-4, a little more than the 0.5e-4 that
    // rounding to four decimals can hide. Only the first check prints the computed value, to six
    // decimals, when it fails.
    QVERIFY(std::abs(colour::deltaE00(second, first) - expected) <= 0.6e-4);
}

void TestColourScience::labAndXyzRoundTrip_data()
{
    QTest::addColumn<colour::Lab>("lab");
    // Expected Y values are given to four decimals. By the CIE formula, L* 50 gives 100 × ((50 +
    // 16) / 116)³ ≈ 18.4187.
    QTest::addColumn<double>("y");
    // Y on the data sets' scale: the D50 white is 100, L* 50 is Y 18.42.
    QTest::newRow("white") << colour::Lab{100, 0, 0} << 100.0;
    QTest::newRow("mid grey") << colour::Lab{50, 0, 0} << 18.4187;
    QTest::newRow("cyan solid") << colour::Lab{55, -37, -50} << 22.9298;
    // Below the cube root the CIE formula is linear, with Y ≈ 100 × L* / 903.3, so L* 5 gives
    // 0.5535.
    QTest::newRow("dark, below the cube root's linear segment") << colour::Lab{5, 2, -3} << 0.5535;
}

void TestColourScience::labAndXyzRoundTrip()
{
    QFETCH(colour::Lab, lab);
    QFETCH(double, y);
    // Y is held only to 1e-3 against four-decimal figures, but the way back to Lab must give the
    // input to 1e-9. So xyzFromLab and labFromXyz have to invert each other, not merely agree with
    // the table.
    const colour::Xyz xyz = colour::xyzFromLab(lab);
    QVERIFY2(std::abs(xyz.y - y) < 1e-3, qPrintable(QString::number(xyz.y, 'f', 5)));
    const colour::Lab back = colour::labFromXyz(xyz);
    QVERIFY(std::abs(back.L - lab.L) < 1e-9);
    QVERIFY(std::abs(back.a - lab.a) < 1e-9);
    QVERIFY(std::abs(back.b - lab.b) < 1e-9);
}

void TestColourScience::displayColours_data()
{
    QTest::addColumn<colour::Lab>("lab");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("inGamut");
    QTest::newRow("white") << colour::Lab{100, 0, 0} << "#ffffff" << true;
    QTest::newRow("black") << colour::Lab{0, 0, 0} << "#000000" << true;
    QTest::newRow("mid grey") << colour::Lab{50, 0, 0} << "#777777" << true;
    QTest::newRow("magenta solid") << colour::Lab{48, 74, -3} << "#d80c7b" << true;
    // Press cyan and yellow lie outside sRGB: the swatch is clipped and says so.
    QTest::newRow("cyan solid") << colour::Lab{55, -37, -50} << "#0097da" << false;
    QTest::newRow("yellow solid") << colour::Lab{89, -5, 93} << "#f7e000" << false;
    // Lightness past the white still shows as #ffffff but is reported out of gamut, so clipping to
    // white is flagged just as clipping of chroma is.
    QTest::newRow("beyond white") << colour::Lab{104, 0, 0} << "#ffffff" << false;
}

void TestColourScience::displayColours()
{
    QFETCH(colour::Lab, lab);
    QFETCH(QString, hex);
    QFETCH(bool, inGamut);
    // One call gives both the swatch and the gamut flag. As the cyan and yellow rows show, an
    // out-of-gamut colour still gets a full hex string.
    const colour::DisplayColour shown = colour::displayColour(lab);
    // Hex is compared as an exact string, so the leading '#' and the lower-case digits are part of
    // what is checked.
    QCOMPARE(shown.hex(), hex);
    QCOMPARE(shown.inGamut, inGamut);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestColourScience)
#include "tst_colourscience.moc"
