/*
 * Builds the runtime's executors. The task pool gets the worker count, and the serial executor is
 * a strand over that same pool. Shutdown first stops the blocking pool and then joins the task
 * threads, and a flag makes any later call do nothing.
 */
#include "app/runtime.h"

#include <boost/asio/post.hpp>

#include <cstdlib>
#include <string>
#include <thread>

namespace merovant::app {

unsigned Runtime::default_worker_threads()
{
    if (char const* configured = std::getenv("MEROVANT_WORKER_THREADS"); configured && *configured) {
        char* end = nullptr;
        unsigned long count = std::strtoul(configured, &end, 10);
        // Only a whole decimal count from 1 to 1024 is taken; "8x", "0" or "2000" fall back to
        // hardware_concurrency, and a 0 from that becomes 1.
        if (end && *end == '\0' && count > 0 && count <= 1024)
            return static_cast<unsigned>(count);
    }
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

Runtime::Runtime()
    : Runtime(default_worker_threads())
{
}

Runtime::Runtime(unsigned worker_threads)
    : m_tasks(worker_threads)
    , m_serial(boost::asio::make_strand(m_tasks.get_executor()))
{
}

Runtime::~Runtime() { shutdown(); }

void Runtime::spawn(std::function<void()> work) { boost::asio::post(m_tasks, std::move(work)); }

void Runtime::run_serially(std::function<void()> work) { boost::asio::post(m_serial, std::move(work)); }

void Runtime::shutdown()
{
    if (m_shut_down)
        return;
    m_shut_down = true;
    m_blocking.shutdown();
    m_tasks.join();
}

}
