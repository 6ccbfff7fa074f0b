/*
 * Works out where each account keeps its folders and files, and turns names sent by the page or
 * read from disk into single file names. documents_root, active_user_dir, active_user_subfolder
 * and originals_dir form a chain: each creates its folder and passes the first error up unchanged.
 * resolve_stored_document and stored_entry build on that chain to reach one document. The map file
 * paths live in the application data folder, under the active slug or "standard".
 * move_to_free_name and copy_beside work at file level: the first moves an entry without
 * overwriting another, the second copies under a temporary name before any rename.
 */
#include "docs/store.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/file_names.h"
#include "docs/temporary_files.h"
#include "docs/users_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace merovant::docs {

namespace fs = std::filesystem;

// create_directories reports an existing folder as no error, so only a real failure is turned into
// the message.
std::expected<void, std::string> create_folder(fs::path const& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return std::unexpected(folder_not_creatable + files::system_message(error));
    return {};
}

PathOrMessage documents_root(AppHandle const& app)
{
    auto documents = app.documents_folder();
    if (!documents)
        return std::unexpected(documents_folder_not_found + documents.error());
    auto root = *documents / product_folder_name;
    std::error_code error;
    // An existing root is returned as it is, with whatever mode it already has; only a newly made
    // root gets 0700.
    if (fs::is_directory(root, error))
        return root;
    // The root holds every account's documents and the password records, so it is made
    // private to the user; the folders below it inherit that protection.
    if (auto made = create_folder(*documents); !made)
        return std::unexpected(std::move(made.error()));
    // The umask can only narrow 0700. EEXIST is accepted so that a root made at the same moment by
    // another call is no failure.
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(folder_not_creatable + files::system_message(errno));
    // EEXIST also comes from a plain file under that name, so the root is checked again and
    // reported as not a directory.
    if (!fs::is_directory(root, error))
        return std::unexpected(folder_not_creatable + files::system_message(ENOTDIR));
    return root;
}

// The users file is loaded before the root, so its error comes first and decides the slug of the
// folder.
PathOrMessage active_user_dir(AppHandle const& app)
{
    auto users = load_users_file(app);
    if (!users)
        return std::unexpected(std::move(users.error()));
    auto root = documents_root(app);
    if (!root)
        return root;
    // load_users_file admits only plain slugs, so the folder stays below "Benutzer".
    auto folder = *root / accounts_folder_name / users->active;
    if (auto made = create_folder(folder); !made)
        return std::unexpected(std::move(made.error()));
    return folder;
}

PathOrMessage active_user_subfolder(AppHandle const& app, std::string_view name)
{
    auto user = active_user_dir(app);
    if (!user)
        return user;
    auto folder = *user / name;
    if (auto made = create_folder(folder); !made)
        return std::unexpected(std::move(made.error()));
    return folder;
}

PathOrMessage originals_dir(AppHandle const& app) { return active_user_subfolder(app, originals_folder_name); }

// The path is returned even when create_directories failed; that error is not kept.
std::optional<fs::path> app_data_folder(AppHandle const& app)
{
    auto folder = app.app_data_folder();
    if (!folder)
        return std::nullopt;
    std::error_code ignored;
    fs::create_directories(*folder, ignored);
    return *folder;
}

std::string kinds_map_file_name(std::string_view slug) { return "merovant_" + std::string(slug) + "_doc_kinds.json"; }

std::string text_cache_file_name(std::string_view slug) { return "merovant_" + std::string(slug) + "_doc_text.json"; }

