#include "cli/RowPipeline.h"

#include <algorithm>
#include <system_error>

#include <sched.h>

namespace cli {

RowPipeline::RowPipeline(int workers, Compute compute, SetUp setUp)
    : m_compute(std::move(compute))
    , m_setUp(std::move(setUp))
{
    m_threads.reserve(std::size_t(std::max(1, workers)));
    for (int k = 0; k < std::max(1, workers); ++k) {
        try {
            if (!startWorker())
                break;
        } catch (...) {
            // std::system_error or std::bad_alloc: memory or the thread limit
            // ran out, and the threads started do the work.  Nothing may
            // leave the constructor while threads run: their std::thread
            // objects would end the program.
            if (m_threads.empty())
                throw;
            break;
        }
    }
    if (m_threads.empty())
        std::rethrow_exception(m_setUpFailure);
}

// Starts one more thread and waits for its set-up; false when that failed.
bool RowPipeline::startWorker()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_starting = Starting::Pending;
    }
    std::thread thread([this] { work(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_jobDone.wait(lock, [this] { return m_starting != Starting::Pending; });
    if (m_starting == Starting::Failed) {
        lock.unlock();
        thread.join();
        return false;
    }
    m_threads.push_back(std::move(thread));
    return true;
}

RowPipeline::~RowPipeline()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_jobQueued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void RowPipeline::submit(OutputRow row, bool computed)
{
    auto job = std::make_shared<Job>();
    job->row = std::move(row);
    job->done = computed;
    m_pending.push_back(job);
    if (computed)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_jobQueued.notify_one();
}

bool RowPipeline::frontDone() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.front()->done;
}

OutputRow RowPipeline::takeFront()
{
    const std::shared_ptr<Job> job = m_pending.front();
    m_pending.pop_front();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_jobDone.wait(lock, [&] { return job->done; });
    if (job->failure)
        std::rethrow_exception(job->failure);
    return std::move(job->row);
}

void RowPipeline::discard()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
    }
    m_pending.clear();
}

int RowPipeline::usefulWorkers()
{
    // The cores this process may run on (taskset, a container's share), not
    // all the machine has.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void RowPipeline::work()
{
    std::exception_ptr failure;
    if (m_setUp) {
        try {
            m_setUp();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_starting = failure ? Starting::Failed : Starting::Ready;
    if (failure)
        m_setUpFailure = failure;
    m_jobDone.notify_all();
    if (failure)
        return;
    for (;;) {
        m_jobQueued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const std::shared_ptr<Job> job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        // The row's own copy: the inputs' strings are shared with nothing
        // the caller changes meanwhile.
        // An exception must not leave the thread (that would end the program
        // at once): it goes back with the row, to the thread that takes it.
        RowOutcome outcome;
        std::exception_ptr failure;
        try {
            outcome = m_compute(job->row.inputs);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        job->row.outcome = std::move(outcome);
        job->failure = failure;
        job->done = true;
        m_jobDone.notify_all();
    }
}

} // namespace cli
