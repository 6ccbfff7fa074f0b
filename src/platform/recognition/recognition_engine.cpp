#include "platform/recognition/recognition_engine.h"

#include "core/unicode.h"

#include <tesseract/baseapi.h>

#include <cstdlib>
#include <mutex>

#if defined(MEROVANT_HAVE_OPENMP)
#    include <omp.h>
#endif

namespace merovant::platform::recognition {

namespace {

// Tesseract writes its diagnostics (a missing language file, an estimated resolution) to
// standard error; failures reach the caller as values instead.
void silence_tesseract()
{
    static std::once_flag once;
    std::call_once(once, [] {
        tesseract::TessBaseAPI quiet;
        quiet.SetVariable("debug_file", "/dev/null");
    });
}

}

void limit_parallelism_to_one_thread()
{
#if defined(MEROVANT_HAVE_OPENMP)
    // The settings belong to the calling thread, and every job runs on a fresh thread.
    // Tesseract asks for a fixed team size in places, which the thread count alone does not
    // override; with no active level allowed every region runs on the calling thread.
    omp_set_num_threads(1);
    omp_set_max_active_levels(0);
#else
    // Without the OpenMP header the limit can only be given to the runtime before its first
    // use, for the whole process.
    static std::once_flag once;
    std::call_once(once, [] { setenv("OMP_THREAD_LIMIT", "1", 0); });
#endif
}

RecognitionEngine::RecognitionEngine(std::unique_ptr<tesseract::TessBaseAPI> api, std::string language)
    : m_api(std::move(api))
    , m_language(std::move(language))
{
}

RecognitionEngine::~RecognitionEngine()
{
    if (m_api)
        m_api->End();
}

std::expected<std::unique_ptr<RecognitionEngine>, std::string> RecognitionEngine::create(
    std::vector<std::string> const& languages)
{
    limit_parallelism_to_one_thread();
    silence_tesseract();
    for (auto const& language : languages) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        // The data path comes from TESSDATA_PREFIX or the library's built-in folder.
        if (api->Init(nullptr, language.c_str()) != 0)
            continue;
        return std::unique_ptr<RecognitionEngine>(new RecognitionEngine(std::move(api), language));
    }
    return std::unexpected(std::string(no_language_installed));
}

std::expected<std::string, RecognitionError> RecognitionEngine::recognize(Picture const& picture)
{
    m_api->SetImage(picture.pix());
    // A picture without a stated resolution would make Tesseract guess one from the glyph
    // sizes; the guess is what the command-line program does too.
    if (picture.resolution() > 0)
        m_api->SetSourceResolution(picture.resolution());
    if (m_api->Recognize(nullptr) != 0) {
        m_api->Clear();
        return std::unexpected(error_for(Failure::RecognitionFailed));
    }
    std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    m_api->Clear();
    if (!text)
        return std::unexpected(error_for(Failure::NoResult));
    return unicode::repair_utf8(text.get());
}

}
