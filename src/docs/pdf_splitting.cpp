#include "docs/pdf_splitting.h"

#include "app/worker_thread.h"
#include "convert/recognition.h"
#include "core/files.h"
#include "docs/document_maps.h"
#include "docs/document_reading.h"
#include "docs/file_names.h"
#include "docs/pdf_parts.h"
#include "docs/split_grouping.h"
#include "docs/store.h"

#include <algorithm>

namespace merovant::docs {

namespace fs = std::filesystem;

PageRecognition system_page_recognition()
{
    PageRecognition recognition;
    recognition.page_count = [](std::string path) { return app::run_on_worker_thread(path, convert::pdf_page_count); };
    recognition.page_texts = [](std::string path, std::uint32_t page_limit) {
        return app::run_on_worker_thread(path, convert::ocr_pdf_pages, page_limit);
    };
    return recognition;
}

namespace {

// The renderer's messages begin with "OCR: "; behind "PDF laden: " the cause stands alone.
std::string without_recognition_prefix(std::string message)
{
    constexpr std::string_view prefix = "OCR: ";
    if (message.starts_with(prefix))
        message.erase(0, prefix.size());
    return message;
}

}

std::expected<std::vector<DocEntry>, std::string> split_pdf_document(AppHandle const& app, std::string_view name)
{
    return split_pdf_document(app, name, system_page_recognition());
}

std::expected<std::vector<DocEntry>, std::string> split_pdf_document(
    AppHandle const& app, std::string_view requested_name, PageRecognition const& recognition)
{
    auto stored = resolve_listed_document(app, requested_name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    auto const& [name, source] = *stored;
    // The stored name is a single component, so the parts go next to the source.
    auto const originals = source.parent_path();
    if (!has_pdf_extension(name))
        return std::unexpected(std::string(split_only_pdf));

    // A file the renderer cannot open has no pages to split, but it is no one-page PDF
    // either: the user is told what stands in the way.
    auto counted = recognition.page_count(source.native());
    if (!counted)
        return std::unexpected(pdf_load_failed + without_recognition_prefix(counted.error()));
    if (*counted <= 1)
        return std::unexpected(std::string(split_single_page));
    auto const page_count = *counted;

    auto page_texts = recognition.page_texts(source.native(), std::min(page_count, split_page_limit));
    if (!page_texts)
        return std::unexpected(std::move(page_texts.error()));
    if (page_texts->empty())
        return std::unexpected(std::string(split_pages_unreadable));

    auto groups = group_pages(*page_texts);
    if (groups.size() < 2)
        return std::unexpected(std::string(split_no_documents));

    std::vector<DocEntry> parts;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        auto const& pages = groups[index];
        // Each part starts from the whole source, so no part depends on another.
        auto bytes = pdf_with_pages(source, pages);
        if (!bytes)
            return std::unexpected(std::move(bytes.error()));

        auto label = part_label(normalised_page_head(page_texts->at(pages.front() - 1)));
        auto part_name = part_file_name(name, index + 1, label);
        auto target = originals / part_name;
        if (files::is_read_only(target))
            (void)files::make_writable(target);
        // Replaced atomically: a failed write leaves the earlier part of that name whole.
        if (auto written = files::write_atomically(target, *bytes); !written)
            return std::unexpected(pdf_save_failed + written.error());

        auto size = file_size_or_zero(target);
        auto text = part_text(*page_texts, pages);
        auto kind = classify_document(text, target);
        (void)files::set_read_only(target);
        // Recorded at once, so a later part that fails leaves no written part unrecorded.
        record_document(app, part_name, kind, text);
        parts.push_back({ std::move(part_name), size, std::move(kind) });
    }
    return parts;
}

}
