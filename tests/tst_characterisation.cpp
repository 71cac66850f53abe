// Reading print conditions: the data sets Little CMS reads, the checks that
// refuse what the model cannot use, the averaging of repeated patches, and
// finding a condition by name.
#include "colour/CharacterisationSet.h"
#include "colour/ColourError.h"
#include "colour/Conditions.h"
#include "support/CgatsFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Kind = colour::ColourError::Kind;
// Lets Kind be a QTest data column, so each data row can state the error it expects.
Q_DECLARE_METATYPE(Kind)

namespace {

// The paper and the fifteen solid combinations of the made press, one row each.
CgatsFixture solidsOnly()
{
    // A fixture with the default fields; only its rows are set here.
    CgatsFixture fixture;
    // Tones 0 and 100 for each of four inks give 2^4 = 16 rows, the all-zero paper row included,
    // which is why a valid set has 16 patches.
    fixture.rows = MadePress().rows({0, 100});
    return fixture;
}

// Returns the index of the first row whose four tone fields equal `tones` byte for byte, so "0.0"
// does not match "0"; -1 when no row matches.
int rowOf(const CgatsFixture& fixture, const QList<QByteArray>& tones)
{
    for (int row = 0; row < fixture.rows.size(); ++row) {
        if (fixture.rows[row].mid(0, 4) == tones)
            return row;
    }
    return -1;
}

} // namespace

class TestCharacterisation : public QObject {
    Q_OBJECT

private slots:
    void refusesWhatTheModelCannotUse_data();
    void refusesWhatTheModelCannotUse();
    void averagesRepeatedPatches();
    void takesLabWhenThereIsNoXyz();
    void findsConditionsByName();

private:
    // One temporary folder for the whole test object; each data row overwrites the same file in
    // it.
    QTemporaryDir m_folder;
};

void TestCharacterisation::refusesWhatTheModelCannotUse_data()
{
    // kind -1 marks the one row expected to read without error; row is the data row the error
    // names, 0 where it names none.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("row");

    // The unchanged solids set reads, and so checks the fixture that the other rows edit.
    QTest::newRow("valid") << solidsOnly().text() << Kind(-1) << QString() << 0;
    // Empty and non-text input are both refused as unreadable rather than as files with missing
    // fields.
    QTest::newRow("empty file") << QByteArray() << Kind::Unreadable << QString() << 0;
    QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)
                                 << Kind::Unreadable << QString() << 0;
    {
        CgatsFixture fixture = solidsOnly();
        // Renaming the fourth field leaves no CMYK_K, and the error names it.
        fixture.fields[3] = "CMYK_X";
        QTest::newRow("no black field") << fixture.text() << Kind::MissingField << "CMYK_K" << 0;
    }
    {
        CgatsFixture fixture = solidsOnly();
        // With XYZ_Z and every Lab field missing, neither complete set of colour fields is there,
        // so the detail names both sets.
        fixture.fields = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "XYZ_X", "XYZ_Y", "DENSITY"};
        QTest::newRow("no colour fields")
            << fixture.text() << Kind::MissingField << "XYZ_X XYZ_Y XYZ_Z or LAB_L LAB_A LAB_B" << 0;
    }
    {
        CgatsFixture fixture = solidsOnly();
        // rows[5] is the sixth data row; the error's row counts from one, hence 6.
        fixture.rows[5][1] = "100.5";
        QTest::newRow("tone above 100") << fixture.text() << Kind::OutOfRange << "CMYK_M" << 6;
    }
    {
        CgatsFixture fixture = solidsOnly();
        fixture.rows[2][3] = "-0.1";
        QTest::newRow("tone below 0") << fixture.text() << Kind::OutOfRange << "CMYK_K" << 3;
    }
    {
        CgatsFixture fixture = solidsOnly();
        // The expected detail shows that column 5 of the default fields is XYZ_Y.
        fixture.rows[7][5] = "-0.01";
        QTest::newRow("negative Y") << fixture.text() << Kind::NegativeXyz << "XYZ_Y" << 8;
    }
    {
        CgatsFixture fixture = solidsOnly();
        fixture.rows[4][6] = "n/a";
        QTest::newRow("text for a number") << fixture.text() << Kind::NotANumber << "XYZ_Z" << 5;
    }
    {
        CgatsFixture fixture = solidsOnly();
        fixture.fields = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
        // Every row gets the same neutral Lab, so only the edited row can be refused.
        for (QList<QByteArray>& row : fixture.rows)
            row = {row[0], row[1], row[2], row[3], "50", "0", "0"};
        // A b* of 500 on rows[9], reported as row 10.
        fixture.rows[9][6] = "500";
        QTest::newRow("Lab of no real colour") << fixture.text() << Kind::ImpossibleLab << QString() << 10;
        // The same row rewritten with L* 5 and b* 90 is refused as impossible Lab too, still on
        // row 10.
        fixture.rows[9] = {
            fixture.rows[9][0], fixture.rows[9][1], fixture.rows[9][2], fixture.rows[9][3], "5", "0", "90"};
        QTest::newRow("Lab beyond the spectrum locus")
            << fixture.text() << Kind::ImpossibleLab << QString() << 10;
    }
    {
        CgatsFixture fixture = solidsOnly();
        // Removing the all-zero row leaves no paper white.
        fixture.rows.removeAt(rowOf(fixture, {"0", "0", "0", "0"}));
        QTest::newRow("no paper") << fixture.text() << Kind::NoPaperWhite << QString() << 0;
    }
    {
        // A tint of the paper's row is no paper white.
        CgatsFixture fixture = solidsOnly();
        // A 3 in the third tone turns the paper row into a tint, so there is no paper white left.
        fixture.rows[rowOf(fixture, {"0", "0", "0", "0"})][2] = "3";
        QTest::newRow("paper only as a tint") << fixture.text() << Kind::NoPaperWhite << QString() << 0;
    }
    {
        CgatsFixture fixture = solidsOnly();
        // Both removed overprints are named in the detail by their ink letters.
        fixture.rows.removeAt(rowOf(fixture, {"100", "100", "0", "0"}));
        fixture.rows.removeAt(rowOf(fixture, {"100", "100", "100", "100"}));
        QTest::newRow("two overprints missing") << fixture.text() << Kind::MissingSolids << "cm, cmyk" << 0;
    }
}