namespace {

// Takes the file-name function so both map files share the lookup. Slug "demo" with
// kinds_map_file_name gives "<app data>/merovant_demo_doc_kinds.json".
std::optional<fs::path> map_path(AppHandle const& app, std::string (*file_name)(std::string_view))
{
    auto folder = app_data_folder(app);
    if (!folder)
        return std::nullopt;
    auto users = load_users_file(app);
    std::string slug = users ? users->active : std::string(fallback_slug);
    return *folder / file_name(slug);
}

// Works byte by byte. Every forbidden character is ASCII, and no byte of a UTF-8 multi-byte
// sequence is, so non-ASCII characters pass unchanged.
std::string replace_characters(std::string_view text, std::string_view forbidden)
{
    std::string out(text);
    for (char& character : out) {
        if (forbidden.find(character) != std::string_view::npos)
            character = '-';
    }
    return out;
}

}

std::optional<fs::path> kinds_map_path(AppHandle const& app) { return map_path(app, kinds_map_file_name); }

std::optional<fs::path> text_cache_path(AppHandle const& app) { return map_path(app, text_cache_file_name); }

std::string sanitize_file_name(std::string_view text) { return replace_characters(text, "\\/:*?\"<>|"); }

std::string sanitize_file_name_multiline(std::string_view text)
{
    return replace_characters(text, "\\/:*?\"<>|\t\n\r");
}

// White space is tested per decoded code point, not per byte, so multi-byte spaces split words as
// well. "  Zeugnis   A:B " gives "Zeugnis A-B".
std::string tidy_file_name(std::string_view text)
{
    auto sanitized = without_direction_controls(sanitize_file_name(text));
    std::string out;
    std::string word;
    std::size_t offset = 0;
    auto flush = [&] {
        if (word.empty())
            return;
        if (!out.empty())
            out += ' ';
        out += word;
        word.clear();
    };
    while (offset < sanitized.size()) {
        std::size_t start = offset;
        // decode_next moves offset past the code point; the bytes from start to offset are copied
        // as they were.
        char32_t code_point = unicode::decode_next(sanitized, offset);
        if (unicode::is_white_space(code_point))
            flush();
        else
            word.append(sanitized, start, offset - start);
    }
    flush();
    return out;
}

std::expected<std::string, std::string> stored_document_name(std::string_view name)
{
    // A NUL anywhere would cut the path short, so it would name another file.
    if (contains_nul(name))
        return std::unexpected(std::string(invalid_file_name));
    std::vector<std::string_view> components;
    std::size_t start = 0;
    // The loop runs one past the end, so the last component is also taken. "../x/./CV.pdf/" gives
    // "..", "x", "CV.pdf", and "CV.pdf" is returned; every component before the last is dropped.
    for (std::size_t index = 0; index <= name.size(); ++index) {
        if (index == name.size() || name[index] == '/' || name[index] == '\\') {
            auto component = name.substr(start, index - start);
            if (!component.empty() && component != ".")
                components.push_back(component);
            start = index + 1;
        }
    }
    if (components.empty())
        return std::unexpected(std::string(invalid_file_name));
    auto last = components.back();
    // Only a lone two-character component such as "C:" counts; "C:/a.pdf" gives "a.pdf".
    bool bare_drive = components.size() == 1 && last.size() == 2 && last[1] == ':'
        && ((last[0] >= 'A' && last[0] <= 'Z') || (last[0] >= 'a' && last[0] <= 'z'));
    if (last == ".." || bare_drive || holds_control_character(last))
        return std::unexpected(std::string(invalid_file_name));
    return std::string(last);
}

// Equality holds only when nothing was split off or trimmed: "a/b" gives "b" and so is not plain.
bool is_plain_file_name(std::string_view name)
{
    auto stored = stored_document_name(name);
    return stored && *stored == name;
}

std::optional<std::string> document_name_of(files::DirectoryEntry const& entry)
{
    if (entry.type != fs::file_type::regular)
        return std::nullopt;
    auto name = unicode::repair_utf8(entry.name);
    // A name with a control character could not be named in any command, and one that a
    // command reads as a path ("Alt\CV.pdf") would name another document; a file under one
    // of the store's temporary names is still being written, or was left by a killed write.
    if (name.starts_with('_') || !is_plain_file_name(name) || temporary_file_writer(name))
        return std::nullopt;
    return name;
}

