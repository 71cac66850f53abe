// Fits the colour model to each installed print condition and predicts every
// patch of the condition's own data set: ΔE00 over all patches and over the
// patches with three or four inks (which the fit never sees), and the time the
// read, the fit and the predictions take.  Prints a Markdown table; then what
// the colour of a same-angle pair adds to a registration analysis of 512 x 512
// offsets (the map it needs, and the colour figures over it).
#include "colour/Accuracy.h"
#include "colour/CharacterisationSet.h"
#include "colour/Colorimetry.h"
#include "colour/Conditions.h"
#include "colour/PairShift.h"
#include "colour/PrintModel.h"
#include "model/DotShape.h"
#include "model/Registration.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The best of some runs, in milliseconds: the machine is shared, and the
// best run is the one least disturbed.
template <typename Work>
double bestMilliseconds(int runs, Work work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

constexpr int PairRuns = 25;

void pairTimes(const colour::PrintModel& model, const QString& name)
{
    std::printf("\nColour of a same-angle pair, cyan and magenta, over a 512 x 512 map (%s, best of %d):\n\n",
                qPrintable(name), PairRuns);
    std::printf("| dots | tints | analysis without the map | with the map | with the profiles too | colour "
                "figures | added |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    struct Pair {
        model::DotShape shape;
        double tint1;
        double tint2;
    };
    std::vector<Pair> cases;
    for (model::DotShape shape : model::dotShapes())
        cases.push_back({shape, 50, 50});
    cases.push_back({model::DotShape::SimpleDot, 70, 30});
    for (const Pair& pair : cases) {
        model::RegistrationRequest request;
        request.shape = pair.shape;
        request.tint1 = pair.tint1;
        request.tint2 = pair.tint2;
        request.gridSize = 512;
        // The three requests take turns, so that the load of the shared
        // machine falls on each alike; the best of each is kept.
        const auto analysis = [&](bool map, bool profiles) {
            request.map = map;
            request.profiles = profiles;
            return model::analyseRegistration(request);
        };
        const auto timed = [](double& best, auto work) { best = std::min(best, bestMilliseconds(1, work)); };
        double without = 1e300;
        double with = 1e300;
        double withProfiles = 1e300;
        for (int run = 0; run < PairRuns; ++run) {
            timed(without, [&] { analysis(false, false); });
            // As tessellon-calc --inks asks: the map, no profiles.
            timed(with, [&] { analysis(true, false); });
            timed(withProfiles, [&] { analysis(true, true); });
        }
        const model::RegistrationAnalysis mapped = analysis(true, false);
        const colour::InkValues coverages{pair.tint1 / 100, pair.tint2 / 100, 0, 0};
        const std::vector<double> weights = model::registerErrorWeights(request, mapped.gridSize);
        const double figures = bestMilliseconds(PairRuns, [&] {
            colour::pairShift(model, coverages, colour::Ink::Cyan, colour::Ink::Magenta, mapped.map,
                              mapped.gridSize, weights);
        });
        std::printf("| %s | %.0f, %.0f | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n",
                    qPrintable(model::dotShapeName(pair.shape)), pair.tint1, pair.tint2, without, with,
                    withProfiles, figures, with - without + figures);
        std::fflush(stdout);
    }
}

} // namespace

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
    pairTimes(colour::PrintModel::fit(colour::readCharacterisationSet(conditions.front().file)),
              conditions.front().name);
    return 0;
}
