#include "cli/RowColumns.h"

#include "model/AnalysisFigures.h"
#include "model/FigureNames.h"

namespace cli {

namespace {

using model::Figure;

QLatin1String key(Figure figure) { return QLatin1String(model::figureName(figure).key); }

// The input field a figure is read from: echoed as given, so that a row can
// be matched with its input whatever the number's form.  -1 for a computed
// figure.
int inputField(Figure figure)
{
    switch (figure) {
    case Figure::Density1:
    case Figure::Tint1:
        return 0;
    case Figure::DotGain1:
    case Figure::Tint2:
        return 1;
    case Figure::Density2:
        return 2;
    case Figure::DotGain2:
        return 3;
    default:
        return -1;
    }
}

void addFigures(std::vector<Column>& columns, const std::vector<Figure>& figures, RowForm form)
{
    for (const Figure figure : figures) {
        const int input = inputField(figure);
        if (input >= 0) {
            columns.push_back({key(figure), std::nullopt, input});
        } else if (figure == Figure::Shape) {
            // The shape analysed, else the one the row named (an unknown name among them).
            columns.push_back({key(figure), figure, form == RowForm::Tints ? 2 : 4});
        } else {
            columns.push_back({key(figure), figure});
        }
    }
}

} // namespace

std::vector<Column> rowColumns(bool registration, RowForm form)
{
    std::vector<Column> columns;
    if (form == RowForm::Tints) {
        // Two tints leave no plate checks that could leave a note.
        addFigures(columns, model::tintFigureOrder(), form);
    } else {
        addFigures(columns, model::plateFigureOrder(), form);
        if (registration)
            addFigures(columns, model::registrationFigureOrder(), form);
        columns.push_back({QLatin1String("note"), std::nullopt, -1, &RowOutcome::note});
    }
    columns.push_back({QLatin1String("error"), std::nullopt, -1, &RowOutcome::error});
    return columns;
}

std::vector<QLatin1String> columnNames(bool registration, RowForm form)
{
    std::vector<QLatin1String> names;
    for (const Column& column : rowColumns(registration, form))
        names.push_back(column.name);
    return names;
}

Cell rowCell(const OutputRow& row, const Column& column)
{
    if (column.figure) {
        if (const model::FigureValue* value = row.outcome.figures.find(*column.figure))
            return {Cell::Kind::Number, nullptr, value};
    }
    if (column.input >= 0 && column.input < row.inputs.size())
        return {Cell::Kind::Text, &row.inputs[column.input], nullptr};
    if (column.text && !(row.outcome.*column.text).isEmpty())
        return {Cell::Kind::Text, &(row.outcome.*column.text), nullptr};
    return {};
}

} // namespace cli
