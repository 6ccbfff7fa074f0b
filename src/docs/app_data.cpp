#include "docs/app_data.h"

#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
#include "docs/account_lock.h"
#include "docs/application_changes.h"
#include "docs/store.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

// The CV text and the ad are kept as the page sends them; every other record is JSON.
bool is_kept_as_json(std::string_view name) { return name != "Lebenslauf" && name != "Stellenanzeige"; }

std::optional<std::string> decoding_failure(std::string_view text, std::string_view name, RecordReading reading)
{
    if (auto undecodable = undecodable_text(text))
        return undecodable;
    if (reading == RecordReading::Text || !is_kept_as_json(name) || unicode::is_blank(text))
        return std::nullopt;
    // A byte-order mark (a text editor's) is skipped, and half an emoji reads as U+FFFD,
    // as every reader of the store's JSON takes them.
    if (!json::is_valid(text, json::ByteOrderMark::Skip))
        return "kein gültiges JSON";
    return std::nullopt;
}

}

std::optional<std::string> undecodable_text(std::string_view text)
{
    if (unicode::is_valid_utf8(text))
        return std::nullopt;
    for (std::size_t offset = 0; offset < text.size();) {
        auto const length = unicode::well_formed_length(text, offset);
        if (length == 0)
            return "ungültige UTF-8-Zeichenfolge an Byte " + std::to_string(offset + 1);
        offset += length;
    }
    return std::nullopt;
}

std::expected<fs::path, std::string> app_data_path(AppHandle const& app, std::string_view name)
{
    if (std::find(app_data_names.begin(), app_data_names.end(), name) == app_data_names.end())
        return std::unexpected(std::string(unknown_data_kind));
    auto folder = active_user_dir(app);
    if (!folder)
        return folder;
    return *folder / app_data_file_name(name);
}

std::expected<std::optional<std::string>, RecordDamage> read_record(
    fs::path const& path, std::string_view name, RecordReading reading)
{
    // A link counts as what it leads to. A folder, a pipe or a device in the record's place
    // is no record any save made; a save says why it cannot replace it.
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::optional<std::string>();
        return std::unexpected(RecordDamage { files::system_message(errno) });
    }
    if (!S_ISREG(status.st_mode))
        return std::optional<std::string>();
    auto content = files::read_all(path);
    if (!content)
        return std::unexpected(RecordDamage { std::move(content.error()) });
    if (auto failure = decoding_failure(*content, name, reading))
        return std::unexpected(RecordDamage { std::move(*failure) });
    return std::optional<std::string>(std::move(*content));
}

std::expected<fs::path, std::string> keep_damaged_record(fs::path const& path, std::string_view name)
{
    auto const stem = std::string(name) + ".beschädigt-" + local_date_today();
    return move_to_free_name(
        path, [&](int number) { return number == 1 ? stem + ".json" : stem + "-" + std::to_string(number) + ".json"; });
}

std::string local_date_today()
{
    std::time_t const now = std::time(nullptr);
    std::tm parts {};
    ::localtime_r(&now, &parts);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &parts);
    return date;
}

std::string damaged_record_message(fs::path const& kept, std::string_view cause)
{
    return damaged_record_kept + kept.string() + "“: " + std::string(cause);
}

std::expected<void, std::string> write_record(fs::path const& path, std::string_view text)
{
    if (auto written = files::write_atomically(path, text, fs::perms(0600)); !written)
        return std::unexpected(saving_failed + written.error());
    // A save is done only when the store can give the text back: a file system, an ACL or
    // a security module may refuse what the write itself took.
    return read_back(path, text);
}

std::expected<void, std::string> read_back(fs::path const& path, std::string_view text)
{
    auto back = files::read_all(path);
    if (!back)
        return std::unexpected(saving_failed + (not_read_back + back.error()));
    if (*back != text)
        return std::unexpected(std::string(saving_failed) + read_back_differs);
    return {};
}

namespace {

std::expected<std::optional<std::string>, std::string> save_record(
    AppHandle const& app, std::string_view name, std::string_view text)
{
    auto path = app_data_path(app, name);
    if (!path)
        return std::unexpected(std::move(path.error()));
    std::optional<std::string> note;
    if (auto stored = read_record(*path, name); !stored) {
        auto kept = keep_damaged_record(*path, name);
        if (!kept)
            return std::unexpected(saving_failed + (damaged_record_not_kept + kept.error()));
        note = damaged_record_message(*kept, stored.error().cause);
    }
    if (auto written = write_record(*path, text); !written)
        return std::unexpected(std::move(written.error()));
    return note;
}

}

std::expected<std::optional<std::string>, std::string> save_app_data(
    AppHandle const& app, std::string_view name, std::string_view text)
{
    if (name == "Bewerbungen") {
        if (auto path = app_data_path(app, name); !path)
            return std::unexpected(std::move(path.error()));
        return save_applications(app, text);
    }
    auto path = app_data_path(app, name);
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto lock = AccountLock::take(path->parent_path());
    if (!lock)
        return std::unexpected(saving_failed + lock.error());
    return save_record(app, name, text);
}

std::expected<std::string, std::string> load_app_data(AppHandle const& app, std::string_view name)
{
    if (name == "Bewerbungen") {
        if (auto path = app_data_path(app, name); !path)
            return std::unexpected(std::move(path.error()));
        return load_applications(app);
    }
    auto path = app_data_path(app, name);
    if (!path)
        return std::unexpected(std::move(path.error()));
    // The page reads a JSON record itself and keeps its own copy where it cannot; what a
    // load gives back is the text as it stands, less a byte-order mark, which its reader
    // does not take.
    auto stored = read_record(*path, name, RecordReading::Text);
    if (stored) {
        auto text = std::move(*stored).value_or(std::string());
        if (is_kept_as_json(name) && text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        return text;
    }
    auto lock = AccountLock::take(path->parent_path());
    if (!lock)
        return std::unexpected("Datei nicht lesbar: " + stored.error().cause);
    auto kept = keep_damaged_record(*path, name);
    // Left in its place, the file stays what every later save refuses to replace.
    if (!kept)
        return std::unexpected("Datei nicht lesbar: " + stored.error().cause);
    return std::unexpected(damaged_record_message(*kept, stored.error().cause));
}

std::string profile_name(std::string_view profile_json)
{
    auto profile = json::parse(profile_json, json::ByteOrderMark::Skip);
    if (!profile || !profile->is_object())
        return {};
    auto part = [&](char const* key) {
        auto found = profile->find(key);
        if (found == profile->end() || !found->is_string())
            return std::string();
        return std::string(unicode::trim(found->get_ref<std::string const&>()));
    };
    return std::string(unicode::trim(part("vorname") + " " + part("nachname")));
}

std::string active_profile_name(AppHandle const& app)
{
    // Read as it stands: a damaged profile is for the page's next load to keep aside, not
    // for an export that only wants the name.
    auto path = app_data_path(app, "Profil");
    if (!path)
        return {};
    auto text = read_record(*path, "Profil");
    return text && *text ? profile_name(**text) : std::string();
}

}
