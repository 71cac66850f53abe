#pragma once

// How a run of tessellon-calc ends, and the exit status each way gives: the
// one table its manual page's EXIT STATUS section describes.
namespace cli {

enum class RunEnd {
    Computed,        // every row was computed
    RowFailed,       // at least one row has an error of its own
    BadArguments,    // an option or value the program does not take
    UnreadableInput, // a file that cannot be read, the program's own version block included
    FailedOutput,    // a write that failed
    OutOfMemory,
    SystemRefused, // a thread or another resource the system would not give
    Unexpected,    // an exception the program has no words for
};

int exitStatus(RunEnd end);

} // namespace cli
