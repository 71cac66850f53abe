#pragma once

#include "model/Registration.h"
#include "ui/plots/Ticks.h"

#include <QString>

namespace plots {

// True when every offset gives the same coverage as far as the figures show
// it: the map's minimum and maximum read the same at two decimals (a plate
// without dots, or both without).
bool isFlat(const model::RegistrationAnalysis& analysis);

// The percentile at which the main window's "Average" lies, as the window
// shows it.  On a flat map every registration gives that one coverage; as
// for any tie, half of them count below it, so it is the 50th, whichever
// way rounding tipped the value the analysis compared.
int shownMidpointRank(const model::RegistrationAnalysis& analysis);

// The coverage range the curve and the profiles are drawn over: the map's
// range and the main window's extremes with a little room, never past 0 or
// 100 %; the whole scale for a flat map, which has no range of its own.
Range coverageRange(const model::RegistrationAnalysis& analysis, double minimum, double maximum);

// "1st", "2nd", "3rd", "4th", ... "11th", ... "21st".
QString ordinal(int number);

} // namespace plots
