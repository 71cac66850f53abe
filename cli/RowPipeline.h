#pragma once

#include "cli/RowWriter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

// Rows worked out on worker threads and handed back strictly in the order
// they went in.  The caller submits rows as it reads them and takes the
// oldest back as soon as it is done, so a row never waits for a later one,
// and before it waits for more input it takes back everything submitted: a
// reader who sends one row at a time gets each answer at once.
class RowPipeline {
public:
    using Compute = std::function<RowOutcome(const QStringList& inputs)>;

    using SetUp = std::function<void()>;

    // Up to `workers` threads (at least 1) run `compute`, which must be safe
    // to call from several threads at once.  Each thread first runs `setUp`,
    // one thread after the other while nothing else runs, and the
    // constructor returns once they have.  Threads are an aid to speed: when
    // the system refuses some (std::system_error, std::bad_alloc), or their
    // set-up throws, the pipeline runs on those it has; only when it has none
    // does it throw, the system's refusal or the set-up's exception.
    RowPipeline(int workers, Compute compute, SetUp setUp = {});
    ~RowPipeline();
    RowPipeline(const RowPipeline&) = delete;
    RowPipeline& operator=(const RowPipeline&) = delete;

    // Rows that are not worth a thread's while (their outcome is already
    // known) go in with `computed` and keep their place in the order.
    void submit(OutputRow row, bool computed = false);

    bool empty() const { return m_pending.empty(); }
    std::size_t pending() const { return m_pending.size(); }
    // Whether the oldest row is done.  Not empty() is a precondition.
    bool frontDone() const;
    // The oldest row, once it is done (waiting for it if need be).  An
    // exception `compute` threw for that row (std::bad_alloc when memory ran
    // out) is thrown here, on the caller's thread, in the row's turn.
    OutputRow takeFront();
    // Drops every row not yet taken; those being computed finish unseen.
    void discard();

    // How many threads make sense for rows that cost much more than passing
    // them between threads: one per core.  1 means no pipeline at all.
    static int usefulWorkers();

private:
    struct Job {
        OutputRow row;
        bool done = false;
        std::exception_ptr failure;
    };
    void work();
    bool startWorker();

    Compute m_compute;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobDone;
    SetUp m_setUp;
    enum class Starting { Pending, Ready, Failed } m_starting = Starting::Ready; // the thread being started
    std::exception_ptr m_setUpFailure;
    std::deque<std::shared_ptr<Job>> m_queue;   // waiting for a worker
    std::deque<std::shared_ptr<Job>> m_pending; // in input order, until taken; the caller's alone
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace cli
