#pragma once

#include "cli/RowWriter.h"
#include "model/Figures.h"

#include <QString>

#include <optional>
#include <vector>

namespace cli {

// One column of the CSV output and one key of the JSON objects: a figure of
// the row's result, an input field echoed as read, or the note or error.
struct Column {
    QLatin1String name;
    std::optional<model::Figure> figure;       // the figure shown, when the row has it
    int input = -1;                            // else the input field echoed, if the row has it
    const QString RowOutcome::*text = nullptr; // the note or the error
};

// The columns in output order: the input fields, the figures in the order
// the model reports them, then the note (plates only) and the error.  Rows
// of tints always have the registration figures.
std::vector<Column> rowColumns(bool registration, RowForm form = RowForm::Plates);

// The column names in output order.
std::vector<QLatin1String> columnNames(bool registration, RowForm form = RowForm::Plates);

// One column's value in a row.
struct Cell {
    enum class Kind { Text, Number, Missing };
    Kind kind = Kind::Missing;
    const QString* text = nullptr;              // Text: points into the row, valid while it is
    const model::FigureValue* number = nullptr; // Number: points into the row's figures
};

Cell rowCell(const OutputRow& row, const Column& column);

// The JSON key of a batch row's input line, which comes before its cells.
inline constexpr char LineKey[] = "line";

} // namespace cli
