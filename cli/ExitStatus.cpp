#include "cli/ExitStatus.h"

#include <iterator>

namespace cli {

namespace {

struct StatusOf {
    RunEnd end;
    int status;
};

// A row's own error is for the caller to look at in the output; everything
// that stops the run, or leaves the output short, is 2.
constexpr StatusOf ExitStatuses[] = {
    {RunEnd::Computed, 0},        {RunEnd::RowFailed, 1},    {RunEnd::BadArguments, 2},
    {RunEnd::UnreadableInput, 2}, {RunEnd::FailedOutput, 2}, {RunEnd::OutOfMemory, 2},
    {RunEnd::SystemRefused, 2},   {RunEnd::Unexpected, 2},
};

} // namespace

int exitStatus(RunEnd end)
{
    for (const StatusOf& entry : ExitStatuses) {
        if (entry.end == end)
            return entry.status;
    }
    return 2;
}

} // namespace cli
