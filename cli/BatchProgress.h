#pragma once

#include "cli/Batch.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace cli {

// How far a long batch has come, for someone watching a terminal: nothing in
// the first second, then one line with the rows done, rewritten in place
// about once a second, and when the batch ends the final count on a line of
// its own.  A short batch shows nothing.
class BatchProgress {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds, never going back

    BatchProgress(std::FILE* terminal, const QString& programName, Clock clock = steadyMilliseconds);

    // Shown only on a terminal, and not when the rows themselves go to one:
    // there they are the progress.
    static bool wanted(std::FILE* output, std::FILE* messages);

    void update(const BatchSummary& summary);
    void finish(const BatchSummary& summary);

private:
    static std::int64_t steadyMilliseconds();
    void show(const BatchSummary& summary, const char* end);

    static constexpr std::int64_t IntervalMilliseconds = 1000;
    std::FILE* m_terminal;
    QByteArray m_prefix;
    Clock m_clock;
    std::int64_t m_nextUpdate;
    bool m_shown = false;
};

} // namespace cli
