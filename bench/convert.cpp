// Text recognition of scanned PDFs by ocr_pdf_text beside the command-line pipeline that
// does the same work: pdftoppm at 192 dpi in gray, then tesseract on each page picture; and
// the command read_pdf on a ten-page scan, its pages recognised one after another as they
// were before and side by side as the command does now. The pages run on other threads, so
// the figures that count are wall times.

#include "app/invoke_handler.h"
#include "app/worker_thread.h"
#include "convert/export.h"
#include "convert/read_pdf.h"
#include "convert/recognition.h"
#include "docs/pdftext/pdf_text.h"

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
// Must be defined before the qpdf headers, which read it.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The letter's text; fixtures() sets two copies of it into a text PDF that is then turned into
// scans.
std::string const letter_page = R"(Sehr geehrte Frau Müller

Mit grossem Interesse habe ich Ihre Ausschreibung für die Stelle als Sachbearbeiterin
Buchhaltung gelesen. Während der letzten fünf Jahre habe ich bei der Gebäudetechnik AG
in Zürich die Kreditoren- und Debitorenbuchhaltung selbständig geführt, Monatsabschlüsse
vorbereitet und die Zusammenarbeit mit der Revisionsstelle koordiniert.

Zu meinen Stärken zählen eine genaue, zuverlässige Arbeitsweise und die Freude am Umgang
mit Zahlen. Die Einführung eines neuen ERP-Systems habe ich als Key-User begleitet und die
Schulung von zwölf Kolleginnen und Kollegen übernommen. Dabei konnte ich zeigen, dass ich
auch unter Termindruck den Überblick behalte und Prioritäten richtig setze.

Gerne würde ich meine Erfahrung in Ihrem Team einbringen und mich weiterentwickeln. Über
eine Einladung zu einem persönlichen Gespräch freue ich mich sehr.

Freundliche Grüsse

Anna Müller
Bahnhofstrasse 12, 8001 Zürich
)";

// Parallel lists: jpegs[i] is a page picture and sizes[i] its width and height in pixels.
struct Pictures {
    std::vector<std::string> jpegs;
    std::vector<std::pair<int, int>> sizes;
};

// Renders each page of a text PDF in gray at 150 dpi and encodes it as JPEG, as a
// scanner delivers it.
Pictures scan(fs::path const& pdf)
{
    Pictures pictures;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf.string()));
    poppler::page_renderer renderer;
    // Gray8 gives one byte per pixel, matching the 8-bit leptonica picture filled below.
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        auto image = renderer.render_page(page.get(), 150, 150);
        Pix* pix = pixCreate(image.width(), image.height(), 8);
        for (int row = 0; row < image.height(); ++row) {
            auto const* source
                = reinterpret_cast<unsigned char const*>(image.const_data()) + row * image.bytes_per_row();
            // Leptonica rows are counted in 32-bit words (pixGetWpl), not in bytes.
            l_uint32* line = pixGetData(pix) + row * pixGetWpl(pix);
            for (int column = 0; column < image.width(); ++column)
                SET_DATA_BYTE(line, column, source[column]);
        }
        l_uint8* bytes = nullptr;
        size_t size = 0;
        // JPEG quality 85, not progressive; leptonica allocates the output, which is copied into a
        // string before lept_free.
        pixWriteMemJpeg(&bytes, &size, pix, 85, 0);
        pictures.jpegs.emplace_back(reinterpret_cast<char const*>(bytes), size);
        pictures.sizes.emplace_back(image.width(), image.height());
        lept_free(bytes);
        pixDestroy(&pix);
    }
    return pictures;
}

void write_scan_pdf(fs::path const& path, Pictures const& pictures, std::size_t pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper helper(pdf);
    for (std::size_t index = 0; index < pages; ++index) {
        // Pages cycle through the pictures: with two pictures, ten pages alternate between them.
        auto const picture = index % pictures.jpegs.size();
        auto image = QPDFObjectHandle::newStream(&pdf);
        // The JPEG bytes are stored as they are, with the DCTDecode filter and no decode
        // parameters, so the PDF holds the same compressed picture.
        image.replaceStreamData(
            pictures.jpegs[picture], QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        auto dictionary = image.getDict();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(pictures.sizes[picture].first));
        dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(pictures.sizes[picture].second));
        dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        auto xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Scan", image);
        auto resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        auto page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // 595.2756 × 841.8898 points is an A4 page.
        page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 595.2756 841.8898]"));
        page.replaceKey("/Resources", resources);
        // The cm operator scales the image's unit square to the whole page before Do draws it.
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 595.2756 0 0 841.8898 0 0 cm /Scan Do Q\n"));
        // false appends the page at the end, keeping the pages in the loop's order.
        helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

struct Fixtures {
    fs::path folder;
    fs::path one_page;
    fs::path ten_pages;
};

