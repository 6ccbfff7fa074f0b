/*
 * Command bodies for exporting texts and CVs and for reading PDFs and images. Every body first
 * passes its "path" argument through chosen_path, so an invalid path fails before any file is
 * written or read. Exports answer null or the converter's message. Reading and recognition answer
 * the extracted text as JSON, with the slow parts run through run_on_worker_thread.
 */
#include "app/bindings/bodies.h"

#include "app/bindings/answers.h"
#include "app/bindings/chosen_path.h"
#include "app/worker_thread.h"
#include "convert/export.h"
#include "convert/read_pdf.h"
#include "convert/recognition.h"
#include "docs/app_data.h"
#include "docs/pdftext/pdf_text.h"

namespace merovant::app::bodies {

Answer export_pdf(Arguments const& args)
{
    auto path = chosen_path(args.text("path"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    // The author is the one whose profile it is, where the profile names someone.
    return null_or_message(convert::export_text_pdf(
        *path, args.text("title"), args.text("text"), docs::active_profile_name(args.app())));
}

Answer export_docx(Arguments const& args)
{
    auto path = chosen_path(args.text("path"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    return null_or_message(convert::export_docx_text(*path, args.text("text")));
}

Answer export_cv_pdf(Arguments const& args)
{
    auto path = chosen_path(args.text("path"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    return null_or_message(
        convert::export_cv_pdf_document(*path, args.cv_struktur("struktur"), docs::active_profile_name(args.app())));
}

// Runs on the blocking pool; the recognition jobs get worker threads of their own.
Answer read_pdf(Arguments const& args)
{
    auto path = chosen_path(args.text("path"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    // The reader is given its steps as callables: the text layer is read on the calling thread,
    // while page counting and recognition with its page limit each go through
    // run_on_worker_thread.
    convert::PdfReadingSteps const steps {
        .extract_text_layer = [](std::string_view path) { return docs::extract_pdf_text(std::string(path)); },
        .count_pages = [](std::string_view path) { return run_on_worker_thread(path, convert::pdf_page_count); },
        .recognize_text
        = [](std::string_view path,
              std::uint32_t page_limit) { return run_on_worker_thread(path, convert::ocr_pdf_text, page_limit); },
    };
    // A failure from any step reaches the answer as the reader's message.
    auto doc = convert::read_pdf_with_recognition(path->native(), steps);
    if (!doc)
        return std::unexpected(std::move(doc.error()));
    return docs::to_json(*doc);
}

Answer ocr_image(Arguments const& args)
{
    auto path = chosen_path(args.text("path"));
    if (!path)
        return std::unexpected(std::move(path.error()));
    // Image recognition runs on a worker thread; its error text is passed on unchanged.
    auto text = run_on_worker_thread(path->native(), convert::ocr_image_file);
    if (!text)
        return std::unexpected(std::move(text.error()));
    return Json(std::move(*text));
}

}
