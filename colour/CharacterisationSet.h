#pragma once

#include "colour/ColourTypes.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace colour {

// One measured patch: the four tone values (0..100) and the colour measured
// (XYZ, D50, 0..100); repeated patches are averaged into one.
struct MeasuredPatch {
    InkValues tones{};
    Xyz xyz;
};

// A print condition's characterisation data: what a press printed for each
// patch of a test chart.
struct CharacterisationSet {
    QString file;
    QString descriptor; // the data set's own title (its DESCRIPTOR or FILE_DESCRIPTOR line), or empty
    int rowCount = 0;   // the data rows as read, before the repeats were averaged
    std::vector<MeasuredPatch> patches;

    // The paper and the solids and their overprints, by combination (bit i:
    // ink i at 100 %, the others at 0).
    std::array<int, CombinationCount> primaryIndex{};
    const MeasuredPatch& primary(int combination) const;
};

// A data table as a CGATS reader gives it: the field names and each row's
// values as text.
struct DataTable {
    std::string descriptor;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

// Checks a table and turns it into a data set: the CMYK fields and XYZ or Lab
// (D50) must be there, every value a number, tone values within 0..100, XYZ
// not negative, Lab's L within 0..100, and the paper and all sixteen solid
// combinations among the patches.  Throws ColourError naming `file`.
CharacterisationSet characterisationFromTable(const DataTable& table, const QString& file);

// Reads a CGATS/IT8 data set with Little CMS (its first table) and checks it.
CharacterisationSet readCharacterisationSet(const QString& file);

// Reads the table alone, for inputs that carry tone values with or without
// measurements (tessellon-calc --predict).
DataTable readDataTable(const QString& file);

// The same from a data set's text (standard input); `name` stands for the file.
DataTable dataTableFromText(const QByteArray& text, const QString& name);

} // namespace colour

namespace colour {

// One row of a table with tone values, in the table's order, with the colour
// measured for it where the table has XYZ or Lab.  Tone values are as read,
// not yet checked against 0..100.
struct TableRow {
    InkValues tones{};
    bool measured = false;
    Lab lab;
};

// The rows of a table that has the CMYK fields (else MissingField); a value
// that is not a number throws NotANumber.
std::vector<TableRow> tableRows(const DataTable& table, const QString& file);

} // namespace colour
