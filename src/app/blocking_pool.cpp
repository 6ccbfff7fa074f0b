/*
 * Runs blocking jobs on detached threads that share one mutex-guarded queue. submit queues a job
 * and starts a thread only when the idle threads are fewer than the queued jobs and the cap is not
 * reached. work takes jobs until it has idled for the timeout or the pool stops. shutdown cancels
 * the queued jobs and then waits for the thread count to reach zero. m_threads counts threads
 * started but not yet ended, and m_idle counts those waiting for work.
 */
#include "app/blocking_pool.h"

#include <thread>

namespace merovant::app {

BlockingPool::BlockingPool(std::size_t maximum_threads, std::chrono::milliseconds idle_timeout)
    : m_maximum_threads(maximum_threads)
    , m_idle_timeout(idle_timeout)
{
}

BlockingPool::~BlockingPool() { shutdown(); }

std::size_t BlockingPool::thread_count() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

bool BlockingPool::wait_for_no_threads(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_finished.wait_for(lock, timeout, [this] { return m_threads == 0; });
}

void BlockingPool::submit(Job job)
{
    std::unique_lock lock(m_mutex);
    if (m_stopping) {
        lock.unlock();
        if (job.cancel)
            job.cancel();
        return;
    }
    m_queue.push_back(std::move(job));
    // With 2 idle threads and a queue now holding 3 jobs, 2 >= 3 fails, so a thread starts if
    // under the cap; with 3 idle, one wake suffices.
    if (m_idle >= m_queue.size() || m_threads >= m_maximum_threads) {
        m_wake.notify_one();
        return;
    }
    ++m_threads;
    try {
        // Detached: a thread leaves on its own when idle, and shutdown() waits for the count.
        std::thread([this] { work(); }).detach();
    } catch (...) {
        // The lock is still held, so the job just pushed is still at the back; with no thread left
        // it could never run, so it is removed and the error rethrown.
        --m_threads;
        if (m_threads == 0) {
            m_queue.pop_back();
            throw;
        }
        // A live thread will take the job when it is free.
        m_wake.notify_one();
    }
}

void BlockingPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            if (m_stopping)
                break;
            ++m_idle;
            // Returns false only on timeout with the queue empty and the pool not stopping, which
            // ends this thread.
            bool const woken = m_wake.wait_for(lock, m_idle_timeout, [this] { return !m_queue.empty() || m_stopping; });
            --m_idle;
            if (!woken)
                break;
            continue;
        }
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        try {
            job.run();
        } catch (...) {
            // Jobs report their own failures; nothing may end a pool thread abnormally.
        }
        // Destroys the job's captures before relocking, so their destructors never run under the
        // pool mutex.
        job = {};
        lock.lock();
    }
    // Decremented under the lock, so the predicates in shutdown and wait_for_no_threads see the
    // change when notified.
    --m_threads;
    m_finished.notify_all();
}

void BlockingPool::shutdown()
{
    std::deque<Job> cancelled;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        cancelled.swap(m_queue);
        m_wake.notify_all();
    }
    for (auto& job : cancelled) {
        if (job.cancel)
            job.cancel();
    }
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_threads == 0; });
}

}
