/*
 * Writes a count of the rows done to a terminal on one line, redrawn in place with a carriage
 * return. `update` prints at most once per interval of the injected clock, and the first print
 * comes one interval after construction. `finish` ends the line with a newline, but only if `show`
 * has already printed something.
 */
#include "cli/BatchProgress.h"

#include <chrono>

#include <unistd.h>

namespace cli {

BatchProgress::BatchProgress(std::FILE* terminal, const QString& programName, Clock clock)
    : m_terminal(terminal)
    , m_prefix(programName.toUtf8() + ": ")
    , m_clock(std::move(clock))
    , m_nextUpdate(m_clock() + IntervalMilliseconds)
{
}

bool BatchProgress::wanted(std::FILE* output, std::FILE* messages)
{
    return isatty(fileno(messages)) && !isatty(fileno(output));
}

std::int64_t BatchProgress::steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BatchProgress::update(const BatchSummary& summary)
{
    const std::int64_t now = m_clock();
    if (now < m_nextUpdate)
        return;
    // The next deadline counts from the moment this line was shown, not from the old deadline, so
    // a stalled batch does not produce a burst of redraws when it resumes.
    m_nextUpdate = now + IntervalMilliseconds;
    show(summary, "");
}

void BatchProgress::finish(const BatchSummary& summary)
{
    if (m_shown)
        show(summary, "\n");
}

void BatchProgress::show(const BatchSummary& summary, const char* end)
{
    // The counts only grow, so each line covers the one before it.
    std::fprintf(m_terminal, "\r%s%lld rows", m_prefix.constData(), static_cast<long long>(summary.rows));
    if (summary.failedRows > 0)
        std::fprintf(m_terminal, ", %lld failed", static_cast<long long>(summary.failedRows));
    std::fputs(end, m_terminal);
    std::fflush(m_terminal);
    m_shown = true;
}

} // namespace cli
