#include "docs/documents.h"

#include "convert/photo.h"
#include "core/files.h"
#include "core/unicode.h"
#include "docs/document_maps.h"
#include "docs/document_reading.h"
#include "docs/file_names.h"
#include "docs/pdftext/pdf_text.h"
#include "docs/store.h"
#include "platform/opener.h"

#include <algorithm>
#include <filesystem>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

bool ends_with_pdf_ignoring_ascii_case(std::string_view text)
{
    if (text.size() < 4)
        return false;
    auto tail = text.substr(text.size() - 4);
    auto lower = [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    };
    return tail[0] == '.' && lower(tail[1]) == 'p' && lower(tail[2]) == 'd' && lower(tail[3]) == 'f';
}

}

std::expected<DocEntry, std::string> add_document(AppHandle const& app, std::string_view source)
{
    auto stored = resolve_stored_document(app, source);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    // The source's own name, which holds a backslash here, would be stored as the part after
    // it, over another document of that name.
    if (auto own = fs::path(std::string(source)).filename(); !own.empty() && own.native() != stored->name)
        return std::unexpected(std::string(invalid_file_name));
    // A leading "_" marks the store's own files, which are never listed: the document is
    // stored under its name without it, and without the direction controls, which would
    // show it under another name.
    auto name = without_reserved_prefix(
        without_direction_controls(stored->name), [](std::string_view rest) { return std::string(rest); });
    if (name.empty())
        return std::unexpected(std::string(invalid_file_name));
    auto const destination = stored->path.parent_path() / name;
    // The copy is made under a name of its own and renamed over a stored document of the
    // same name only when complete, so a copy that fails or is cut short by a crash leaves
    // the stored document as it was. The rename replaces a symlink of that name itself,
    // never the file it points to.
    auto temporary = copy_beside(fs::path(std::string(source)), stored->path.parent_path());
    std::error_code error;
    if (!temporary)
        error = temporary.error();
    else if (fs::rename(*temporary, destination, error); error) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
    }
    if (error)
        return std::unexpected(copying_failed + files::system_message(error));
    auto size = file_size_or_zero(destination);
    auto text = read_document_text(destination).text;
    auto kind = classify_document(text, destination);
    if (!files::is_read_only(destination))
        (void)files::set_read_only(destination);
    record_document(app, name, kind, text);
    return DocEntry { name, size, kind };
}

std::expected<std::vector<DocEntry>, std::string> list_documents(AppHandle const& app)
{
    auto folder = originals_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    std::error_code ignored;
    fs::remove(*folder / "_kinds.json", ignored);
    auto listing = files::list_directory(*folder);
    if (!listing)
        return std::vector<DocEntry> {};

    struct Found {
        std::string name;
        std::string file_name;
        std::uint64_t size;
    };
    std::vector<Found> found;
    for (auto const& entry : *listing) {
        auto name = document_name_of(entry);
        if (!name)
            continue;
        auto path = *folder / entry.name;
        if (!files::is_read_only(path))
            (void)files::set_read_only(path);
        found.push_back(Found { std::move(*name), entry.name, file_size_or_zero(path) });
    }

    // Documents without a kind are classified outside the map lock, which covers only the
    // short load, merge and save.
    auto kinds = load_kinds_map(app);
    struct Classified {
        std::string name;
        std::string kind;
        std::string text;
    };
    std::vector<Classified> classified;
    for (auto const& [name, file_name, size] : found) {
        if (kinds.contains(name))
            continue;
        auto path = *folder / file_name;
        auto text = unicode::is_valid_utf8(path.native()) ? read_text_without_recognition(path) : std::string();
        auto kind = classify_document(text, path);
        classified.push_back(Classified { name, std::move(kind), std::move(text) });
    }
    if (!classified.empty()) {
        update_document_maps(app, [&](DocumentMaps& maps) {
            for (auto const& [name, kind, text] : classified) {
                // Another command may have recorded the document meanwhile; its kind stands.
                auto [position, inserted] = maps.kinds.try_emplace(name, kind);
                if (inserted && !unicode::is_blank(text))
                    maps.texts.insert_or_assign(name, text);
                kinds.insert_or_assign(name, position->second);
            }
            return MapsToSave::Both;
        });
    }

    std::vector<DocEntry> entries;
    for (auto const& [name, file_name, size] : found)
        entries.push_back(DocEntry { name, size, kinds.at(name) });
    sort_in_listing_order(entries);
    return entries;
}

