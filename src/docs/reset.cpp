#include "docs/reset.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/app_data.h"
#include "docs/application_changes.h"
#include "docs/document_maps.h"
#include "docs/report_cache.h"
#include "docs/file_names.h"
#include "docs/store.h"
#include "docs/users_file.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

// The records a reset clears whether or not the user asks for a backup. The page's other
// records (the CV text, the CV maker's record, the pasted ad) are working copies: every
// reset empties them from the page, so a backup the user asked for takes them along;
// without one the page's emptying is all that happens to them.
constexpr std::array<std::string_view, 2> saved_data_names { "Bewerbungen", "Profil" };

// The single-user layout's map files, left behind when its migration could not move them.
constexpr std::array<std::string_view, 2> single_user_map_files { "merovant_doc_kinds.json", "merovant_doc_text.json" };

// Moves a file into the backup folder, replacing a file of that name there. Where a
// rename cannot do it (another file system), the file is copied and the copy flushed to
// disk before the original is deleted, so the user's data is never lost on the way.
bool move_into(fs::path const& file, fs::path const& folder)
{
    auto target = folder / file.filename();
    std::error_code error;
    fs::rename(file, target, error);
    if (!error)
        return true;
    auto content = files::read_all(file);
    if (!content)
        return false;
    if (!files::write_atomically(target, *content, fs::perms(0600)))
        return false;
    // A failed delete leaves the file in both places, which loses nothing.
    fs::remove(file, error);
    return true;
}

void forget_document_cache(AppHandle const& app)
{
    auto folder = app.app_data_folder();
    if (!folder)
        return;
    auto users = load_users_file(app);
    std::string slug = users ? users->active : std::string(fallback_slug);
    std::array<fs::path, 5> const cache_files {
        *folder / kinds_map_file_name(slug),
        *folder / text_cache_file_name(slug),
        *folder / report_cache_file_name(slug),
        *folder / single_user_map_files[0],
        *folder / single_user_map_files[1],
    };
    // Deleted under the maps' lock, so a command recording a document at the same time
    // either finishes before the reset or writes its entries into a fresh map, never the
    // forgotten entries back.
    update_document_maps(app, [&](DocumentMaps&) {
        for (auto const& file : cache_files) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
        return MapsToSave::None;
    });
}

}

Json to_json(ResetSummary const& summary)
{
    Json object = Json::object();
    object["files_removed"] = summary.files_removed;
    object["files_moved"] = summary.files_moved;
    object["moved_to"] = summary.moved_to ? Json(*summary.moved_to) : Json(nullptr);
    return object;
}

std::expected<ResetSummary, std::string> reset_all_data(
    AppHandle const& app, std::optional<std::string> const& move_to, SavedData saved_data)
{
    ResetSummary summary;
    if (saved_data == SavedData::Clear) {
        std::optional<fs::path> backup;
        if (move_to && !unicode::is_blank(*move_to)) {
            backup = fs::path(*move_to) / backup_folder_name;
            std::error_code error;
            if (contains_nul(*move_to))
                error = std::make_error_code(std::errc::invalid_argument);
            else
                fs::create_directories(*backup, error);
            if (error)
                return std::unexpected(backup_folder_not_creatable + files::system_message(error));
            summary.moved_to = unicode::repair_utf8(backup->native());
        }
        // A change of the applications written meanwhile would bring the list back; the
        // journal is in the list by now.
        with_whole_applications(app, [&](fs::path const& user) {
            for (auto name : app_data_names) {
                auto file = user / app_data_file_name(name);
                if (!is_regular_file_entry(file))
                    continue;
                if (backup) {
                    if (move_into(file, *backup))
                        ++summary.files_moved;
                } else if (std::ranges::find(saved_data_names, name) != saved_data_names.end()) {
                    std::error_code error;
                    if (fs::remove(file, error))
                        ++summary.files_removed;
                }
            }
            // The store's own files beside the list go with it: a journal that could not be
            // folded goes into the backup, lest a change be lost; the previous version and
            // the page's note would bring the list back.
            for (auto name : applications_side_files) {
                auto file = user / name;
                if (!is_regular_file_entry(file))
                    continue;
                std::error_code ignored;
                if (backup && name == applications_journal_file_name)
                    (void)move_into(file, *backup);
                else
                    fs::remove(file, ignored);
            }
        });
    }
    forget_document_cache(app);
    return summary;
}

}
