/*
 * Recognizes and clears away the temporary files that the store's writes leave when a process dies
 * mid-write. unique_name builds a name from a prefix, the process id, a per-process counter and a
 * suffix, and writer_of parses such a name back to the process id. temporary_file_writer also
 * accepts the temporary names that the convert and files helpers recognize.
 * remove_leftover_temporaries holds each folder open as a Folder descriptor, enters child folders
 * with openat without following links, and removes every regular file whose name yields a writer
 * that files::writer_has_ended reports as ended.
 */
#include "docs/temporary_files.h"

#include "convert/replace_file.h"
#include "core/files.h"
#include "docs/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <utility>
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
    // Static and atomic, so concurrent calls in one process get distinct numbers, and the process
    // id keeps names from different processes apart.
    static std::atomic<unsigned> counter { 0 };
    return std::string(kind.prefix) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1))
        + std::string(kind.suffix);
}

// Accepts 1 to 9 digits with no leading zero; nine digits always fit an int. For example "4321"
// gives 4321, while "0" and "-5" fail the <= 0 test and "012" fails the leading-zero test.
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

// Only checks that the counter is all digits and does not parse it. Ten digits are allowed because
// a 32-bit unsigned counter's largest value, 4294967295, has ten.
bool is_counter(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 10
        && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

// "<prefix><process>-<number><suffix>".
std::optional<int> writer_of(std::string_view name, TemporaryKind kind)
{
    // Worked example: "_copy-4321-7.tmp" with copy_kind leaves middle "4321-7", the first dash is
    // at 4, "7" passes is_counter, and the result is 4321. "_copy--7.tmp" leaves an empty process
    // part, so positive_number rejects it.
    if (!name.starts_with(kind.prefix) || !name.ends_with(kind.suffix))
        return std::nullopt;
    // Neither kind's prefix and suffix can overlap, so a name that matches both is at least as
    // long as the two together.
    auto middle = name.substr(kind.prefix.size(), name.size() - kind.prefix.size() - kind.suffix.size());
    auto const dash = middle.find('-');
    if (dash == std::string_view::npos || !is_counter(middle.substr(dash + 1)))
        return std::nullopt;
    return positive_number(middle.substr(0, dash));
}

// A folder of the store, held open, so that its files are listed and removed where they are
// even if the folder's name is meanwhile made to point elsewhere. A folder below the
// documents root is opened only where it is a folder itself: a symbolic link in its place
// leads out of the store, and nothing there is the store's to remove.
class Folder {
public:
    // The path is opened as given, links included. This is used for the documents root and the
    // application data folder.
    static std::optional<Folder> open(fs::path const& path)
    {
        int const descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return std::nullopt;
        return Folder(descriptor);
    }

    ~Folder()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // Moving leaves -1 behind, so the descriptor is closed only once, by the last owner.
    Folder(Folder&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    Folder(Folder const&) = delete;
    Folder& operator=(Folder const&) = delete;
    Folder& operator=(Folder&&) = delete;

    std::optional<Folder> child(std::string const& name) const
    {
        // O_NOFOLLOW makes openat fail when the entry is a symbolic link, so the caller gets
        // nothing and skips it. The name is resolved relative to the held folder, not to a path.
        int const descriptor = ::openat(m_descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            return std::nullopt;
        return Folder(descriptor);
    }

    // The names of the entries that are folders or regular files themselves, not links.
    std::vector<std::string> entries(fs::file_type type) const
    {
        std::vector<std::string> names;
        // fdopendir takes over the descriptor it is given, and closedir closes it. Listing a
        // duplicate keeps m_descriptor open for the fstatat calls below and for later use.
        int const listing = ::dup(m_descriptor);
        if (listing < 0)
            return names;
        DIR* directory = ::fdopendir(listing);
        if (!directory) {
            ::close(listing);
            return names;
        }
        while (auto const* entry = ::readdir(directory)) {
            std::string_view const name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat status { };
            // Stats the entry itself rather than a link's target, so a link counts as neither a
            // folder nor a regular file. An entry that vanishes between readdir and fstatat is
            // skipped.
            if (::fstatat(m_descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // Any type other than directory selects regular files.
            bool const wanted = type == fs::file_type::directory ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
            if (wanted)
                names.emplace_back(name);
        }
        ::closedir(directory);
        return names;
    }

    // Flag 0 removes only non-folders. The result is false when the unlink fails.
    bool remove(std::string const& name) const { return ::unlinkat(m_descriptor, name.c_str(), 0) == 0; }

private:
    explicit Folder(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    int m_descriptor = -1;
};

void remove_leftovers_in(Folder const& folder, bool store_folder, std::size_t& removed)
{
    for (auto const& name : folder.entries(fs::file_type::regular)) {
        // Only atomic writes (of the maps) happen in the application data folder.
        auto const writer = store_folder ? temporary_file_writer(name)
                                         : files::atomic_write_temporary(name).transform(
                                             [](files::AtomicWriteTemporary const& found) { return found.writer; });
        // && short-circuits, so the unlink runs last and the count grows only when the name yields
        // a writer, that writer has ended and the removal succeeds.
        if (writer && files::writer_has_ended(*writer) && folder.remove(name))
            ++removed;
    }
}

}

std::string unique_copy_name() { return unique_name(copy_kind); }
std::string unique_export_name() { return unique_name(export_kind); }

std::optional<int> temporary_file_writer(std::string_view name)
{
    // Copy and export names come first. A convert temporary counts only when the name it targets
    // is itself an export name, and atomic-write names come last.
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
    // With no documents folder, or one that cannot be opened, the store walk is skipped, but the
    // application data folder is still cleaned.
    auto const root = [&]() -> std::optional<Folder> {
        if (auto documents = app.documents_folder())
            return Folder::open(*documents / product_folder_name);
        return std::nullopt;
    }();
    if (root) {
        auto const& store = *root;
        remove_leftovers_in(store, true, removed);
        // Reached through child, so an accounts folder that is a link is not entered.
        if (auto const accounts = store.child(accounts_folder_name)) {
            for (auto const& name : accounts->entries(fs::file_type::directory)) {
                auto const account = accounts->child(name);
                if (!account)
                    continue;
                remove_leftovers_in(*account, true, removed);
                // A missing subfolder fails child and is skipped, so no folder is created.
                for (auto sub : { originals_folder_name, application_pdfs_folder_name, model_comparison_folder_name }) {
                    if (auto const folder = account->child(std::string(sub)))
                        remove_leftovers_in(*folder, true, removed);
                }
            }
        }
    }
    if (auto data = app.app_data_folder()) {
        if (auto const folder = Folder::open(*data))
            remove_leftovers_in(*folder, false, removed);
    }
    return removed;
}

}
