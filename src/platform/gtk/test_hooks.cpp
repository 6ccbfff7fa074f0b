#include "platform/gtk/test_hooks.h"

#include "core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace merovant::platform::gtk {

namespace {

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}

DialogAnswers::DialogAnswers(std::filesystem::path file)
    : m_file(std::move(file))
{
}

Json DialogAnswers::next()
{
    auto content = files::read_all(m_file);
    if (!content)
        return Json();
    std::string_view rest = *content;
    std::size_t seen = 0;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (is_blank(line))
            continue;
        if (seen++ != m_taken)
            continue;
        ++m_taken;
        auto answer = json::parse(line);
        if (!answer) {
            std::cerr << "merovant: test dialog answer " << m_taken << " is no JSON: " << answer.error() << "\n";
            return Json();
        }
        return *answer;
    }
    return Json();
}

void DialogAnswers::log(DialogRecord const& record, Json const& answer) const
{
    Json line = Json::object();
    line["dialog"] = record.dialog;
    line["title"] = record.title;
    line["message"] = record.message;
    line["kind"] = record.kind;
    line["buttons"] = record.buttons;
    line["defaultPath"] = record.default_path;
    line["filters"] = record.filters;
    line["answer"] = answer;
    auto text = json::dump_compact(line) + "\n";
    auto log_file = m_file;
    log_file += ".log";
    // One write with O_APPEND, so a reader never sees half a line.
    int descriptor = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        std::cerr << "merovant: the dialog log cannot be written: " << files::system_message(errno) << "\n";
        return;
    }
    if (::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::cerr << "merovant: the dialog log cannot be written: " << files::system_message(errno) << "\n";
    ::close(descriptor);
}

TestHooks TestHooks::from_environment(Automation automation)
{
    return from_values(automation, std::getenv("MEROVANT_TEST_DIALOGS"), std::getenv("MEROVANT_TEST_PRINT_DIR"));
}

TestHooks TestHooks::from_values(Automation automation, char const* dialog_answers, char const* print_folder)
{
    TestHooks hooks;
    // Only a program under automation may skip its dialogs: a variable left in a user's
    // environment must never make the program answer in the user's place.
    if (automation != Automation::Allowed)
        return hooks;
    if (dialog_answers && *dialog_answers)
        hooks.m_dialog_answers.emplace(dialog_answers);
    if (print_folder && *print_folder)
        hooks.m_print_folder = print_folder;
    return hooks;
}

std::string TestHooks::description() const
{
    std::string text = "test hooks:";
    if (m_dialog_answers)
        text += " dialogs answered from " + m_dialog_answers->file().string() + ";";
    if (m_print_folder)
        text += " prints written into " + m_print_folder->string() + ";";
    text.pop_back();
    return text;
}

std::optional<std::filesystem::path> TestHooks::next_print_file()
{
    if (!m_print_folder)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*m_print_folder, error);
    for (;;) {
        auto candidate = *m_print_folder / ("print-" + std::to_string(++m_last_print) + ".pdf");
        if (!std::filesystem::exists(candidate, error))
            return candidate;
    }
}

}
