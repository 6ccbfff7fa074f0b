#pragma once

#include "core/json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace merovant::platform::gtk {

enum class Automation {
    Off,
    // WebKitWebDriver may drive the window: the web view is created as controlled by
    // automation and handed to the automation session.
    Allowed,
};

// What a dialog showed, as the dialog log records it. Fields that a kind of dialog does
// not have stay null.
struct DialogRecord {
    std::string dialog; // "open", "save", "message" or "download"
    Json title;
    Json message;
    Json kind;
    Json buttons;
    Json default_path;
    Json filters;
};

// Answers the dialogs from a file instead of showing them, so that end-to-end tests can
// drive every dialog. The file holds one JSON value a line, one answer per dialog in the
// order the dialogs open: a path, a list of paths or null for an open dialog, a path or
// null for a save dialog or a download's destination, the label of the pressed button or
// null (closed) for a message box. The file is read anew at every dialog, so a test may
// append answers while the program runs; blank lines do not count. A dialog that finds no
// answer left is cancelled or closed and takes none, so answers appended afterwards go
// to the dialogs after it. Each dialog appends one line
// to "<file>.log": {"dialog", "title", "message", "kind", "buttons", "defaultPath",
// "filters", "answer"}, where "answer" is what the page (or the download) got.
class DialogAnswers {
public:
    explicit DialogAnswers(std::filesystem::path file);

    // The next answer not taken yet, or null when the file holds none. A line that is no
    // JSON counts as null.
    [[nodiscard]] Json next();
    void log(DialogRecord const&, Json const& answer) const;

    std::filesystem::path const& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::size_t m_taken = 0;
};

// The test hooks of the shell. They exist only when the program runs with --automation
// and the variable is set (and not empty); a normal start ignores the variables.
//   MEROVANT_TEST_DIALOGS=<file>   dialogs are answered from the file (see DialogAnswers)
//   MEROVANT_TEST_PRINT_DIR=<dir>  every print writes <dir>/print-<n>.pdf (n = 1, 2, …)
//                                  without a dialog
class TestHooks {
public:
    TestHooks() = default;
    static TestHooks from_environment(Automation);
    static TestHooks from_values(Automation, char const* dialog_answers, char const* print_folder);

    [[nodiscard]] bool active() const { return m_dialog_answers.has_value() || m_print_folder.has_value(); }
    // One line for standard error that says which hooks run.
    [[nodiscard]] std::string description() const;

    DialogAnswers* dialog_answers() { return m_dialog_answers ? &*m_dialog_answers : nullptr; }
    std::optional<std::filesystem::path> const& print_folder() const { return m_print_folder; }
    // The file of the next print: the first "print-<n>.pdf" after the last one handed out
    // that does not exist yet, so a restarted program never overwrites an earlier print.
    [[nodiscard]] std::optional<std::filesystem::path> next_print_file();

private:
    std::optional<DialogAnswers> m_dialog_answers;
    std::optional<std::filesystem::path> m_print_folder;
    std::uint64_t m_last_print = 0;
};

}
