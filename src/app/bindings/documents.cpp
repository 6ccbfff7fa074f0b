/*
 * Command bodies for the user's stored documents: each forwards the app handle and its text
 * arguments to the docs subsystem and turns the result into JSON null, the plain value or the
 * subsystem's to_json. Only add_document checks a path chosen by the user.
 */
#include "app/bindings/bodies.h"

#include "app/bindings/answers.h"
#include "app/bindings/chosen_path.h"

#include "docs/document_texts.h"
#include "docs/documents.h"

namespace merovant::app::bodies {

Answer add_document(Arguments const& args)
{
    // The source is only validated here; docs::add_document still receives the original text, not
    // the checked path.
    if (auto source = chosen_path(args.text("src")); !source)
        return std::unexpected(std::move(source.error()));
    return json_or_message(docs::add_document(args.app(), args.text("src")));
}

Answer document_text(Arguments const& args)
{
    return value_or_message(docs::document_text(args.app(), args.text("name")));
}

Answer documents_text(Arguments const& args)
{
    // The kinds list is passed on as decoded, in the order the page sent it.
    return value_or_message(docs::documents_text(args.app(), args.texts("kinds")));
}

Answer list_documents(Arguments const& args) { return json_or_message(docs::list_documents(args.app())); }

Answer rename_document(Arguments const& args)
{
    return json_or_message(docs::rename_document(args.app(), args.text("old"), args.text("newName")));
}

Answer delete_document(Arguments const& args)
{
    return null_or_message(docs::delete_document(args.app(), args.text("name")));
}

Answer delete_zeugnisse(Arguments const& args) { return value_or_message(docs::delete_zeugnisse(args.app())); }

Answer open_document(Arguments const& args)
{
    return null_or_message(docs::open_document(args.app(), args.text("name")));
}

Answer open_documents_dir(Arguments const& args) { return null_or_message(docs::open_documents_dir(args.app())); }

Answer extract_cv_photo(Arguments const& args)
{
    auto photo = docs::extract_cv_photo(args.app(), args.text("name"));
    if (!photo)
        return std::unexpected(std::move(photo.error()));
    // No photo is a success answered with JSON null; otherwise the photo value itself becomes the
    // JSON answer.
    if (!*photo)
        return Json();
    return Json(std::move(**photo));
}

}
