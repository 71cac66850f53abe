#pragma once

#include "model/Registration.h"

#include <memory>

namespace plots {

// What the registration window's views draw: one analysis, shared without
// copying its map, and the main window's three figures it was made for.
struct RegistrationPlotData {
    std::shared_ptr<const model::RegistrationAnalysis> analysis;
    double minimum = 0;
    double average = 0;
    double maximum = 0;
};

} // namespace plots
