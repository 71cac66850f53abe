#include "cli/RowColumns.h"

#include <charconv>

namespace cli {

namespace {

constexpr const char* baseNames[] = {
    "density1",        "dotgain1",        "density2",     "dotgain2",     "effective1",    "effective2",
    "minimum",         "average",         "maximum",      "random_mean",  "grey_density1", "grey_density2",
    "grey_effective1", "grey_effective2", "grey_minimum", "grey_average", "grey_maximum",
};
constexpr const char* registrationNames[] = {
    "p5", "p25", "median", "p75", "p95", "midpoint_rank", "gaussian_mean", "gaussian_p5", "gaussian_p95",
};
constexpr const char* closingNames[] = {"note", "error"};

} // namespace

std::vector<QLatin1String> columnNames(bool registration)
{
    std::vector<QLatin1String> names;
    for (const char* name : baseNames)
        names.emplace_back(name);
    if (registration) {
        for (const char* name : registrationNames)
            names.emplace_back(name);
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
    const char* const* name = baseNames;
    auto text = [&](const char* columnName, const QString* value, bool present) {
        cells.push_back(
            {QLatin1String(columnName), present ? Cell::Kind::Text : Cell::Kind::Missing, value, 0});
    };
    auto integer = [&](const char* columnName, std::optional<int> value) {
        cells.push_back({QLatin1String(columnName), value ? Cell::Kind::Integer : Cell::Kind::Missing,
                         nullptr, value.value_or(0)});
    };

    for (int i = 0; i < 4; ++i, ++name)
        text(*name, i < row.inputs.size() ? &row.inputs[i] : nullptr, i < row.inputs.size());
    const RowOutcome& outcome = row.outcome;
    for (const QString* figure : {&outcome.effective1, &outcome.effective2, &outcome.minimum,
                                  &outcome.average, &outcome.maximum, &outcome.randomMean})
        text(*name++, figure, !figure->isEmpty());
    for (const std::optional<int>& grey : outcome.grey)
        integer(*name++, grey);

    if (registration) {
        const char* const* regName = registrationNames;
        const std::optional<RegistrationFigures>& figures = outcome.registration;
        const bool present = figures.has_value();
        const RegistrationFigures* f = present ? &*figures : nullptr;
        for (const QString RegistrationFigures::*figure :
             {&RegistrationFigures::p5, &RegistrationFigures::p25, &RegistrationFigures::median,
              &RegistrationFigures::p75, &RegistrationFigures::p95})
            text(*regName++, present ? &(f->*figure) : nullptr, present);
        integer(*regName++, present ? std::optional<int>(f->midpointRank) : std::nullopt);
        for (const QString RegistrationFigures::*figure :
             {&RegistrationFigures::gaussianMean, &RegistrationFigures::gaussianP5,
              &RegistrationFigures::gaussianP95})
            text(*regName++, present ? &(f->*figure) : nullptr, present);
    }
    text("note", &outcome.note, !outcome.note.isEmpty());
    text("error", &outcome.error, !outcome.error.isEmpty());
}

} // namespace cli
