#pragma once

#include "cli/Options.h"
#include "numbers/Separators.h"

#include <QString>

namespace cli {

class OutputSink;

// How a colour request ended: the exit status and, for status 2, the message
// for standard error (nothing was written then).
struct ColourRunResult {
    int status = 0; // 0 done, 1 a row failed (its error is in the output), 2 the request failed
    QString error;
};

// Answers --conditions, --condition ... --cmyk and --condition ... --predict.
// Numbers are read and written with `separators` (JSON always with ".").
ColourRunResult runColour(const Options& options, platform::Separators separators, OutputSink& sink);

} // namespace cli
