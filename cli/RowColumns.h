#pragma once

#include "cli/RowWriter.h"

#include <QString>

#include <vector>

namespace cli {

// One named value of a row, shared by the CSV header and the JSON keys.
struct Cell {
    enum class Kind { Text, Integer, Missing };
    QLatin1String name;
    Kind kind = Kind::Missing;
    const QString* text = nullptr; // Text: points into the row, valid while it is
    int number = 0;                // Integer
};

// An integer cell's digits, written without allocating.
QLatin1String integerText(int value, char (&buffer)[16]);

// The JSON key of a batch row's input line, which comes before its cells.
inline constexpr char LineKey[] = "line";

// The column names in output order.  Rows of tints always have the
// registration figures.
std::vector<QLatin1String> columnNames(bool registration, RowForm form = RowForm::Plates);

// A row's cells in the order of columnNames().
void rowCells(const OutputRow& row, bool registration, std::vector<Cell>& cells,
              RowForm form = RowForm::Plates);

} // namespace cli
