/*
 * Gets a stored file's text by its lower-cased extension, choosing for PDFs between the text layer
 * and text recognition. The recognition services live in one process-wide shared pointer guarded
 * by a mutex. ScopedRecognition swaps its own services in and puts the previous ones back when it
 * dies, while current_recognition hands out a copy of the pointer, so a read in progress keeps the
 * services it started with even if they are swapped meanwhile.
 */
#include "docs/document_reading.h"

#include "app/worker_thread.h"
#include "convert/recognition.h"
#include "core/files.h"
#include "core/unicode.h"
#include "docs/pdftext/pdf_text.h"
#include "docs/store.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace merovant::docs {

namespace fs = std::filesystem;

Recognition system_recognition()
{
    Recognition recognition;
    // Each service wraps a conversion call in run_on_worker_thread, passing the path as a string.
    recognition.page_count = [](std::string path) { return app::run_on_worker_thread(path, convert::pdf_page_count); };
    recognition.pdf_text = [](std::string path, std::uint32_t page_limit) {
        return app::run_on_worker_thread(path, convert::ocr_pdf_text, page_limit);
    };
    recognition.image_text = [](std::string path) { return app::run_on_worker_thread(path, convert::ocr_image_file); };
    return recognition;
}

namespace {

std::mutex& recognition_mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Recognition const>& installed_recognition()
{
    // Built once, on first use, with the system's services; every later swap replaces only the
    // pointer.
    static std::shared_ptr<Recognition const> recognition = std::make_shared<Recognition const>(system_recognition());
    return recognition;
}

bool ends_with_any(std::string_view text, std::initializer_list<std::string_view> endings)
{
    return std::ranges::any_of(endings, [&](std::string_view ending) { return text.ends_with(ending); });
}

std::string read_utf8_text(fs::path const& path)
{
    // A file that cannot be read, or is not valid UTF-8, gives an empty text.
    auto content = files::read_all(path);
    if (!content || !unicode::is_valid_utf8(*content))
        return {};
    return std::move(*content);
}

ReadResult read_pdf(fs::path const& path, Recognition const& recognition)
{
    std::string layer;
    bool usable = false;
    if (auto extracted = extract_pdf_text(path)) {
        layer = std::move(extracted->text);
        usable = extracted->has_text;
    }
    std::uint32_t good_pages = count_good_pages(layer);
    std::uint32_t page_count = good_pages;
    // When the page count fails, the count of good pages stands in for it, so a usable layer is
    // then taken as complete.
    if (auto counted = recognition.page_count(path.native()))
        page_count = *counted;
    // The layer wins outright only when every page has one good piece, e.g. 5 good pieces for 5
    // pages.
    if (usable && good_pages >= page_count)
        return { std::move(layer), false };
    // At least 1 page and at most recognition_page_limit: a count of 0 asks for 1 page, and 80
    // pages asks for 60.
    std::uint32_t page_limit = std::min(std::max<std::uint32_t>(1, page_count), recognition_page_limit);
    if (auto recognised = recognition.pdf_text(path.native(), page_limit)) {
        // Recognised text replaces the layer only when it holds more letters and digits.
        if (unicode::count_alphanumeric(*recognised) > unicode::count_alphanumeric(layer))
            return { std::move(*recognised), true };
    }
    // A usable layer is still kept when recognition fails or gives less text.
    if (usable)
        return { std::move(layer), false };
    return {};
}

}

std::shared_ptr<Recognition const> current_recognition()
{
    std::lock_guard lock(recognition_mutex());
    // The pointer is copied under the lock, so the services it points to stay alive for the
    // caller.
    return installed_recognition();
}

ScopedRecognition::ScopedRecognition(Recognition recognition)
{
    auto replacement = std::make_shared<Recognition const>(std::move(recognition));
    std::lock_guard lock(recognition_mutex());
    // The replaced pointer is kept so the destructor can restore it; nested scopes restore
    // correctly only when destroyed in reverse order.
    m_previous = std::exchange(installed_recognition(), std::move(replacement));
}

ScopedRecognition::~ScopedRecognition()
{
    std::lock_guard lock(recognition_mutex());
    installed_recognition() = std::move(m_previous);
}

std::uint32_t count_good_pages(std::string_view layer_text)
{
    std::uint32_t good = 0;
    std::size_t start = 0;
    while (true) {
        auto end = layer_text.find('\f', start);
        // The last piece runs to the end of the text, so a trailing form feed adds an empty piece
        // that does not count: "abc\f" gives "abc" and "".
        auto piece = layer_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (unicode::count_alphanumeric(piece) >= 20)
            ++good;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return good;
}

ReadResult read_document_text(fs::path const& path) { return read_document_text(path, *current_recognition()); }

ReadResult read_document_text(fs::path const& path, Recognition const& recognition)
{
    auto lower = lower_case_path_text(path);
    // A path whose lower-cased text cannot be made gives an empty text.
    if (!lower)
        return {};
    if (lower->ends_with(".pdf"))
        return read_pdf(path, recognition);
    if (ends_with_any(*lower, { ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp" })) {
        if (auto recognised = recognition.image_text(path.native()))
            return { std::move(*recognised), true };
        return {};
    }
    if (lower->ends_with(".txt"))
        return { read_utf8_text(path), false };
    return {};
}

std::string read_text_without_recognition(fs::path const& path)
{
    auto lower = lower_case_path_text(path);
    if (!lower)
        return {};
    if (lower->ends_with(".pdf")) {
        auto extracted = extract_pdf_text(path);
        if (extracted && extracted->has_text)
            return std::move(extracted->text);
        return {};
    }
    if (lower->ends_with(".txt"))
        return read_utf8_text(path);
    return {};
}

std::string classify_document(std::string_view text, fs::path const& path)
{
    if (!unicode::is_blank(text))
        return classify_text_by_keywords(text);
    // The path is repaired to UTF-8 before lower-casing, so any path gets a kind.
    auto lower = unicode::to_lower(unicode::repair_utf8(path.native()));
    return lower.ends_with(".pdf") ? "unbekannt" : "datei";
}

}