// Removes the fixture folder when the program ends.
struct FolderRemoval {
    fs::path folder;
    ~FolderRemoval()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Fixtures const& fixtures()
{
    static Fixtures const made = [] {
        Fixtures result;
        // mkdtemp needs a writable array and replaces the XXXXXX in it.
        char pattern[] = "/tmp/merovant-bench-convert-XXXXXX";
        result.folder = ::mkdtemp(pattern);
        std::string text;
        for (int page = 0; page < 2; ++page)
            text += letter_page + std::string(47 - 22, '\n');
        auto const source = result.folder / "brief.pdf";
        // Every benchmark in this file needs the scans, so a failed export ends the program.
        if (!merovant::convert::export_text_pdf(source, "Brief", text))
            std::abort();
        // The scans are pictures of a text PDF made here, so the text they should give back is
        // known.
        auto const pictures = scan(source);
        result.one_page = result.folder / "scan-1.pdf";
        result.ten_pages = result.folder / "scan-10.pdf";
        write_scan_pdf(result.one_page, pictures, 1);
        write_scan_pdf(result.ten_pages, pictures, 10);
        return result;
    }();
    // Constructed on the first call, after the fixtures; as a static it is destroyed at exit and
    // removes the folder with all the PDFs.
    static FolderRemoval const removal { made.folder };
    return made;
}

enum class Scan {
    OnePage,
    TenPages,
};

// The fixtures are made on first use, so runs that filter these benchmarks out pay nothing.
fs::path const& path_of(Scan scan) { return scan == Scan::OnePage ? fixtures().one_page : fixtures().ten_pages; }

void ocr_pdf_text(benchmark::State& state, Scan scan)
{
    auto const& pdf = path_of(scan);
    std::size_t characters = 0;
    for (auto _ : state) {
        auto text = merovant::convert::ocr_pdf_text(pdf.string(), 60);
        // A failure is recorded but the loop goes on; `characters` keeps the length of the last
        // iteration's text.
        if (!text)
            state.SkipWithError(text.error().c_str());
        characters = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.counters["characters"] = static_cast<double>(characters);
}

// The command as the page calls it, through the command table and the blocking pool.
void read_pdf_command(benchmark::State& state)
{
    using namespace merovant;
    app::Runtime runtime(2);
    app::CallPayload payload;
    payload.value = Json::object();
    // The command always reads the ten-page scan.
    payload.value["path"] = fixtures().ten_pages.string();
    for (auto _ : state) {
        std::promise<app::Answer> done;
        auto future = done.get_future();
        app::invoke_handler(runtime, "read_pdf", payload, AppHandle::from_platform(),
            app::Reply([&done](app::Answer answer) { done.set_value(std::move(answer)); }));
        // Blocks until the reply arrives, so each iteration times one whole call.
        auto answer = future.get();
        if (!answer)
            state.SkipWithError(answer.error().c_str());
        benchmark::DoNotOptimize(answer);
    }
    state.counters["threads"] = merovant::convert::recognition_threads();
}

// The command's body with the recognition on one thread, one page after another: how
// read_pdf recognised a scan before its pages were shared between threads.
void read_pdf_one_page_after_another(benchmark::State& state)
{
    using namespace merovant;
    // The three steps read_pdf_with_recognition takes: text-layer extraction, page counting and
    // recognition, the last two on a worker thread; recognition gets 1u as its last argument.
    convert::PdfReadingSteps const steps {
        .extract_text_layer = [](std::string_view path) { return docs::extract_pdf_text(std::string(path)); },
        .count_pages = [](std::string_view path) { return app::run_on_worker_thread(path, convert::pdf_page_count); },
        .recognize_text =
            [](std::string_view path, std::uint32_t page_limit) {
                return app::run_on_worker_thread(path, convert::ocr_pdf_text_on_threads, page_limit, 1u);
            },
    };
    for (auto _ : state) {
        auto doc = convert::read_pdf_with_recognition(fixtures().ten_pages.string(), steps);
        // A result without text means the scan was read but nothing was recognised.
        if (!doc || !doc->has_text)
            state.SkipWithError("the scan was not recognised");
        benchmark::DoNotOptimize(doc);
    }
    state.counters["threads"] = 1;
}

// The same pages through the command-line programs; `thread_limit` is OMP_THREAD_LIMIT for
// tesseract (empty: its default, all cores).
void command_line(benchmark::State& state, Scan scan, std::string const& thread_limit)
{
    auto const& pdf = path_of(scan);
    auto const out = fixtures().folder / "cli";
    // The prefix is added only when a limit is given, so an empty limit leaves tesseract's thread
    // count at its default.
    std::string const environment = thread_limit.empty() ? "" : "OMP_THREAD_LIMIT=" + thread_limit + " ";
    for (auto _ : state) {
        // Emptying the output folder each round keeps page pictures from an earlier iteration out
        // of the glob.
        fs::remove_all(out);
        fs::create_directory(out);
        // pdftoppm writes page-N.png at 192 dpi in gray; tesseract reads each in German with its
        // text to standard output, thrown away, and "|| exit 1" makes the shell, and so
        // std::system, fail on the first failing page.
        std::string command = "pdftoppm -r 192 -gray -png '" + pdf.string() + "' '" + (out / "page").string()
            + "' && for picture in '" + out.string() + "'/page-*.png; do " + environment
            + "tesseract \"$picture\" - -l deu >/dev/null 2>&1 || exit 1; done";
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("command-line pipeline failed");
    }
}

}

BENCHMARK_CAPTURE(ocr_pdf_text, a4_page, Scan::OnePage)->Unit(benchmark::kMillisecond)->Iterations(3);
// "1" becomes OMP_THREAD_LIMIT=1, so tesseract runs on one thread.
BENCHMARK_CAPTURE(command_line, a4_page_one_thread, Scan::OnePage, "1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(command_line, a4_page_default_threads, Scan::OnePage, "")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// A single iteration, measured in wall time since the pages are recognised on other threads.
BENCHMARK_CAPTURE(ocr_pdf_text, ten_page_scan, Scan::TenPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(command_line, ten_page_scan_one_thread, Scan::TenPages, "1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(read_pdf_one_page_after_another)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Wall time, since the recognition runs on the runtime's threads and not on the benchmark's.
BENCHMARK(read_pdf_command)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
