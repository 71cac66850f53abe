#pragma once

#include "cli/Options.h"
#include "cli/RowCalculation.h"
#include "numbers/Separators.h"

#include <QStringList>

#include <cstdint>
#include <memory>

namespace cli {

class OutputSink;

// What a row holds: two plates (density and dot gain each), or two printed
// tints for --tints.
enum class RowForm { Plates, Tints };

// One row of output: the input as read and what came of it.
struct OutputRow {
    std::int64_t line = 0; // the input line the row started on; 0 for values from the command line
    // Density 1, dot gain 1, density 2, dot gain 2 and a batch row's shape, or
    // tint 1, tint 2 and the shape; fewer when the row was short.
    QStringList inputs;
    RowOutcome outcome;
};

// Writes rows in one output format, one at a time, as they are computed.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin() {}
    virtual void write(const OutputRow& row) = 0;
    virtual void end() {}
};

struct WriterSettings {
    OutputFormat format = OutputFormat::Csv;
    QChar fieldSeparator = QLatin1Char(','); // CSV only
    // The separators of the figures in text and CSV; JSON numbers always
    // have a point.
    platform::Separators separators = platform::PointSeparators;
    bool batch = false;             // rows from a file rather than the command line
    bool registration = false;      // the registration columns too
    RowForm form = RowForm::Plates; // Tints: always with the registration figures
};

std::unique_ptr<RowWriter> makeRowWriter(const WriterSettings& settings, OutputSink& sink);

} // namespace cli
