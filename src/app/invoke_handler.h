#pragma once

#include "platform/app_handle.h"
#include "app/call.h"
#include "app/runtime.h"

#include <string_view>

namespace merovant::app {

// Takes one call from the page. Returns false when no command has the name; the caller
// then answers "Command <name> not found" itself (see `not_found_message`). Otherwise the
// answer goes through `reply` exactly once, later and from another thread: synchronous
// commands run one after another on the runtime's serial executor, asynchronous ones as
// tasks whose work runs on the blocking pool.
bool invoke_handler(Runtime&, std::string_view name, CallPayload payload, AppHandle app, Reply reply);

struct Command;
// Runs one call of a known command; what invoke_handler does once it found the name.
void invoke_command(Runtime&, Command const&, CallPayload payload, AppHandle app, Reply reply);

[[nodiscard]] std::string not_found_message(std::string_view name);

// Runs a body and turns an exception that escapes it into a German failure text, so no
// command can end the program.
[[nodiscard]] Answer run_guarded(std::function<Answer()> const& body);

// The description of a blocking job that ended abnormally:
// "task 7 panicked with message \"…\"", "task 7 panicked", "task 7 was cancelled".
[[nodiscard]] std::string panic_description(std::uint64_t task_number, std::optional<std::string> const& message);
[[nodiscard]] std::string cancelled_description(std::uint64_t task_number);

}
