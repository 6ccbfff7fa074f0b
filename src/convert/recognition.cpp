#include "convert/recognition.h"

#include "core/files.h"
#include "core/unicode.h"
#include "platform/recognition/page_images.h"
#include "platform/recognition/pdf_renderer.h"
#include "platform/recognition/picture.h"
#include "platform/recognition/recognition_engine.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>

namespace merovant::convert {

namespace recognition = platform::recognition;

namespace {

// Whole files are held in memory for a job; beyond this a file is refused before it is read.
constexpr std::uintmax_t maximum_input_size = 200ull * 1024 * 1024;

// Device-independent pixels are 1/96 inch and pages are rendered at twice that.
constexpr int rendering_resolution = 192;

std::expected<std::string, std::string> read_input(std::string const& path)
{
    auto bytes = files::read_all_limited(path, maximum_input_size, "Die Datei ist grösser als 200 MiB");
    if (!bytes)
        return std::unexpected("Datei nicht lesbar: " + bytes.error());
    return bytes;
}

std::expected<std::unique_ptr<recognition::PdfRenderer>, std::string> open_pdf(std::string const& path)
{
    auto bytes = read_input(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto renderer = recognition::PdfRenderer::load(std::make_shared<std::string const>(std::move(*bytes)));
    if (!renderer)
        return std::unexpected(recognition::ocr_error_text(renderer.error()));
    return std::move(*renderer);
}

// The text of one page, or nothing when its recognition failed; a failure to get or render
// the page ends the whole job with its message.
using PageOutcome = std::expected<std::optional<std::string>, std::string>;

PageOutcome recognize_pdf_page(
    recognition::PdfRenderer const& document, std::uint32_t index, recognition::RecognitionEngine& engine)
{
    auto size = document.page_size(index);
    if (!size)
        return std::unexpected(recognition::ocr_error_text(size.error()));
    auto const width = recognition::doubled_pixel_count(size->width);
    auto const height = recognition::doubled_pixel_count(size->height);
    // A page too large for the engine, or without area, is a failed recognition of that
    // page, not of the document.
    if (width == 0 || height == 0 || width > recognition::maximum_picture_side
        || height > recognition::maximum_picture_side)
        return PageOutcome {};
    auto picture = document.render_page(index, width, height, rendering_resolution);
    if (!picture)
        return std::unexpected(recognition::ocr_error_text(picture.error()));
    auto text = engine.recognize(*picture);
    if (!text)
        return PageOutcome {};
    return std::optional<std::string>(std::move(*text));
}

// The pages of one job, handed out in page order to the threads that recognise them. Each
// outcome goes to the page's own place, so the text is assembled in page order whichever
// thread finishes first; each thread holds one page picture at a time.
class PagePass {
public:
    explicit PagePass(std::uint32_t page_count)
        : m_outcomes(page_count)
    {
    }

    // Recognises pages until none is left, the job has failed at an earlier page, or `stop`
    // is requested.
    void run(recognition::PdfRenderer const& document, recognition::RecognitionEngine& engine,
        std::stop_token const& stop = {})
    {
        while (!stop.stop_requested()) {
            auto const index = m_next.fetch_add(1);
            // The job ends with its first failure in page order; pages after it are not needed.
            if (index >= m_outcomes.size() || index > m_first_failure.load())
                return;
            auto outcome = recognize_pdf_page(document, index, engine);
            if (!outcome) {
                auto failed = m_first_failure.load();
                while (index < failed && !m_first_failure.compare_exchange_weak(failed, index)) { }
            }
            m_outcomes[index] = std::move(outcome);
        }
    }

    // A thread that ends by an exception hands it to the job, which ends the same way.
    void keep_exception(std::exception_ptr exception)
    {
        std::lock_guard lock(m_exception_mutex);
        if (!m_exception)
            m_exception = std::move(exception);
    }

    // After every thread has joined: the outcomes in page order up to the first failure.
    std::vector<PageOutcome> take_outcomes()
    {
        if (m_exception)
            std::rethrow_exception(m_exception);
        auto const failed = m_first_failure.load();
        if (failed < m_outcomes.size())
            m_outcomes.resize(failed + 1);
        return std::move(m_outcomes);
    }

private:
    std::atomic<std::uint32_t> m_next { 0 };
    std::atomic<std::uint32_t> m_first_failure { UINT32_MAX };
    std::vector<PageOutcome> m_outcomes;
    std::mutex m_exception_mutex;
    std::exception_ptr m_exception;
};

// A thread beside the job's own: it opens the document and makes an engine of its own, and
// leaves the pages to the other threads when it cannot.
void help_with_pages(std::stop_token stop, PagePass& pass, recognition::PdfBytes bytes)
{
    try {
        auto document = recognition::PdfRenderer::load(std::move(bytes));
        if (!document)
            return;
        auto engine = recognition::RecognitionEngine::create();
        if (!engine)
            return;
        pass.run(**document, **engine, stop);
    } catch (...) {
        pass.keep_exception(std::current_exception());
    }
}

// Runs the pages 1 to min(max(1, limit), page count) through recognition on up to `threads`
// threads, handing each page's outcome to `take` in page order.
template<typename Take>
std::expected<void, std::string> recognize_pages(
    std::string const& path, std::uint32_t page_limit, unsigned threads, Take&& take)
{
    auto bytes = read_input(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto const shared_bytes = std::make_shared<std::string const>(std::move(*bytes));
    auto document = recognition::PdfRenderer::load(shared_bytes);
    if (!document)
        return std::unexpected(recognition::ocr_error_text(document.error()));
    auto engine = recognition::RecognitionEngine::create();
    if (!engine)
        return std::unexpected(std::move(engine.error()));
    auto const count = std::min(std::max<std::uint32_t>(page_limit, 1), (*document)->page_count());

    // A page refused before rendering ends the job at once: recognising the pages before it
    // would only be thrown away with it.
    auto const declared
        = recognition::declared_image_pixels(*shared_bytes, count, recognition::maximum_page_image_pixels);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (declared[index] > recognition::maximum_page_image_pixels)
            return std::unexpected(recognition::ocr_error_text(recognition::page_images_too_large(index + 1)));
    }

    PagePass pass(count);
    {
        std::vector<std::jthread> helpers;
        auto const helper_count = std::min<std::uint32_t>(std::max(threads, 1u), count);
        for (std::uint32_t helper = 1; helper < helper_count; ++helper) {
            try {
                helpers.emplace_back(help_with_pages, std::ref(pass), shared_bytes);
            } catch (std::system_error const&) {
                // Fewer threads share the pages.
                break;
            }
        }
        pass.run(**document, **engine);
        for (auto& helper : helpers)
            helper.join();
    }
    for (auto& outcome : pass.take_outcomes()) {
        if (!outcome)
            return std::unexpected(std::move(outcome.error()));
        take(std::move(*outcome));
    }
    return {};
}

}

std::expected<std::uint32_t, std::string> pdf_page_count(std::string path)
{
    auto document = open_pdf(path);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return (*document)->page_count();
}

unsigned recognition_threads()
{
    unsigned cores = 0;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (cores == 0)
        cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, maximum_recognition_threads);
}

bool is_page_images_refusal(std::string_view message)
{
    auto const refusal = recognition::ocr_error_text(recognition::page_images_too_large(1));
    auto const after_number = refusal.substr(refusal.find(" ist zu aufwendig"));
    return message.starts_with("OCR: Die PDF-Seite ") && message.ends_with(after_number);
}

std::expected<std::string, std::string> ocr_pdf_text(std::string path, std::uint32_t page_limit)
{
    return ocr_pdf_text_on_threads(std::move(path), page_limit, recognition_threads());
}

std::expected<std::string, std::string> ocr_pdf_text_on_threads(
    std::string path, std::uint32_t page_limit, unsigned threads)
{
    std::string joined;
    auto done = recognize_pages(path, page_limit, threads, [&](std::optional<std::string> text) {
        if (!text)
            return;
        auto const trimmed = unicode::trim(*text);
        if (trimmed.empty())
            return;
        joined += trimmed;
        joined += "\n\n";
    });
    if (!done)
        return std::unexpected(std::move(done.error()));
    return joined;
}

std::expected<std::vector<std::string>, std::string> ocr_pdf_pages(std::string path, std::uint32_t page_limit)
{
    std::vector<std::string> pages;
    auto done = recognize_pages(path, page_limit, recognition_threads(), [&](std::optional<std::string> text) {
        pages.emplace_back(text ? std::string(unicode::trim(*text)) : std::string());
    });
    if (!done)
        return std::unexpected(std::move(done.error()));
    return pages;
}

std::expected<std::string, std::string> ocr_image_file(std::string path)
{
    // The file is read before the engine is made, so an unreadable file is reported as
    // such even when no recognition language is installed.
    auto bytes = read_input(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto engine = recognition::RecognitionEngine::create();
    if (!engine)
        return std::unexpected(std::move(engine.error()));
    auto picture = recognition::Picture::decode(*bytes);
    if (!picture)
        return std::unexpected(recognition::ocr_error_text(picture.error()));
    // The decoded picture is all that is needed from here on.
    std::string().swap(*bytes);
    auto text = (*engine)->recognize(*picture);
    if (!text)
        return std::unexpected(recognition::ocr_error_text(text.error()));
    return std::move(*text);
}

}
