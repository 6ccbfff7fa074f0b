#include "app/bindings/bodies.h"

#include "docs/generated_documents.h"
#include "docs/import_scan.h"
#include "docs/name_suggestion.h"
#include "docs/pdf_splitting.h"
#include "docs/reset.h"

#include <filesystem>

namespace merovant::app::bodies {

namespace {

template<typename Value> Answer answer_with(std::expected<Value, std::string>&& result)
{
    if (!result)
        return std::unexpected(std::move(result.error()));
    return docs::to_json(*result);
}

}

Answer add_pdf_document(Arguments const& args)
{
    return answer_with(docs::add_pdf_document(
        args.app(), args.text("filename"), args.text("title"), args.text("text"), args.text("kind")));
}

Answer apply_clean(Arguments const& args)
{
    auto applied = docs::apply_clean(args.app(), args.text("name"), args.text("text"), args.text("kind"));
    if (!applied)
        return std::unexpected(std::move(applied.error()));
    return Json(nullptr);
}

Answer suggest_document_name(Arguments const& args)
{
    return Json(docs::suggest_document_name(args.app(), args.text("name")));
}

Answer save_app_pdf(Arguments const& args)
{
    auto path = docs::save_app_pdf(args.app(), args.text("label"), args.text("title"), args.text("text"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    return Json(std::move(*path));
}

Answer save_compare(Arguments const& args)
{
    auto folder = docs::save_compare(args.app(), args.compare_items("items"));
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    return Json(std::move(*folder));
}

Answer reset_all_data(Arguments const& args)
{
    auto saved_data = args.flag("clearSavedData") ? docs::SavedData::Clear : docs::SavedData::Keep;
    return answer_with(docs::reset_all_data(args.app(), args.optional_text("moveTo"), saved_data));
}

Answer import_folder(Arguments const& args)
{
    return answer_with(docs::import_folder(args.app(), std::filesystem::path(args.text("folder"))));
}

Answer scan_documents(Arguments const& args) { return answer_with(docs::scan_documents(args.app())); }

Answer rescan_document(Arguments const& args)
{
    return answer_with(docs::rescan_document(args.app(), args.text("name")));
}

Answer split_document(Arguments const& args)
{
    return answer_with(docs::split_pdf_document(args.app(), args.text("name")));
}

}
