#pragma once

namespace ui {

// The four values a calculation of the main window was made from, as the
// fields gave them (before any cap), for the windows that describe it.
struct PlateEntries {
    double density1 = 0;
    double dotGain1 = 0;
    double density2 = 0;
    double dotGain2 = 0;
};

} // namespace ui
