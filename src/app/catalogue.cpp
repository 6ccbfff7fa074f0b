/*
 * Holds the fixed table of page-callable commands and finds a command by its name. Each row pairs
 * a name with its mode, its parameters in decoding order and its body function from the bindings.
 * The table is built once, on first use, into a function-local static vector. Because of that, the
 * span and the row pointers handed out stay valid for the rest of the program. Lookup is a length
 * check followed by a linear scan in table order.
 */
#include "app/catalogue.h"

#include "app/bindings/bodies.h"

namespace merovant::app {

namespace {

using enum ParameterKind;
// Short names for the two modes that every row below uses.
constexpr Mode sync = Mode::Synchronous;
constexpr Mode async = Mode::Asynchronous;
// Named "app"; every row that takes the handle lists it first, so it is decoded before the page's
// own fields.
constexpr Parameter app_handle { "app", App };

std::vector<Command> build_table()
{
    namespace b = bodies;
    // 33 rows are synchronous and 14 asynchronous, 47 in all. Names must stay unique, because
    // find_command returns the first match and a duplicate would hide any later row.
    return {
        { "analyze_text", sync, { { "cv", Text }, { "job", Text } }, b::analyze_text },
        { "extract_keywords", sync, { { "job", Text } }, b::extract_keywords },
        { "extract_employer", sync, { { "job", Text } }, b::extract_employer },
        { "analyze_letter", sync, { { "text", Text } }, b::analyze_letter },
        { "audit_cv", sync, { { "text", Text } }, b::audit_cv },
        { "export_pdf", sync, { { "path", Text }, { "title", Text }, { "text", Text } }, b::export_pdf },
        { "export_docx", sync, { { "path", Text }, { "text", Text } }, b::export_docx },
        { "export_cv_pdf", sync, { { "path", Text }, { "struktur", CvStruktur } }, b::export_cv_pdf },
        { "list_users", sync, { app_handle }, b::list_users },
        { "active_user", sync, { app_handle }, b::active_user },
        { "create_user", sync, { app_handle, { "name", Text } }, b::create_user },
        { "switch_user", sync, { app_handle, { "slug", Text }, { "password", OptionalText } }, b::switch_user },
        { "rename_user", sync, { app_handle, { "slug", Text }, { "newName", Text }, { "password", OptionalText } },
            b::rename_user },
        { "delete_user", sync, { app_handle, { "slug", Text }, { "password", OptionalText } }, b::delete_user },
        { "set_user_password", sync,
            { app_handle, { "slug", Text }, { "password", Text }, { "current", OptionalText } },
            b::set_user_password },
        { "save_app_data", sync, { app_handle, { "name", Text }, { "json", Text } }, b::save_app_data },
        { "load_app_data", sync, { app_handle, { "name", Text } }, b::load_app_data },
        { "note_pending_changes", sync, { app_handle, { "changes", Text } }, b::note_pending_changes },
        { "add_document", sync, { app_handle, { "src", Text } }, b::add_document },
        { "add_pdf_document", sync,
            { app_handle, { "filename", Text }, { "title", Text }, { "text", Text }, { "kind", Text } },
            b::add_pdf_document },
        { "apply_clean", sync, { app_handle, { "name", Text }, { "text", Text }, { "kind", Text } }, b::apply_clean },
        { "document_text", sync, { app_handle, { "name", Text } }, b::document_text },
        { "documents_text", sync, { app_handle, { "kinds", TextList } }, b::documents_text },
        { "list_documents", sync, { app_handle }, b::list_documents },
        { "rename_document", sync, { app_handle, { "old", Text }, { "newName", Text } }, b::rename_document },
        { "delete_document", sync, { app_handle, { "name", Text } }, b::delete_document },
        { "delete_zeugnisse", sync, { app_handle }, b::delete_zeugnisse },
        { "suggest_document_name", sync, { app_handle, { "name", Text } }, b::suggest_document_name },
        { "open_document", sync, { app_handle, { "name", Text } }, b::open_document },
        { "open_documents_dir", sync, { app_handle }, b::open_documents_dir },
        { "save_app_pdf", sync, { app_handle, { "label", Text }, { "title", Text }, { "text", Text } },
            b::save_app_pdf },
        { "save_compare", sync, { app_handle, { "items", CompareItems } }, b::save_compare },
        { "reset_all_data", sync, { app_handle, { "moveTo", OptionalText }, { "clearSavedData", Flag } },
            b::reset_all_data },

        { "read_pdf", async, { { "path", Text } }, b::read_pdf },
        { "ocr_image", async, { { "path", Text } }, b::ocr_image },
        { "update_applications", async, { app_handle, { "changes", Text } }, b::update_applications },
        { "check_zeugnisse", async, { app_handle }, b::check_zeugnisse },
        { "check_zeugnisse_per_doc", async, { app_handle }, b::check_zeugnisse_per_doc },
        { "extract_cv_photo", async, { app_handle, { "name", Text } }, b::extract_cv_photo },
        { "import_folder", async, { app_handle, { "folder", Text } }, b::import_folder },
        { "scan_documents", async, { app_handle }, b::scan_documents },
        { "rescan_document", async, { app_handle, { "name", Text } }, b::rescan_document },
        { "split_document", async, { app_handle, { "name", Text } }, b::split_document },
        { "fetch_job_url", async, { { "url", Text } }, b::fetch_job_url },
        { "check_company", async, { { "name", Text }, { "user", Text }, { "pass", Text } }, b::check_company },
        { "search_jobs", async,
            { { "source", Text }, { "query", Text }, { "location", Text }, { "adzunaId", Text },
                { "adzunaKey", Text }, { "joobleKey", Text }, { "rapidapiKey", Text }, { "careerjetAffid", Text },
                { "page", U32 } },
            b::search_jobs },
        { "ai_post", async, { { "url", Text }, { "headers", TextMap }, { "body", Text } }, b::ai_post },
    };
}

}

std::span<Command const> command_table()
{
    // Built on the first call only; C++ makes this static initialisation happen once even when
    // several threads call at the same time.
    static std::vector<Command> const table = build_table();
    // The span refers to the static vector itself, so callers see the same rows each time and
    // nothing is copied.
    return table;
}

Command const* find_command(std::string_view name)
{
    // Every command name is 7 to 23 bytes long.
    if (name.size() < 7 || name.size() > 23)
        return nullptr;
    // A name within the length bounds is compared with each row in order. For example, "ai_post"
    // (7 bytes) passes the check and matches the last row, while "read" (4 bytes) is rejected
    // without a scan. A command added with a name outside 7 to 23 bytes would never be found
    // unless those bounds change.
    for (auto const& command : command_table()) {
        if (command.name == name)
            return &command;
    }
    // Also reached for names of valid length that match no row.
    return nullptr;
}

}
