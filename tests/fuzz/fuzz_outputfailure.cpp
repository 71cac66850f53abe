// tessellon-calc's batch with an output that fails at a chosen byte, as a
// full disk or a reader that went away does.  The output holds exactly what
// fitted; the batch stops at the row whose write failed (no row after it is
// computed) with exit status 2, and a failure after the last row is still
// reported.
#include "fuzz/BatchHarness.h"
#include "fuzz/FuzzInput.h"

#include <cerrno>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.take<std::uint8_t>();
    const std::uint32_t at = input.take<std::uint32_t>();
    const std::string_view text(reinterpret_cast<const char*>(input.rest()), input.restSize());
    if (text.size() > 4096)
        return 0;

    fuzz::BatchRequest request;
    request.separator = (choice & 1) ? ';' : ',';
    request.format = cli::OutputFormat((choice >> 1) % 3);
    const fuzz::BatchResult whole = fuzz::runBatch(text, request);
    const std::vector<std::size_t>& ends = whole.rowEnds;
    fuzz::check(ends.size() == std::size_t(whole.summary.rows) + 1);

    request.failAfter = at % (whole.output.size() + 2);
    const std::size_t limit = std::size_t(request.failAfter);
    const fuzz::BatchResult cut = fuzz::runBatch(text, request);
    fuzz::check(cut.output == whole.output.substr(0, limit));
    fuzz::check(cut.outputFailed == (limit < whole.output.size()));

    // The first flush that did not fit is where the batch stopped.
    std::size_t stop = 0;
    while (stop < ends.size() && ends[stop] <= limit)
        ++stop;
    if (stop < ends.size()) {
        fuzz::check(cut.summary.rows == std::int64_t(stop));
        fuzz::check(cut.summary.writeError == ENOSPC);
        fuzz::check(cli::exitStatus(cut.summary) == 2);
    } else {
        fuzz::check(cut.summary.rows == whole.summary.rows);
        fuzz::check(cut.summary.writeError == 0);
        fuzz::check(cli::exitStatus(cut.summary) == cli::exitStatus(whole.summary));
    }
    return 0;
}
