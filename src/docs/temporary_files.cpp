#include "docs/temporary_files.h"

#include "convert/replace_file.h"
#include "core/files.h"
#include "docs/store.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <vector>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

struct TemporaryKind {
    std::string_view prefix;
    std::string_view suffix;
};

constexpr TemporaryKind copy_kind { "_copy-", ".tmp" };
constexpr TemporaryKind export_kind { "_export-", ".pdf" };

std::string unique_name(TemporaryKind kind)
{
    static std::atomic<unsigned> counter { 0 };
    return std::string(kind.prefix) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1))
        + std::string(kind.suffix);
}

std::optional<int> positive_number(std::string_view digits)
{
    int number = 0;
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc {} || end != digits.data() + digits.size() || number <= 0 || digits.front() == '0')
        return std::nullopt;
    return number;
}

bool is_counter(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 10
        && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

// "<prefix><process>-<number><suffix>".
std::optional<int> writer_of(std::string_view name, TemporaryKind kind)
{
    if (!name.starts_with(kind.prefix) || !name.ends_with(kind.suffix))
        return std::nullopt;
    auto middle = name.substr(kind.prefix.size(), name.size() - kind.prefix.size() - kind.suffix.size());
    auto const dash = middle.find('-');
    if (dash == std::string_view::npos || !is_counter(middle.substr(dash + 1)))
        return std::nullopt;
    return positive_number(middle.substr(0, dash));
}

void remove_leftovers_in(fs::path const& folder, bool store_folder, std::size_t& removed)
{
    auto entries = files::list_directory(folder);
    if (!entries)
        return;
    for (auto const& entry : *entries) {
        if (entry.type != fs::file_type::regular)
            continue;
        // Only atomic writes (of the maps) happen in the application data folder.
        auto const writer = store_folder
            ? temporary_file_writer(entry.name)
            : files::atomic_write_temporary(entry.name).transform([](files::AtomicWriteTemporary const& found) {
                  return found.writer;
              });
        if (writer && files::writer_has_ended(*writer) && ::unlink((folder / entry.name).c_str()) == 0)
            ++removed;
    }
}

}

std::string unique_copy_name() { return unique_name(copy_kind); }
std::string unique_export_name() { return unique_name(export_kind); }

std::optional<int> temporary_file_writer(std::string_view name)
{
    for (auto kind : { copy_kind, export_kind }) {
        if (auto writer = writer_of(name, kind))
            return writer;
    }
    if (auto target = convert::replace_file_temporary_target(name))
        return writer_of(*target, export_kind);
    if (auto temporary = files::atomic_write_temporary(name))
        return temporary->writer;
    return std::nullopt;
}

std::size_t remove_leftover_temporaries(AppHandle const& app)
{
    std::size_t removed = 0;
    if (auto documents = app.documents_folder()) {
        auto const root = *documents / product_folder_name;
        remove_leftovers_in(root, true, removed);
        if (auto accounts = files::list_directory(root / accounts_folder_name)) {
            for (auto const& account : *accounts) {
                if (account.type != fs::file_type::directory)
                    continue;
                auto const folder = root / accounts_folder_name / account.name;
                remove_leftovers_in(folder, true, removed);
                for (auto sub : { originals_folder_name, application_pdfs_folder_name, model_comparison_folder_name })
                    remove_leftovers_in(folder / sub, true, removed);
            }
        }
    }
    if (auto data = app.app_data_folder())
        remove_leftovers_in(*data, false, removed);
    return removed;
}

}
