#pragma once

#include "core/files.h"

#include <cstdint>
#include <exception>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>

namespace merovant::app {

inline constexpr char worker_thread_crashed[] = "OCR-Thread abgestürzt";

// Runs one recognition or rendering job on a thread of its own and waits for it. The job
// gets a private copy of the path. An error the job returns is passed on unchanged; a job
// that throws instead of returning yields "OCR-Thread abgestürzt". When no thread can be
// started the caller gets a German failure instead of a crash.
template<typename Job, typename... Extra>
auto run_on_worker_thread(std::string_view path, Job&& job, Extra... extra)
    -> std::invoke_result_t<Job, std::string, Extra...>
{
    using Result = std::invoke_result_t<Job, std::string, Extra...>;
    std::optional<Result> result;
    bool crashed = false;
    try {
        std::thread worker([&, owned_path = std::string(path)]() mutable {
            try {
                result.emplace(job(std::move(owned_path), extra...));
            } catch (...) {
                crashed = true;
            }
        });
        worker.join();
    } catch (std::system_error const& error) {
        return std::unexpected("Hintergrund-Thread nicht startbar: " + files::system_message(error.code()));
    }
    if (crashed || !result)
        return std::unexpected(std::string(worker_thread_crashed));
    return std::move(*result);
}

}
