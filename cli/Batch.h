#pragma once

#include "cli/RowCalculation.h"
#include "cli/RowWriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace cli {

class OutputSink;
class RowWriter;

struct RowSettings {
    platform::Separators separators;
    char fieldSeparator = ',';
    std::optional<model::AnalysisSettings> registration; // always there for RowForm::Tints
    RowForm form = RowForm::Plates;
    // Threads computing registration rows side by side; 0: one per core.
    int workers = 0;
};

struct BatchSummary {
    std::int64_t rows = 0;
    std::int64_t failedRows = 0;
    int readError = 0;  // errno of a failed read, 0 when the input was read to its end
    int writeError = 0; // errno of the failed write the batch stopped at, 0 when none failed
};

// tessellon-calc's exit status for a batch: 2 when the input could not be
// read or the output could not be written, 1 when a row failed, else 0.
int exitStatus(const BatchSummary& summary);

// Fills at most `capacity` bytes of `buffer` with input as soon as some is
// there and returns how many: 0 at the end of the input, -1 (errno set) when
// it cannot be read.
using InputRead = std::function<std::ptrdiff_t(char* buffer, std::size_t capacity)>;

// Reads from a file descriptor as the system delivers it, so a row that has
// arrived is answered without waiting for more.
InputRead readDescriptor(int fd);

// Whether more input is there to be read at once, so that reading does not
// wait.
using InputReady = std::function<bool()>;

// Asks the system whether `fd` has input (or its end) ready.
InputReady readyDescriptor(int fd);

// Called after every row with the rows done so far.
using ProgressCallback = std::function<void(const BatchSummary&)>;

// Reads CSV rows density1,dotgain1,density2,dotgain2 (with the registration
// analysis an optional fifth field, the shape), or tint1,tint2[,shape] for
// RowForm::Tints, as they arrive and hands
// each row's outcome to `writer`, in input order, telling `sink` where each
// row ends.  The input is UTF-8, or UTF-16 with its byte-order mark (see
// InputText); a UTF-8 byte-order mark at the very start is skipped.  A
// first row in which every field begins with a letter (blanks before it
// aside) is a header and is not a row; empty lines are not rows.  A row with
// another number of fields, one that cannot be read as CSV, or one that names
// no known shape is written with its error and counts as failed.  An empty
// shape field is the settings' shape.  What the writer has begun with goes
// out before any input is read; the batch stops at the first write that fails.
// With the registration analysis the rows are computed on several threads;
// they are still written in input order, each as soon as it and every row
// before it are done, and every row read is answered before the batch waits
// for more input.  An exception while computing a row (std::bad_alloc when
// memory ran out) leaves runBatch in that row's turn, on the calling thread,
// once the rows before it went to the writer.  The sink is told before every
// read that may wait, and,
// without `ready` to tell which reads would not, after every row: someone who
// sends a row and waits for its answer gets it, and a pipeline that keeps the
// input coming gets large writes.
BatchSummary runBatch(const InputRead& read, RowWriter& writer, OutputSink& sink, const RowSettings& settings,
                      const ProgressCallback& progress = {}, const InputReady& ready = {});

} // namespace cli
