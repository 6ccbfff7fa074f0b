#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace merovant::app {

// Threads for work that blocks: file, PDF and recognition work and network requests.
// The pool starts a thread when a job finds none idle, up to `maximum_threads`; a job
// beyond that waits for a free thread. Threads that stay idle for `idle_timeout` end.
class BlockingPool {
public:
    struct Job {
        std::function<void()> run;
        // Called instead of `run` when the pool shuts down before the job started.
        std::function<void()> cancel;
    };

    explicit BlockingPool(std::size_t maximum_threads = 512, std::chrono::milliseconds idle_timeout = std::chrono::seconds(10));
    ~BlockingPool();
    BlockingPool(BlockingPool const&) = delete;
    BlockingPool& operator=(BlockingPool const&) = delete;

    // Queues a job. Fails (throws std::system_error) only when no thread can be started
    // and none is alive to take the job later.
    void submit(Job);

    // Cancels the jobs that have not started and waits for the running ones.
    void shutdown();

    std::size_t thread_count() const;
    // Waits until every thread has ended, which idle threads do on their own after the idle
    // timeout, or until `timeout` has passed. True when no thread is left.
    bool wait_for_no_threads(std::chrono::milliseconds timeout) const;

private:
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_finished;
    std::deque<Job> m_queue;
    std::size_t const m_maximum_threads;
    std::chrono::milliseconds const m_idle_timeout;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

}
