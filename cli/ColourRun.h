#pragma once

#include "cli/ExitStatus.h"
#include "cli/Options.h"
#include "numbers/Separators.h"

#include <QString>

namespace cli {

class OutputSink;

// How a colour request ended and, when the request itself failed, the
// message for standard error (nothing was written then).  A row that failed
// has its error in the output.
struct ColourRunResult {
    RunEnd end = RunEnd::Computed;
    QString error;
};

// Answers --conditions, --condition ... --cmyk and --condition ... --predict.
// Numbers are read and written with `separators` (JSON always with ".").
ColourRunResult runColour(const Options& options, platform::Separators separators, OutputSink& sink);

} // namespace cli
