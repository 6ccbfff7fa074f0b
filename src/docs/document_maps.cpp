#include "docs/document_maps.h"

#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
#include "docs/app_data.h"
#include "docs/store.h"

#include <mutex>
#include <optional>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

// One lock for both map files of every account: their writers are few and short, and one
// lock keeps the two files of a change in step with each other.
std::mutex& maps_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// A map file as read: its map, and why it reads as empty when it is damaged (nothing for a
// file that is missing or blank, which holds nothing to lose).
struct ReadMap {
    DocumentMap map;
    std::optional<std::string> damage;
};

// The map of a file's text; nothing for anything but one JSON object of strings (a later
// duplicate key wins).
std::optional<DocumentMap> map_of(std::string_view text)
{
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    DocumentMap map;
    for (auto const& [key, value] : parsed->items()) {
        // One value of another type makes the whole file unusable, not just its entry.
        if (!value.is_string())
            return std::nullopt;
        map.insert_or_assign(key, value.get<std::string>());
    }
    return map;
}

std::string record_name_of(fs::path const& path) { return path.stem().string(); }

ReadMap read_map(std::optional<fs::path> const& path)
{
    if (!path)
        return {};
    auto stored = read_record(*path, record_name_of(*path), RecordReading::Text);
    if (!stored)
        return { {}, std::move(stored.error().cause) };
    if (!*stored || unicode::is_blank(**stored))
        return {};
    auto map = map_of(**stored);
    if (!map)
        return { {}, json::parse(**stored) ? "kein JSON-Objekt aus Texten" : "kein gültiges JSON" };
    return { std::move(*map), std::nullopt };
}

// Replaces a map file, keeping a damaged one aside first (only `stored.damage` is looked at).
std::expected<std::optional<std::string>, std::string> write_map(
    std::optional<fs::path> const& path, ReadMap const& stored, DocumentMap const& map)
{
    if (!path)
        return std::nullopt;
    std::optional<std::string> note;
    if (stored.damage) {
        auto kept = keep_damaged_record(*path, record_name_of(*path));
        if (!kept)
            return std::unexpected(saving_failed + (damaged_record_not_kept + kept.error()));
        note = damaged_record_message(*kept, *stored.damage);
    }
    // A failed save leaves the old file whole; the command that saved carries on.
    (void)files::write_atomically(*path, document_map_text(map), fs::perms(0600));
    return note;
}

void save_whole_map(std::optional<fs::path> const& path, DocumentMap const& map)
{
    (void)write_map(path, read_map(path), map);
}

}

std::string document_map_text(DocumentMap const& map)
{
    Json object = Json::object();
    for (auto const& [key, value] : map)
        object[key] = value;
    return json::dump_compact(object);
}

DocumentMap parse_document_map(std::string_view text)
{
    if (!unicode::is_valid_utf8(text))
        return {};
    return map_of(text).value_or(DocumentMap {});
}

DocumentMap read_document_map(fs::path const& path) { return read_map(path).map; }

DocumentMap load_kinds_map(AppHandle const& app) { return read_map(kinds_map_path(app)).map; }

DocumentMap load_text_cache(AppHandle const& app) { return read_map(text_cache_path(app)).map; }

void save_kinds_map(AppHandle const& app, DocumentMap const& map)
{
    auto path = kinds_map_path(app);
    std::lock_guard lock(maps_mutex());
    save_whole_map(path, map);
}

void save_text_cache(AppHandle const& app, DocumentMap const& map)
{
    auto path = text_cache_path(app);
    std::lock_guard lock(maps_mutex());
    save_whole_map(path, map);
}

std::expected<std::optional<std::string>, std::string> update_document_maps(
    AppHandle const& app, std::function<MapsToSave(DocumentMaps&)> const& change)
{
    // The paths are resolved before the lock is taken, so the users-file lock is never
    // taken while this one is held.
    auto kinds_path = kinds_map_path(app);
    auto texts_path = text_cache_path(app);
    std::lock_guard lock(maps_mutex());
    auto kinds = read_map(kinds_path);
    auto texts = read_map(texts_path);
    DocumentMaps maps { std::move(kinds.map), std::move(texts.map) };
    auto to_save = change(maps);
    std::optional<std::string> notes;
    std::optional<std::string> failure;
    auto save = [&](std::optional<fs::path> const& path, ReadMap const& stored, DocumentMap const& map) {
        auto saved = write_map(path, stored, map);
        if (!saved)
            failure = failure.value_or(std::move(saved.error()));
        else if (*saved)
            notes = notes ? *notes + "\n" + **saved : std::move(**saved);
    };
    if (to_save == MapsToSave::Kinds || to_save == MapsToSave::Both)
        save(kinds_path, kinds, maps.kinds);
    if (to_save == MapsToSave::Texts || to_save == MapsToSave::Both)
        save(texts_path, texts, maps.texts);
    if (failure)
        return std::unexpected(std::move(*failure));
    return notes;
}

void record_document(AppHandle const& app, std::string const& name, std::string const& kind)
{
    update_document_maps(app, [&](DocumentMaps& maps) {
        maps.kinds.insert_or_assign(name, kind);
        return MapsToSave::Kinds;
    });
}

void record_document(AppHandle const& app, std::string const& name, std::string const& kind, std::string const& text)
{
    update_document_maps(app, [&](DocumentMaps& maps) {
        maps.kinds.insert_or_assign(name, kind);
        maps.texts.insert_or_assign(name, text);
        return MapsToSave::Both;
    });
}

}
