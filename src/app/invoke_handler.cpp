/*
 * Dispatches a call from the page to its catalogue command. Synchronous commands are queued on the
 * runtime's serial runner. Asynchronous ones get a spawned task that decodes the arguments and
 * hands the body to the blocking pool. Every failure becomes a message text sent through the
 * call's Reply, which keeps only the first answer: bad arguments, an exception from a body, a
 * cancelled job, or a job the pool cannot take.
 */
#include "app/invoke_handler.h"

#include "app/catalogue.h"
#include "core/files.h"

#include <cstdio>
#include <memory>

namespace merovant::app {

namespace {

constexpr std::string_view background_failure = "Hintergrund-Aufgabe fehlgeschlagen: ";

std::string escape_message(std::string_view message)
{
    std::string escaped;
    for (char c : message) {
        switch (c) {
        case '"':
            escaped += "\\\"";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                escaped += buffer;
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

void run_synchronous(Command const& command, CallPayload const& payload, AppHandle app, Reply const& reply)
{
    reply.send(run_guarded([&]() -> Answer {
        // Decoding runs inside run_guarded, so an exception thrown while decoding also becomes an
        // "Interner Fehler" answer.
        auto arguments = decode_arguments(command.name, command.parameters, payload, std::move(app));
        if (!arguments)
            return std::unexpected(arguments.error());
        return command.body(*arguments);
    }));
}

void run_asynchronous(
    Runtime& runtime, Command const& command, CallPayload const& payload, AppHandle app, Reply const& reply)
{
    auto arguments = decode_arguments(command.name, command.parameters, payload, std::move(app));
    if (!arguments) {
        reply.send(std::unexpected(arguments.error()));
        return;
    }
    // A task number is taken only once the arguments have decoded.
    auto const task_number = runtime.next_task_number();
    // The arguments go into a shared_ptr so the job lambda stays copyable, as std::function
    // requires, and outlives this frame.
    auto owned = std::make_shared<Arguments>(std::move(*arguments));
    Body const body = command.body;
    // The job answers from the blocking pool thread; the task thread that started it is
    // free as soon as the job is queued.
    BlockingPool::Job job {
        .run =
            [owned, body, reply, task_number] {
                Answer answer;
                try {
                    answer = body(*owned);
                } catch (std::exception const& error) {
                    answer = std::unexpected(std::string(background_failure)
                        + panic_description(task_number, files::with_german_causes(error.what())));
                } catch (...) {
                    answer = std::unexpected(std::string(background_failure) + panic_description(task_number, {}));
                }
                // The pool calls either run or cancel for a queued job, and both paths send one
                // answer through the shared reply.
                reply.send(std::move(answer));
            },
        .cancel =
            [reply, task_number] {
                reply.send(std::unexpected(std::string(background_failure) + cancelled_description(task_number)));
            },
    };
    try {
        // submit throws only when it cannot start a thread and none is alive; the job then was
        // never queued, so the answer is sent here.
        runtime.blocking_pool().submit(std::move(job));
    } catch (std::exception const& error) {
        reply.send(std::unexpected(
            std::string(background_failure) + panic_description(task_number, files::with_german_causes(error.what()))));
    }
}

}

std::string not_found_message(std::string_view name) { return "Command " + std::string(name) + " not found"; }

std::string panic_description(std::uint64_t task_number, std::optional<std::string> const& message)
{
    // For example, task 7 with the message a"b gives: task 7 panicked with message "a\"b".
    std::string description = "task " + std::to_string(task_number) + " panicked";
    if (message)
        description += " with message \"" + escape_message(*message) + "\"";
    return description;
}

std::string cancelled_description(std::uint64_t task_number)
{
    return "task " + std::to_string(task_number) + " was cancelled";
}

Answer run_guarded(std::function<Answer()> const& body)
{
    try {
        return body();
    } catch (std::exception const& error) {
        return std::unexpected("Interner Fehler: " + files::with_german_causes(error.what()));
    } catch (...) {
        return std::unexpected(std::string("Interner Fehler: unbekannte Ausnahme"));
    }
}

bool invoke_handler(Runtime& runtime, std::string_view name, CallPayload payload, AppHandle app, Reply reply)
{
    Command const* command = find_command(name);
    // The reply is left untouched, so the caller still owns answering an unknown name.
    if (!command)
        return false;
    invoke_command(runtime, *command, std::move(payload), std::move(app), std::move(reply));
    return true;
}

void invoke_command(Runtime& runtime, Command const& command_row, CallPayload payload, AppHandle app, Reply reply)
{
    // The queued lambdas hold the row by pointer, so it must outlive the work; rows from
    // command_table live in a static table.
    Command const* command = &command_row;
    try {
        if (command->mode == Mode::Synchronous) {
            runtime.run_serially([command, payload = std::move(payload), app = std::move(app), reply]() mutable {
                run_synchronous(*command, payload, std::move(app), reply);
            });
        } else {
            // Runtime is captured by reference, so it must outlive every spawned task.
            runtime.spawn([&runtime, command, payload = std::move(payload), app = std::move(app), reply]() mutable {
                try {
                    run_asynchronous(runtime, *command, payload, std::move(app), reply);
                } catch (std::exception const& error) {
                    reply.send(std::unexpected("Interner Fehler: " + files::with_german_causes(error.what())));
                }
            });
        }
    } catch (std::exception const& error) {
        // Catches failures from run_serially or spawn themselves, which would otherwise leave the
        // call unanswered.
        reply.send(std::unexpected("Interner Fehler: " + files::with_german_causes(error.what())));
    }
}

}
