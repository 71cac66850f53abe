#include "cli/RowColumns.h"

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

void rowCells(const OutputRow& row, bool registration, std::vector<Cell>& cells)
{
    cells.clear();
    const char* const* name = baseNames;
    auto text = [&](const char* columnName, const QString& value, bool present) {
        cells.push_back({QLatin1String(columnName), present ? Cell::Kind::Text : Cell::Kind::Missing, value});
    };
    auto integer = [&](const char* columnName, std::optional<int> value) {
        cells.push_back({QLatin1String(columnName), value ? Cell::Kind::Integer : Cell::Kind::Missing,
                         value ? QString::number(*value) : QString()});
    };

    for (int i = 0; i < 4; ++i, ++name)
        text(*name, row.inputs.value(i), i < row.inputs.size());
    const RowOutcome& outcome = row.outcome;
    for (const QString* figure : {&outcome.effective1, &outcome.effective2, &outcome.minimum,
                                  &outcome.average, &outcome.maximum, &outcome.randomMean})
        text(*name++, *figure, !figure->isEmpty());
    for (const std::optional<int>& grey : outcome.grey)
        integer(*name++, grey);

    if (registration) {
        const std::optional<RegistrationFigures>& figures = outcome.registration;
        const char* const* regName = registrationNames;
        const RegistrationFigures none;
        const RegistrationFigures& f = figures ? *figures : none;
        for (const QString* figure : {&f.p5, &f.p25, &f.median, &f.p75, &f.p95})
            text(*regName++, *figure, figures.has_value());
        integer(*regName++, figures ? std::optional<int>(f.midpointRank) : std::nullopt);
        for (const QString* figure : {&f.gaussianMean, &f.gaussianP5, &f.gaussianP95})
            text(*regName++, *figure, figures.has_value());
    }
    text("note", outcome.note, !outcome.note.isEmpty());
    text("error", outcome.error, !outcome.error.isEmpty());
}

} // namespace cli
