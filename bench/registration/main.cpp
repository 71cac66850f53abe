// Times the registration analysis for the default plates: the map, the
// percentiles, the Gaussian figures and the profiles, as one full update.
#include "model/Coverage.h"
#include "model/Registration.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const model::CoverageResult main = model::CalculateCoverage(40, 10, 60, 10);
    int grid = 0;
    std::vector<double> times;
    for (int k = 0; k < repeats; ++k) {
        const Clock::time_point start = Clock::now();
        const model::RegistrationAnalysis analysis =
            model::analyseRegistration(main.effective1, main.effective2, main.average, 150, 20);
        times.push_back(millisecondsSince(start));
        grid = analysis.gridSize;
    }
    std::printf("analysis: grid %d x %d, %d runs, median %.2f ms, fastest %.2f ms\n", grid, grid, repeats,
                median(times), *std::min_element(times.begin(), times.end()));
    return 0;
}
