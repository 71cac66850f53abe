// Fits the colour model to each installed print condition and predicts every
// patch of the condition's own data set: ΔE00 over all patches and over the
// patches with three or four inks (which the fit never sees), and the time the
// read, the fit and the predictions take.  Prints a Markdown table.
#include "colour/Accuracy.h"
#include "colour/CharacterisationSet.h"
#include "colour/Colorimetry.h"
#include "colour/Conditions.h"
#include "colour/PrintModel.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : colour::conditionFolder();
    const std::vector<colour::Condition> conditions = colour::findConditions(folder);
    if (conditions.empty()) {
        std::fprintf(stderr, "no print conditions in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf(
        "| condition | patches | n (X, Y, Z) | mean | p95 | max | 3-/4-ink patches | mean | p95 | max | "
        "read + fit + predict |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const colour::Condition& condition : conditions) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const colour::DataTable table = colour::readDataTable(condition.file);
        const colour::CharacterisationSet set = colour::characterisationFromTable(table, condition.file);
        const colour::PrintModel model = colour::PrintModel::fit(set);
        std::vector<double> all;
        std::vector<double> many;
        for (const colour::TableRow& row : colour::tableRows(table, condition.file)) {
            const double difference =
                colour::deltaE00(colour::labFromXyz(model.colourOfTones(row.tones)), row.lab);
            all.push_back(difference);
            int inks = 0;
            for (double tone : row.tones)
                inks += tone > 0;
            if (inks >= 3)
                many.push_back(difference);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const colour::DifferenceSummary a = colour::summarise(all);
        const colour::DifferenceSummary m = colour::summarise(many);
        const auto& n = model.exponents();
        std::printf(
            "| %s | %d | %.2f, %.2f, %.2f | %.2f | %.2f | %.2f | %d | %.2f | %.2f | %.2f | %.0f ms |\n",
            qPrintable(condition.name), a.count, n[0], n[1], n[2], a.mean, a.p95, a.maximum, m.count, m.mean,
            m.p95, m.maximum, seconds * 1000);
        std::fflush(stdout);
    }
    return 0;
}
