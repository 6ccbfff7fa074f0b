#include "docs/document_maps.h"

#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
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

void write_map(std::optional<fs::path> const& path, DocumentMap const& map)
{
    if (!path)
        return;
    // A failed save leaves the old file whole; the command that saved carries on.
    (void)files::write_atomically(*path, document_map_text(map), fs::perms(0600));
}

DocumentMap read_map(std::optional<fs::path> const& path) { return path ? read_document_map(*path) : DocumentMap {}; }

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
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object())
        return {};
    DocumentMap map;
    for (auto const& [key, value] : parsed->items()) {
        // One value of another type makes the whole file unusable, not just its entry.
        if (!value.is_string())
            return {};
        map.insert_or_assign(key, value.get<std::string>());
    }
    return map;
}

DocumentMap read_document_map(fs::path const& path)
{
    auto content = files::read_all(path);
    if (!content)
        return {};
    return parse_document_map(*content);
}

DocumentMap load_kinds_map(AppHandle const& app) { return read_map(kinds_map_path(app)); }

DocumentMap load_text_cache(AppHandle const& app) { return read_map(text_cache_path(app)); }

void save_kinds_map(AppHandle const& app, DocumentMap const& map)
{
    auto path = kinds_map_path(app);
    std::lock_guard lock(maps_mutex());
    write_map(path, map);
}

void save_text_cache(AppHandle const& app, DocumentMap const& map)
{
    auto path = text_cache_path(app);
    std::lock_guard lock(maps_mutex());
    write_map(path, map);
}

void update_document_maps(AppHandle const& app, std::function<MapsToSave(DocumentMaps&)> const& change)
{
    // The paths are resolved before the lock is taken, so the users-file lock is never
    // taken while this one is held.
    auto kinds_path = kinds_map_path(app);
    auto texts_path = text_cache_path(app);
    std::lock_guard lock(maps_mutex());
    DocumentMaps maps { read_map(kinds_path), read_map(texts_path) };
    auto to_save = change(maps);
    if (to_save == MapsToSave::Kinds || to_save == MapsToSave::Both)
        write_map(kinds_path, maps.kinds);
    if (to_save == MapsToSave::Texts || to_save == MapsToSave::Both)
        write_map(texts_path, maps.texts);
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
