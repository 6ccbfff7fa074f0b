/*
 * Collects the texts of stored documents of chosen kinds, preferring the kind map and text cache
 * and reading a file only when its kind is unknown or its cached text is blank. A file is read at
 * most once even when both are needed. The gathered texts can be joined under name headings.
 * document_texts_by_kind works from the two maps alone and sorts case-insensitively.
 */
#include "docs/document_texts.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/document_maps.h"
#include "docs/document_reading.h"
#include "docs/store.h"

#include <algorithm>

namespace merovant::docs {

namespace fs = std::filesystem;

std::expected<std::vector<NamedText>, std::string> documents_texts(
    AppHandle const& app, std::vector<std::string> const& kinds)
{
    auto folder = originals_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    auto kind_map = load_kinds_map(app);
    auto cache = load_text_cache(app);
    auto listing = files::list_directory(*folder);
    std::vector<NamedText> texts;
    // A folder that cannot be listed gives an empty list, not a failure.
    if (!listing)
        return texts;
    auto wanted
        = [&](std::string const& kind) { return kinds.empty() || std::ranges::find(kinds, kind) != kinds.end(); };

    // The folder's own order: the page reads these texts as one prompt, not as a list.
    for (auto const& entry : *listing) {
        auto name_of_entry = document_name_of(entry);
        if (!name_of_entry)
            continue;
        auto const& name = *name_of_entry;
        auto path = *folder / entry.name;
        std::optional<std::string> read;
        // The read may run text recognition, so it is done lazily and at most once per file,
        // shared by classification and text.
        auto read_once = [&]() -> std::string const& {
            if (!read)
                read = read_document_text(path).text;
            return *read;
        };
        std::string kind;
        // A kind found by classifying here is used only for filtering and is not recorded.
        if (auto known = kind_map.find(name); known != kind_map.end())
            kind = known->second;
        else
            kind = classify_document(read_once(), path);
        if (!wanted(kind))
            continue;
        std::string_view text;
        // A blank cached text counts as missing, so the file is read instead.
        if (auto cached = cache.find(name); cached != cache.end() && !unicode::is_blank(cached->second))
            text = cached->second;
        else
            text = read_once();
        if (unicode::is_blank(text))
            continue;
        texts.push_back(NamedText { name, std::string(unicode::trim(text)) });
    }
    return texts;
}

std::string join_documents_texts(std::vector<NamedText> const& texts)
{
    std::string joined;
    for (auto const& [name, text] : texts) {
        // The blank line goes only between texts, never before the first.
        if (!joined.empty())
            joined += "\n\n";
        joined += "=== " + name + " ===\n";
        joined += text;
    }
    return joined;
}

std::expected<std::string, std::string> documents_text(AppHandle const& app, std::vector<std::string> const& kinds)
{
    auto texts = documents_texts(app, kinds);
    if (!texts)
        return std::unexpected(std::move(texts.error()));
    return join_documents_texts(*texts);
}

std::vector<std::pair<std::string, std::string>> document_texts_by_kind(
    AppHandle const& app, std::vector<std::string> const& kinds)
{
    auto kind_map = load_kinds_map(app);
    auto cache = load_text_cache(app);
    struct Keyed {
        std::string key;
        std::pair<std::string, std::string> pair;
    };
    std::vector<Keyed> keyed;
    for (auto const& [name, kind] : kind_map) {
        // Unlike documents_texts, an empty kinds list matches no document here.
        if (std::ranges::find(kinds, kind) == kinds.end())
            continue;
        auto cached = cache.find(name);
        // A document without a cached text is still listed, with an empty text.
        keyed.push_back(
            Keyed { unicode::to_lower(name), { name, cached == cache.end() ? std::string() : cached->second } });
    }
    // Stable, so names that are equal when lower-cased keep the map's byte order; "b.pdf" and
    // "A.pdf" sort as "A.pdf", "b.pdf".
    std::ranges::stable_sort(keyed, {}, &Keyed::key);
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(keyed.size());
    for (auto& item : keyed)
        out.push_back(std::move(item.pair));
    return out;
}

}