std::expected<void, std::string> delete_document(AppHandle const& app, std::string_view name)
{
    auto stored = resolve_stored_document(app, name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    // A link, a folder, a pipe or a device that some program left under the name is no
    // document: it stays, and so do the maps.
    auto const entry = stored_entry(*stored);
    if (entry == StoredEntry::Other)
        return std::unexpected(std::string(file_not_found));
    if (entry == StoredEntry::Document) {
        (void)files::make_writable(stored->path);
        std::error_code error;
        fs::remove(stored->path, error);
        if (error)
            return std::unexpected(deleting_failed + files::system_message(error));
    }
    update_document_maps(app, [&](DocumentMaps& maps) {
        bool kinds_changed = maps.kinds.erase(stored->name) > 0;
        bool texts_changed = maps.texts.erase(stored->name) > 0;
        if (kinds_changed && texts_changed)
            return MapsToSave::Both;
        if (kinds_changed)
            return MapsToSave::Kinds;
        return texts_changed ? MapsToSave::Texts : MapsToSave::None;
    });
    return {};
}

std::expected<DocEntry, std::string> rename_document(
    AppHandle const& app, std::string_view old_name, std::string_view new_name)
{
    auto stored = resolve_listed_document(app, old_name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    auto const& [old, source] = *stored;

    auto dot = old.rfind('.');
    std::string extension = (dot == std::string::npos || dot == 0) ? std::string("pdf") : old.substr(dot + 1);
    std::string_view wanted = unicode::trim(new_name);
    if (ends_with_pdf_ignoring_ascii_case(wanted))
        wanted.remove_suffix(4);
    // A leading "_" marks the store's own files, which are never listed, so it is left out;
    // a name of dots alone would be hidden, and one ending in a dot cannot be opened on Windows.
    auto const tidy_base
        = [](std::string_view name) { return std::string(without_blanks_and_dots_at_ends(tidy_file_name(name))); };
    auto base = without_reserved_prefix(tidy_base(wanted), tidy_base);
    if (base.empty())
        return std::unexpected(std::string(please_give_a_name));
    if (holds_control_character(base))
        return std::unexpected(std::string(invalid_file_name));

    auto folder = source.parent_path();
    auto const wanted_name = base + "." + extension;
    auto candidate = wanted_name;
    for (int counter = 2; candidate != old && entry_exists(folder / candidate); ++counter)
        candidate = numbered_file_name(wanted_name, counter);

    if (candidate == old) {
        auto kinds = load_kinds_map(app);
        auto known = kinds.find(old);
        return DocEntry { old, file_size_or_zero(source), known == kinds.end() ? "unbekannt" : known->second };
    }

    auto target = folder / candidate;
    (void)files::make_writable(source);
    std::error_code error;
    fs::rename(source, target, error);
    if (error)
        return std::unexpected(renaming_failed + files::system_message(error));
    (void)files::set_read_only(target);

    std::string kind = "unbekannt";
    auto followed = update_document_maps(app, [&](DocumentMaps& maps) {
        if (auto entry = maps.kinds.extract(old))
            kind = std::move(entry.mapped());
        maps.kinds.insert_or_assign(candidate, kind);
        auto text = maps.texts.extract(old);
        if (!text)
            return MapsToSave::Kinds;
        maps.texts.insert_or_assign(candidate, std::move(text.mapped()));
        return MapsToSave::Both;
    });
    if (!followed) {
        // The maps could not follow the file: under its new name it would be read and
        // classified anew on the next listing, over its cached text (a cleaned-up one among
        // them). So the file takes its old name back, and the rename is not reported done.
        (void)files::make_writable(target);
        std::error_code ignored;
        fs::rename(target, source, ignored);
        (void)files::set_read_only(ignored ? target : source);
        return std::unexpected(std::move(followed.error()));
    }
    return DocEntry { candidate, file_size_or_zero(target), kind };
}

std::expected<void, std::string> open_document(AppHandle const& app, std::string_view name)
{
    auto stored = resolve_listed_document(app, name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    platform::shell_open(stored->path);
    return {};
}

std::expected<void, std::string> open_documents_dir(AppHandle const& app)
{
    auto folder = originals_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    platform::shell_open(*folder);
    return {};
}

std::expected<std::uint64_t, std::string> delete_zeugnisse(AppHandle const& app)
{
    auto folder = originals_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    std::uint64_t deleted = 0;
    update_document_maps(app, [&](DocumentMaps& maps) {
        // Certificates, diplomas and certificates of further training, as the button says;
        // the CV, letters, ads and unclear files stay.
        auto const certificate_kinds = zeugnis_kinds();
        std::vector<std::string> doomed;
        for (auto const& [name, kind] : maps.kinds) {
            if (std::ranges::find(certificate_kinds, kind) != certificate_kinds.end())
                doomed.push_back(name);
        }
        for (auto const& name : doomed) {
            // A key edited by hand to "../x" names no stored file: its entry is dropped, and
            // nothing outside the folder is touched.
            auto path = *folder / name;
            if (is_plain_file_name(name) && stored_entry({ name, path }) == StoredEntry::Document) {
                (void)files::make_writable(path);
                std::error_code error;
                if (fs::remove(path, error) && !error)
                    ++deleted;
            }
            maps.kinds.erase(name);
            maps.texts.erase(name);
        }
        return MapsToSave::Both;
    });
    return deleted;
}

std::expected<std::optional<std::string>, std::string> extract_cv_photo(AppHandle const& app, std::string_view name)
{
    auto stored = resolve_listed_document(app, name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    auto lower = unicode::to_lower(stored->name);
    if (!lower.ends_with(".pdf") || !unicode::is_valid_utf8(stored->path.native()))
        return std::optional<std::string>();
    return convert::extract_pdf_photo_base64(stored->path);
}

std::expected<std::string, std::string> document_text(AppHandle const& app, std::string_view name)
{
    auto stored = resolve_stored_document(app, name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    // A document deleted outside the program keeps its cached text; an entry that is no
    // document is not read, and its name holds no text.
    auto const entry = stored_entry(*stored);
    if (entry == StoredEntry::Other)
        return std::unexpected(std::string(file_not_found));
    auto cache = load_text_cache(app);
    if (auto cached = cache.find(stored->name); cached != cache.end() && !unicode::is_blank(cached->second))
        return cached->second;
    if (entry == StoredEntry::Document)
        return read_document_text(stored->path).text;
    return std::unexpected(std::string(file_not_found));
}

}
