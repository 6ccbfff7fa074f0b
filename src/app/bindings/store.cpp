/*
 * Command bodies for storing, importing, scanning, splitting and resetting documents. Each
 * forwards its arguments to the docs subsystem and answers with JSON null, a note, a plain value
 * or the subsystem's to_json. Only the import folder and a non-blank backup folder for a reset are
 * checked with chosen_path before the work starts.
 */
#include "app/bindings/bodies.h"

#include "app/bindings/answers.h"
#include "app/bindings/chosen_path.h"

#include "core/unicode.h"
#include "docs/generated_documents.h"
#include "docs/import_scan.h"
#include "docs/name_suggestion.h"
#include "docs/pdf_splitting.h"
#include "docs/reset.h"

#include <filesystem>

namespace merovant::app::bodies {

Answer add_pdf_document(Arguments const& args)
{
    return json_or_message(docs::add_pdf_document(
        args.app(), args.text("filename"), args.text("title"), args.text("text"), args.text("kind")));
}

// Null, or the note that a damaged map file was kept aside.
Answer apply_clean(Arguments const& args)
{
    return null_or_note(docs::apply_clean(args.app(), args.text("name"), args.text("text"), args.text("kind")));
}

Answer suggest_document_name(Arguments const& args)
{
    // Suggesting a name has no failure path; the suggestion itself is the answer.
    return Json(docs::suggest_document_name(args.app(), args.text("name")));
}

Answer save_app_pdf(Arguments const& args)
{
    return value_or_message(docs::save_app_pdf(args.app(), args.text("label"), args.text("title"), args.text("text")));
}

Answer save_compare(Arguments const& args)
{
    return value_or_message(docs::save_compare(args.app(), args.compare_items("items")));
}

Answer reset_all_data(Arguments const& args)
{
    // The flag picks between keeping and clearing the saved data.
    auto saved_data = args.flag("clearSavedData") ? docs::SavedData::Clear : docs::SavedData::Keep;
    auto const& move_to = args.optional_text("moveTo");
    // A blank folder asks for no backup; only a folder given is checked.
    if (saved_data == docs::SavedData::Clear && move_to && !unicode::is_blank(*move_to)) {
        if (auto backup = chosen_path(*move_to); !backup)
            return std::unexpected(std::move(backup.error()));
    }
    return json_or_message(docs::reset_all_data(args.app(), move_to, saved_data));
}

Answer import_folder(Arguments const& args)
{
    // The folder must pass chosen_path before any file is imported.
    auto folder = chosen_path(args.text("folder"));
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    return json_or_message(docs::import_folder(args.app(), *folder));
}

Answer scan_documents(Arguments const& args) { return json_or_message(docs::scan_documents(args.app())); }

Answer rescan_document(Arguments const& args)
{
    return json_or_message(docs::rescan_document(args.app(), args.text("name")));
}

Answer split_document(Arguments const& args)
{
    return json_or_message(docs::split_pdf_document(args.app(), args.text("name")));
}

}
