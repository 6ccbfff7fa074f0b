#include "docs/import_scan.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/document_maps.h"
#include "docs/document_reading.h"
#include "docs/file_names.h"
#include "docs/store.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <system_error>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 10> importable_extensions { ".pdf", ".docx", ".doc", ".jpg", ".jpeg", ".png",
    ".tif", ".tiff", ".bmp", ".txt" };

// The store's own files begin with "_"; they are neither documents nor counted.
struct ReadDocument {
    DocEntry entry;
    std::string text;
    bool recognised = false;
};

ReadDocument read_and_classify(fs::path const& path, std::string name, std::uint64_t size)
{
    auto read = read_document_text(path);
    auto kind = classify_document(read.text, path);
    return { { std::move(name), size, std::move(kind) }, std::move(read.text), read.recognised };
}

// Records every read document in both maps in one locked round, so that a command
// running beside this one keeps its own entries.
void record_documents(AppHandle const& app, std::vector<ReadDocument> const& documents)
{
    update_document_maps(app, [&](DocumentMaps& maps) {
        for (auto const& document : documents) {
            maps.kinds.insert_or_assign(document.entry.name, document.entry.kind);
            maps.texts.insert_or_assign(document.entry.name, document.text);
        }
        return MapsToSave::Both;
    });
}

ImportSummary summarise(std::vector<ReadDocument>&& documents, std::uint64_t skipped)
{
    ImportSummary summary;
    summary.skipped = skipped;
    for (auto& document : documents) {
        if (document.recognised)
            ++summary.scanned;
        summary.imported.push_back(std::move(document.entry));
    }
    sort_in_listing_order(summary.imported);
    return summary;
}

// The name each file of the folder is stored under, by its name there: the name as it is,
// repaired to UTF-8 and without direction controls. A name that repairing changed yields to
// the names that stand as they are, and to the repaired ones before it, and takes the first
// free numbered name ("Kaputt\uFFFD (2).txt"), as a second document of one name does: two
// files are never taken for one because their names were spelt wrong alike. A file whose
// name is nothing but direction controls has none.
std::map<std::string, std::string> names_to_store(std::vector<files::DirectoryEntry> const& entries)
{
    std::map<std::string, std::string> names;
    std::set<std::string> taken;
    std::vector<std::pair<std::string, std::string>> repaired;
    for (auto const& entry : entries) {
        auto document_name = document_name_of(entry);
        if (!document_name)
            continue;
        auto name = without_direction_controls(*document_name);
        if (name.empty() || name.starts_with('.') || name.starts_with('_'))
            continue;
        if (name == entry.name)
            taken.insert(name);
        repaired.emplace_back(entry.name, std::move(name));
    }
    for (auto& [file_name, name] : repaired) {
        if (name != file_name) {
            auto const wanted = name;
            for (int number = 2; taken.contains(name); ++number)
                name = numbered_file_name(wanted, number);
            taken.insert(name);
        }
        names.emplace(file_name, std::move(name));
    }
    return names;
}

// Copies content and permissions to a name in the target's folder and links it in under
// the target's name only when that name is still free: an existing stored file is never
// overwritten, and no half-copied file ever appears under a document's name.
bool copy_without_overwriting(fs::path const& source, fs::path const& target)
{
    auto copied = copy_beside(source, target.parent_path());
    if (!copied)
        return false;
    auto const& temporary = *copied;
    std::error_code error;
    fs::create_hard_link(temporary, target, error);
    if (!error) {
        fs::remove(temporary, error);
        return true;
    }
    // Some file systems (FAT drives among them) have no hard links; there the name is
    // checked once more and the copy renamed into place.
    if (error != std::errc::file_exists && !entry_exists(target)) {
        fs::rename(temporary, target, error);
        if (!error)
            return true;
    }
    fs::remove(temporary, error);
    return false;
}

}

Json to_json(ImportSummary const& summary)
{
    Json object = Json::object();
    object["imported"] = to_json(summary.imported);
    object["skipped"] = summary.skipped;
    object["scanned"] = summary.scanned;
    Json skipped_files = Json::array();
    for (auto const& file : summary.skipped_files) {
        Json skipped = Json::object();
        skipped["name"] = file.name;
        skipped["reason"] = file.reason;
        skipped_files.push_back(std::move(skipped));
    }
    object["skipped_files"] = std::move(skipped_files);
    return object;
}