void TestCharacterisation::refusesWhatTheModelCannotUse()
{
    QFETCH(QByteArray, text);
    QFETCH(Kind, kind);
    QFETCH(QString, detail);
    QFETCH(int, row);
    // Every data row writes its text to the same path, truncating the previous row's.
    const QString path = m_folder.filePath(QStringLiteral("set.ti3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    // The valid row must read (kind -1), and every other row must throw a ColourError. Its kind,
    // file and row are checked, and its detail only where the row gives one.
    try {
        const colour::CharacterisationSet set = colour::readCharacterisationSet(path);
        QCOMPARE(int(kind), -1);
        QCOMPARE(int(set.patches.size()), 16);
        QCOMPARE(set.descriptor, QStringLiteral("Test press"));
    } catch (const colour::ColourError& error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.file(), path);
        if (!detail.isEmpty())
            QCOMPARE(error.detail(), detail);
        QCOMPARE(error.row(), row);
    }
}

void TestCharacterisation::averagesRepeatedPatches()
{
    // The paper measured three times, once per sheet; the model sees it once.
    CgatsFixture fixture = solidsOnly();
    // Two more measurements of the paper, one with a tone written "0.0"; it must still count as
    // the paper, since 18 rows give 16 patches.
    fixture.rows.append({"0", "0", "0", "0", "80", "84", "70"});
    fixture.rows.append({"0.0", "0", "0", "0", "90", "86", "74"});
    const int paper = rowOf(fixture, {"0", "0", "0", "0"});
    // With the original paper row set to 85, 85, 72, the averages are (85 + 80 + 90) / 3 = 85, (85
    // + 84 + 86) / 3 = 85 and (72 + 70 + 74) / 3 = 72.
    fixture.rows[paper] = {"0", "0", "0", "0", "85", "85", "72"};
    const QString path = m_folder.filePath(QStringLiteral("repeats.ti3"));
    QVERIFY(fixture.writeTo(path));
    const colour::CharacterisationSet set = colour::readCharacterisationSet(path);
    // rowCount counts the rows as read, 16 + 2; patches counts them after averaging.
    QCOMPARE(set.rowCount, 18);
    QCOMPARE(int(set.patches.size()), 16);
    // primary(0) is the averaged paper white.
    const colour::Xyz white = set.primary(0).xyz;
    QCOMPARE(white.x, 85.0);
    QCOMPARE(white.y, 85.0);
    QCOMPARE(white.z, 72.0);
}

void TestCharacterisation::takesLabWhenThereIsNoXyz()
{
    CgatsFixture fixture = solidsOnly();
    fixture.fields = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
    for (QList<QByteArray>& row : fixture.rows)
        row = {row[0], row[1], row[2], row[3], "50", "0", "0"};
    // The paper row gets L* 100 with neutral a* and b*, so its XYZ is the reference white.
    fixture.rows[rowOf(fixture, {"0", "0", "0", "0"})] = {"0", "0", "0", "0", "100", "0", "0"};
    const QString path = m_folder.filePath(QStringLiteral("lab.ti3"));
    QVERIFY(fixture.writeTo(path));
    const colour::CharacterisationSet set = colour::readCharacterisationSet(path);
    // D50 white, and L* 50 at Y 18.42 on the data sets' scale.
    QVERIFY(std::abs(set.primary(0).xyz.x - 96.42) < 0.01);
    QVERIFY(std::abs(set.primary(0).xyz.y - 100.0) < 1e-9);
    QVERIFY(std::abs(set.primary(0).xyz.z - 82.49) < 0.01);
    // primary(15) is a row that kept L* 50; its Y is compared to within 1e-3.
    QVERIFY(std::abs(set.primary(15).xyz.y - 18.4187) < 1e-3);
}

void TestCharacterisation::findsConditionsByName()
{
    // A folder of its own, so that only the files written here can be found.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(solidsOnly().writeTo(folder.filePath(QStringLiteral("PRESS_B.ti3"))));
    QVERIFY(solidsOnly().writeTo(folder.filePath(QStringLiteral("press_a.ti3"))));
    // notes.txt and a folder named folder.ti3 must not be found: two conditions in all.
    QVERIFY(solidsOnly().writeTo(folder.filePath(QStringLiteral("notes.txt"))));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.ti3")));

    const std::vector<colour::Condition> found = colour::findConditions(folder.path());
    QCOMPARE(int(found.size()), 2);
    // PRESS_B sorts before press_a, so upper case goes before lower case and the order is not
    // case-blind; names lose their extension.
    QCOMPARE(found[0].name, QStringLiteral("PRESS_B"));
    QCOMPARE(found[1].name, QStringLiteral("press_a"));

    // Resolving a name is case-blind: Press_A finds press_a.ti3.
    QCOMPARE(colour::resolveCondition(QStringLiteral("Press_A"), folder.path()).file,
             folder.filePath(QStringLiteral("press_a.ti3")));
    // Any data set by its path, installed or not.
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere.txt"));
    // A path outside the folder, with another extension and no file written there, resolves to
    // itself.
    QCOMPARE(colour::resolveCondition(elsewhere, folder.path()).file, elsewhere);
    try {
        colour::resolveCondition(QStringLiteral("PRESS_C"), folder.path());
        QFAIL("an unknown name was taken");
    } catch (const colour::ColourError& error) {
        QCOMPARE(error.kind(), Kind::UnknownCondition);
        // The error lists the installed conditions in the order findConditions gave them.
        QCOMPARE(error.names, QStringList({QStringLiteral("PRESS_B"), QStringLiteral("press_a")}));
    }
    // An empty folder gives NoConditions naming the folder, not UnknownCondition.
    QTemporaryDir empty;
    try {
        colour::resolveCondition(QStringLiteral("FOGRA39L"), empty.path());
        QFAIL("a name was taken with no conditions installed");
    } catch (const colour::ColourError& error) {
        QCOMPARE(error.kind(), Kind::NoConditions);
        QCOMPARE(error.folder, empty.path());
    }
}

QTEST_GUILESS_MAIN(TestCharacterisation)
#include "tst_characterisation.moc"
