#pragma once

#include "platform/recognition/languages.h"
#include "platform/recognition/picture.h"
#include "platform/recognition/recognition_error.h"

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace merovant::platform::recognition {

// One Tesseract engine. It belongs to the job that made it and is never shared between
// threads; each job makes its own, so jobs can run side by side.
class RecognitionEngine {
public:
    // Loads the first of the languages whose data is installed. Fails with
    // "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)" when none is.
    // Limits the calling thread's OpenMP team to one thread, so that parallel jobs each
    // take one core instead of all of them each.
    [[nodiscard]] static std::expected<std::unique_ptr<RecognitionEngine>, std::string> create(
        std::vector<std::string> const& languages = recognition_languages());
    ~RecognitionEngine();
    RecognitionEngine(RecognitionEngine const&) = delete;
    RecognitionEngine& operator=(RecognitionEngine const&) = delete;

    std::string const& language() const { return m_language; }

    // The engine's whole text for the picture, untrimmed, as valid UTF-8.
    [[nodiscard]] std::expected<std::string, RecognitionError> recognize(Picture const&);

private:
    RecognitionEngine(std::unique_ptr<tesseract::TessBaseAPI>, std::string language);
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::string m_language;
};

// Sets the OpenMP thread count of the calling thread to one.
void limit_parallelism_to_one_thread();

}
