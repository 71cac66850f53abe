#include "platform/gui/PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace platform {

namespace {

// How long the threads get to start; one that is not running by then never
// will be.
constexpr int StartMilliseconds = 1000;

void startPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have started, so every task gets a
    // thread of its own.  A thread that fails to start keeps counting as busy
    // in the pool, which then queues work for the live ones instead of trying
    // again; its task never runs, so the semaphores are shared, not borrowed.
    const int count = pool->maxThreadCount();
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    for (int k = 0; k < count; ++k)
        pool->start([started, release] {
            started->release();
            release->acquire();
        });
    started->tryAcquire(count, StartMilliseconds);
    release->release(count);
}

} // namespace

void keepPaintThreads()
{
    static const bool started = (startPoolThreads(), true);
    Q_UNUSED(started);
}

} // namespace platform
