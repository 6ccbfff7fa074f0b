#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// How the store gets the text of a stored file: the PDF text layer with text recognition
// as fallback, text recognition for images, the content of plain text files.
namespace merovant::docs {

// The most pages that reading one PDF recognises.
inline constexpr std::uint32_t recognition_page_limit = 60;

struct ReadResult {
    std::string text;
    // The text came from text recognition.
    bool recognised = false;
};

// The recognition services that reading uses. The system's own run each job on a worker
// thread of its own; tests put stand-ins in their place.
struct Recognition {
    std::function<std::expected<std::uint32_t, std::string>(std::string path)> page_count;
    std::function<std::expected<std::string, std::string>(std::string path, std::uint32_t page_limit)> pdf_text;
    std::function<std::expected<std::string, std::string>(std::string path)> image_text;
};

[[nodiscard]] Recognition system_recognition();
// The services the store commands use: the system's, unless a ScopedRecognition is alive.
[[nodiscard]] std::shared_ptr<Recognition const> current_recognition();

// Puts stand-in services in place of the system's for as long as it lives.
class ScopedRecognition {
public:
    explicit ScopedRecognition(Recognition);
    ~ScopedRecognition();
    ScopedRecognition(ScopedRecognition const&) = delete;
    ScopedRecognition& operator=(ScopedRecognition const&) = delete;

private:
    std::shared_ptr<Recognition const> m_previous;
};

// The text of a stored file, decided by its lower-cased extension: ".pdf" (text layer;
// recognition of up to 60 pages when the layer is not usable or has fewer good pages than
// the PDF has pages), ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp" (recognition),
// ".txt" (the UTF-8 content as it is); anything else, or a path that is not valid UTF-8,
// gives an empty text. Never fails: every failure of the services gives the fallback.
[[nodiscard]] ReadResult read_document_text(std::filesystem::path const&);
[[nodiscard]] ReadResult read_document_text(std::filesystem::path const&, Recognition const&);

// The text a listing classifies a file by when it has no kind yet, without recognition:
// a PDF's usable text layer, a ".txt" file's UTF-8 content, else empty.
[[nodiscard]] std::string read_text_without_recognition(std::filesystem::path const&);

// The kind of a text; for a blank text "unbekannt" when the path ends in ".pdf" (any
// case), else "datei".
[[nodiscard]] std::string classify_document(std::string_view text, std::filesystem::path const&);

// Pieces of a text layer between form feeds with at least 20 letters or digits.
[[nodiscard]] std::uint32_t count_good_pages(std::string_view layer_text);

}
