#include "cli/RowColumns.h"

#include "model/FigureNames.h"

#include <charconv>

namespace cli {

namespace {

using model::Figure;

// The columns in output order, their names from the one table of figure names.
constexpr Figure baseFigures[] = {
    Figure::Density1,       Figure::DotGain1,       Figure::Density2,     Figure::DotGain2,
    Figure::Effective1,     Figure::Effective2,     Figure::Minimum,      Figure::Average,
    Figure::Maximum,        Figure::RandomMean,     Figure::GreyDensity1, Figure::GreyDensity2,
    Figure::GreyEffective1, Figure::GreyEffective2, Figure::GreyMinimum,  Figure::GreyAverage,
    Figure::GreyMaximum,
};
// The shape's own extremes are columns of every such row, whatever the shape,
// so that a batch of mixed shapes has one set of columns.
constexpr Figure registrationFigures[] = {
    Figure::Shape,        Figure::ShapeMinimum, Figure::ShapeMaximum, Figure::P5,
    Figure::P25,          Figure::Median,       Figure::P75,          Figure::P95,
    Figure::MidpointRank, Figure::GaussianMean, Figure::GaussianP5,   Figure::GaussianP95,
};
// Two tints have no window average whose percentile could be given, and no
// plate checks that could leave a note.
constexpr Figure tintFigures[] = {
    Figure::Tint1,      Figure::Tint2,        Figure::Shape,      Figure::Minimum,     Figure::Maximum,
    Figure::RandomMean, Figure::P5,           Figure::P25,        Figure::Median,      Figure::P75,
    Figure::P95,        Figure::GaussianMean, Figure::GaussianP5, Figure::GaussianP95,
};
constexpr const char* closingNames[] = {"note", "error"};
constexpr const char* tintClosingNames[] = {"error"};

const char* key(Figure figure) { return model::figureName(figure).key; }

} // namespace

std::vector<QLatin1String> columnNames(bool registration, RowForm form)
{
    std::vector<QLatin1String> names;
    if (form == RowForm::Tints) {
        for (Figure figure : tintFigures)
            names.emplace_back(key(figure));
        for (const char* name : tintClosingNames)
            names.emplace_back(name);
        return names;
    }
    for (Figure figure : baseFigures)
        names.emplace_back(key(figure));
    if (registration) {
        for (Figure figure : registrationFigures)
            names.emplace_back(key(figure));
    }
    for (const char* name : closingNames)
        names.emplace_back(name);
    return names;
}

QLatin1String integerText(int value, char (&buffer)[16])
{
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QLatin1String(buffer, result.ptr - buffer);
}

void rowCells(const OutputRow& row, bool registration, std::vector<Cell>& cells, RowForm form)
{
    cells.clear();
    auto text = [&](Figure figure, const QString* value, bool present) {
        cells.push_back(
            {QLatin1String(key(figure)), present ? Cell::Kind::Text : Cell::Kind::Missing, value, 0});
    };
    auto integer = [&](Figure figure, std::optional<int> value) {
        cells.push_back({QLatin1String(key(figure)), value ? Cell::Kind::Integer : Cell::Kind::Missing,
                         nullptr, value.value_or(0)});
    };
    auto input = [&](Figure figure, qsizetype i) {
        text(figure, i < row.inputs.size() ? &row.inputs[i] : nullptr, i < row.inputs.size());
    };
    auto closing = [&](const char* columnName, const QString& value) {
        cells.push_back(
            {QLatin1String(columnName), value.isEmpty() ? Cell::Kind::Missing : Cell::Kind::Text, &value, 0});
    };
    const RowOutcome& outcome = row.outcome;
    const std::optional<RegistrationFigures>& figures = outcome.registration;
    const RegistrationFigures* f = figures ? &*figures : nullptr;
    // The shape analysed, else the one the row named (an unknown name among them).
    auto shape = [&](qsizetype inputIndex) {
        if (f)
            text(Figure::Shape, &f->shape, true);
        else
            input(Figure::Shape, inputIndex);
    };
    auto percentiles = [&] {
        for (auto [figure, member] : {std::pair{Figure::P5, &RegistrationFigures::p5},
                                      std::pair{Figure::P25, &RegistrationFigures::p25},
                                      std::pair{Figure::Median, &RegistrationFigures::median},
                                      std::pair{Figure::P75, &RegistrationFigures::p75},
                                      std::pair{Figure::P95, &RegistrationFigures::p95}})
            text(figure, f ? &(f->*member) : nullptr, f != nullptr);
    };
    auto gaussian = [&] {
        for (auto [figure, member] : {std::pair{Figure::GaussianMean, &RegistrationFigures::gaussianMean},
                                      std::pair{Figure::GaussianP5, &RegistrationFigures::gaussianP5},
                                      std::pair{Figure::GaussianP95, &RegistrationFigures::gaussianP95}})
            text(figure, f ? &(f->*member) : nullptr, f != nullptr);
    };

    if (form == RowForm::Tints) {
        input(Figure::Tint1, 0);
        input(Figure::Tint2, 1);
        shape(2);
        for (auto [figure, value] :
             {std::pair{Figure::Minimum, &outcome.minimum}, std::pair{Figure::Maximum, &outcome.maximum},
              std::pair{Figure::RandomMean, &outcome.randomMean}})
            text(figure, value, !value->isEmpty());
        percentiles();
        gaussian();
        closing("error", outcome.error);
        return;
    }

    const Figure* figure = baseFigures;
    for (int i = 0; i < 4; ++i, ++figure)
        input(*figure, i);
    for (const QString* value : {&outcome.effective1, &outcome.effective2, &outcome.minimum, &outcome.average,
                                 &outcome.maximum, &outcome.randomMean})
        text(*figure++, value, !value->isEmpty());
    for (const std::optional<int>& grey : outcome.grey)
        integer(*figure++, grey);

    if (registration) {
        shape(4);
        text(Figure::ShapeMinimum, f ? &f->shapeMinimum : nullptr, f != nullptr);
        text(Figure::ShapeMaximum, f ? &f->shapeMaximum : nullptr, f != nullptr);
        percentiles();
        integer(Figure::MidpointRank, f ? std::optional<int>(f->midpointRank) : std::nullopt);
        gaussian();
    }
    closing("note", outcome.note);
    closing("error", outcome.error);
}

} // namespace cli
