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
constexpr Figure registrationFigures[] = {
    Figure::P5,           Figure::P25,          Figure::Median,     Figure::P75,         Figure::P95,
    Figure::MidpointRank, Figure::GaussianMean, Figure::GaussianP5, Figure::GaussianP95,
};
constexpr const char* closingNames[] = {"note", "error"};

const char* key(Figure figure) { return model::figureName(figure).key; }

} // namespace

std::vector<QLatin1String> columnNames(bool registration)
{
    std::vector<QLatin1String> names;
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

void rowCells(const OutputRow& row, bool registration, std::vector<Cell>& cells)
{
    cells.clear();
    const Figure* figure = baseFigures;
    auto text = [&](const char* columnName, const QString* value, bool present) {
        cells.push_back(
            {QLatin1String(columnName), present ? Cell::Kind::Text : Cell::Kind::Missing, value, 0});
    };
    auto integer = [&](const char* columnName, std::optional<int> value) {
        cells.push_back({QLatin1String(columnName), value ? Cell::Kind::Integer : Cell::Kind::Missing,
                         nullptr, value.value_or(0)});
    };

    for (int i = 0; i < 4; ++i, ++figure)
        text(key(*figure), i < row.inputs.size() ? &row.inputs[i] : nullptr, i < row.inputs.size());
    const RowOutcome& outcome = row.outcome;
    for (const QString* value : {&outcome.effective1, &outcome.effective2, &outcome.minimum, &outcome.average,
                                 &outcome.maximum, &outcome.randomMean})
        text(key(*figure++), value, !value->isEmpty());
    for (const std::optional<int>& grey : outcome.grey)
        integer(key(*figure++), grey);

    if (registration) {
        const Figure* regFigure = registrationFigures;
        const std::optional<RegistrationFigures>& figures = outcome.registration;
        const bool present = figures.has_value();
        const RegistrationFigures* f = present ? &*figures : nullptr;
        for (const QString RegistrationFigures::*member :
             {&RegistrationFigures::p5, &RegistrationFigures::p25, &RegistrationFigures::median,
              &RegistrationFigures::p75, &RegistrationFigures::p95})
            text(key(*regFigure++), present ? &(f->*member) : nullptr, present);
        integer(key(*regFigure++), present ? std::optional<int>(f->midpointRank) : std::nullopt);
        for (const QString RegistrationFigures::*member :
             {&RegistrationFigures::gaussianMean, &RegistrationFigures::gaussianP5,
              &RegistrationFigures::gaussianP95})
            text(key(*regFigure++), present ? &(f->*member) : nullptr, present);
    }
    text("note", &outcome.note, !outcome.note.isEmpty());
    text("error", &outcome.error, !outcome.error.isEmpty());
}

} // namespace cli