std::expected<StoredDocumentPath, std::string> resolve_stored_document(AppHandle const& app, std::string_view name)
{
    auto folder = originals_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    auto stored = stored_document_name(name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    auto path = *folder / *stored;
    return StoredDocumentPath { std::move(*stored), std::move(path) };
}

StoredEntry stored_entry(StoredDocumentPath const& stored)
{
    struct stat status { };
    // lstat does not follow a link, so a link gets type unknown and ends as Other. Errors other
    // than ENOENT or ENOTDIR, such as no permission, also give Other.
    if (::lstat(stored.path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? StoredEntry::Missing : StoredEntry::Other;
    auto const type = S_ISREG(status.st_mode) ? fs::file_type::regular : fs::file_type::unknown;
    return document_name_of(files::DirectoryEntry { stored.name, type }) ? StoredEntry::Document : StoredEntry::Other;
}

std::expected<StoredDocumentPath, std::string> resolve_listed_document(AppHandle const& app, std::string_view name)
{
    auto stored = resolve_stored_document(app, name);
    // Only a name that resolved is checked; a failed resolution passes its own error on.
    if (stored && stored_entry(*stored) != StoredEntry::Document)
        return std::unexpected(std::string(file_not_found));
    return stored;
}

std::optional<std::string> lower_case_path_text(fs::path const& path)
{
    auto const& text = path.native();
    if (!unicode::is_valid_utf8(text))
        return std::nullopt;
    return unicode::to_lower(text);
}

std::uint64_t file_size_or_zero(fs::path const& path)
{
    std::error_code error;
    auto size = fs::file_size(path, error);
    // Zero stands for both an empty file and one whose size could not be read.
    return error ? 0 : static_cast<std::uint64_t>(size);
}

bool entry_exists(fs::path const& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool is_regular_file_entry(fs::path const& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

std::expected<fs::path, std::string> move_to_free_name(
    fs::path const& path, std::function<std::string(int number)> const& name_for)
{
    auto const folder = path.parent_path();
    // Up to 1000 names are tried. RENAME_NOREPLACE makes the kernel refuse an existing target with
    // EEXIST, and then the next number is tried.
    for (int number = 1; number <= 1000; ++number) {
        auto target = folder / name_for(number);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        // EINVAL or ENOSYS mean the flag is not supported there; any other error ends the search
        // at once.
        if (errno != EINVAL && errno != ENOSYS)
            return std::unexpected(files::system_message(errno));
        // A file system that cannot rename without replacing: the name is looked at first.
        if (entry_exists(target))
            continue;
        // Any failure of this plain rename returns at once, without trying further numbers.
        if (::rename(path.c_str(), target.c_str()) == 0)
            return target;
        return std::unexpected(files::system_message(errno));
    }
    return std::unexpected(files::system_message(EEXIST));
}

std::expected<fs::path, std::error_code> copy_beside(fs::path const& source, fs::path const& folder)
{
    // The copy itself calls a folder an invalid argument.
    if (std::error_code ignored; fs::is_directory(source, ignored))
        return std::unexpected(std::make_error_code(std::errc::is_a_directory));
    // copy_options::none makes the copy fail rather than overwrite an entry that already has the
    // temporary name.
    auto temporary = folder / unique_copy_name();
    std::error_code error;
    if (fs::copy_file(source, temporary, fs::copy_options::none, error)) {
        // The data is flushed through a separate read-only descriptor; an open or fsync failure is
        // taken from errno and treated like a failed copy.
        int descriptor = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0 || ::fsync(descriptor) != 0)
            error = std::error_code(errno, std::generic_category());
        if (descriptor >= 0)
            ::close(descriptor);
    }
    // Any failure removes the temporary name, including a partial copy.
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return std::unexpected(error);
    }
    return temporary;
}

}