bool is_importable_name(std::string_view name)
{
    auto lower = unicode::to_lower(unicode::repair_utf8(name));
    return std::ranges::any_of(
        importable_extensions, [&](std::string_view extension) { return lower.ends_with(extension); });
}

std::expected<ImportSummary, std::string> import_folder(AppHandle const& app, fs::path const& folder)
{
    std::error_code error;
    if (folder.empty() || contains_nul(folder.native()) || !fs::is_directory(folder, error))
        return std::unexpected(std::string(not_a_folder));
    auto originals = originals_dir(app);
    if (!originals)
        return std::unexpected(std::move(originals.error()));
    auto entries = files::list_directory(folder);
    if (!entries)
        return std::unexpected(folder_not_readable + entries.error());

    // In the order of their names, so that which of two names that are repaired alike
    // takes the name and which a numbered one is the same at every import.
    std::ranges::sort(*entries, {}, &files::DirectoryEntry::name);
    auto const names = names_to_store(*entries);

    std::vector<ReadDocument> documents;
    std::vector<SkippedFile> skipped_files;
    for (auto const& entry : *entries) {
        auto const shown = unicode::repair_utf8(entry.name);
        // Hidden entries are the system's, another program's or the store's own, never the
        // user's documents.
        if (shown.starts_with('.') || shown.starts_with('_'))
            continue;
        auto skip_entry = [&](char const* reason) {
            skipped_files.push_back({ with_visible_controls(shown), reason });
        };
        // Sub-folders are not entered and links are not followed.
        if (entry.type != fs::file_type::regular) {
            skip_entry(entry.type == fs::file_type::directory ? skipped_sub_folder
                    : entry.type == fs::file_type::symlink    ? skipped_link
                                                              : skipped_not_a_file);
            continue;
        }
        auto const named = names.find(entry.name);
        if (named == names.end()) {
            skip_entry(holds_control_character(shown) || document_name_of(entry) ? skipped_control_character
                    : shown.contains('\\')                                       ? skipped_backslash
                                                                                 : skipped_unsupported);
            continue;
        }
        auto const& name = named->second;
        auto skip = [&](char const* reason) { skipped_files.push_back({ name, reason }); };
        if (!is_importable_name(name)) {
            skip(skipped_unsupported);
            continue;
        }
        auto source = folder / entry.name;
        auto target = *originals / name;
        if (entry_exists(target)) {
            skip(skipped_already_stored);
            continue;
        }
        std::error_code size_error;
        if (fs::file_size(source, size_error) == 0 && !size_error) {
            skip(skipped_empty);
            continue;
        }
        if (!copy_without_overwriting(source, target)) {
            skip(skipped_not_copied);
            continue;
        }
        auto size = file_size_or_zero(target);
        auto document = read_and_classify(target, name, size);
        (void)files::set_read_only(target);
        documents.push_back(std::move(document));
    }
    record_documents(app, documents);
    auto summary = summarise(std::move(documents), skipped_files.size());
    summary.skipped_files = std::move(skipped_files);
    return summary;
}

std::expected<ImportSummary, std::string> scan_documents(AppHandle const& app)
{
    auto originals = originals_dir(app);
    if (!originals)
        return std::unexpected(std::move(originals.error()));
    // A leftover map file of an older layout.
    std::error_code ignored;
    fs::remove(*originals / "_kinds.json", ignored);

    auto kinds = load_kinds_map(app);
    auto entries = files::list_directory(*originals);
    if (!entries)
        return ImportSummary {};

    std::vector<ReadDocument> documents;
    std::uint64_t skipped = 0;
    for (auto const& entry : *entries) {
        auto name_of_entry = document_name_of(entry);
        if (!name_of_entry)
            continue;
        auto const& name = *name_of_entry;
        // A document recorded as "unbekannt" had no usable text; it is read again in case
        // text recognition can do better now.
        auto known = kinds.find(name);
        if (known != kinds.end() && known->second != "unbekannt") {
            ++skipped;
            continue;
        }
        auto path = *originals / entry.name;
        documents.push_back(read_and_classify(path, name, file_size_or_zero(path)));
    }
    if (!documents.empty())
        record_documents(app, documents);
    return summarise(std::move(documents), skipped);
}

std::expected<DocEntry, std::string> rescan_document(AppHandle const& app, std::string_view requested_name)
{
    auto stored = resolve_listed_document(app, requested_name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    auto const& [name, path] = *stored;
    auto document = read_and_classify(path, name, file_size_or_zero(path));
    record_document(app, document.entry.name, document.entry.kind, document.text);
    return std::move(document.entry);
}

}
