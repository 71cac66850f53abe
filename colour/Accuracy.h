#pragma once

#include <vector>

namespace colour {

// Mean, 95th percentile and maximum of a list of colour differences.  The
// percentile interpolates linearly between the sorted values (rank
// 0.95 * (count - 1)).
struct DifferenceSummary {
    int count = 0;
    double mean = 0;
    double p95 = 0;
    double maximum = 0;
};

DifferenceSummary summarise(std::vector<double> differences);

} // namespace colour
