#pragma once

#include "app/blocking_pool.h"

#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <cstdint>
#include <functional>

namespace merovant::app {

// The asynchronous runtime of the command table: a task pool with one thread per logical
// processor (MEROVANT_WORKER_THREADS sets another count), a serial executor on it for the
// synchronous commands, and the blocking pool for work that blocks.
class Runtime {
public:
    Runtime();
    explicit Runtime(unsigned worker_threads);
    ~Runtime();
    Runtime(Runtime const&) = delete;
    Runtime& operator=(Runtime const&) = delete;

    // Runs `work` on a task thread.
    void spawn(std::function<void()> work);
    // Runs `work` after every earlier `run_serially` work has finished, off the caller's thread.
    void run_serially(std::function<void()> work);
    BlockingPool& blocking_pool() { return m_blocking; }

    // The sequential number of the next task, as failure descriptions name it.
    std::uint64_t next_task_number() { return m_task_numbers.fetch_add(1) + 1; }

    // Cancels blocking jobs that have not started and waits for all running work.
    void shutdown();

    static unsigned default_worker_threads();

private:
    boost::asio::thread_pool m_tasks;
    boost::asio::strand<boost::asio::thread_pool::executor_type> m_serial;
    BlockingPool m_blocking;
    std::atomic<std::uint64_t> m_task_numbers { 0 };
    bool m_shut_down = false;
};

}
