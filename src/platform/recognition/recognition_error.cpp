/*
 * Maps each Failure to a fixed German message and a 32-bit code, and turns such errors into the
 * text the user sees. error_for searches the constant table. error_text joins the message with the
 * code formatted by format_error_code, and ocr_error_text adds the "OCR: " prefix.
 * page_images_too_large builds its own message from maximum_page_image_pixels, with the same code
 * as ImageTooLarge.
 */
#include "platform/recognition/recognition_error.h"

#include <array>
#include <cstdio>
#include <string>

namespace merovant::platform::recognition {

namespace {

// One row of the table: the failure, its message (empty for NoResult) and its code.
struct FailureEntry {
    Failure failure;
    std::string_view message;
    std::uint32_t code;
};

// The codes are those Windows reports for the same situations: no decoder for the data
// (WINCODEC_ERR_COMPONENTNOTFOUND), a picture beyond the engine's size limit
// (E_INVALIDARG), ERROR_INVALID_DATA, ERROR_HANDLE_EOF, ERROR_WRONG_PASSWORD, E_UNEXPECTED
// and E_FAIL.
constexpr std::array<FailureEntry, 9> failure_table { {
    { Failure::NoResult, "", 0x00000000 },
    { Failure::NotAnImage, "Die Datei ist kein lesbares Bild", 0x88982F50 },
    { Failure::ImageTooLarge, "Das Bild ist zu gross für die Texterkennung (höchstens 10000 Pixel pro Seite)",
        0x80070057 },
    { Failure::NotAPdf, "Die Datei ist kein lesbares PDF-Dokument", 0x8007000D },
    { Failure::PdfTruncated, "Das PDF-Dokument ist unvollständig (die Datei ist abgeschnitten)", 0x80070026 },
    { Failure::PdfLocked, "Das PDF-Dokument ist kennwortgeschützt", 0x8007052B },
    { Failure::PageUnreadable, "Die PDF-Seite ist nicht lesbar", 0x8000FFFF },
    { Failure::PageRenderFailed, "Die PDF-Seite konnte nicht gerendert werden", 0x80004005 },
    { Failure::RecognitionFailed, "Die Texterkennung ist fehlgeschlagen", 0x80004005 },
} };

}

// The search is linear and the first entry with an equal failure wins. A value missing from the
// table gives an empty message and code 0, the same result as NoResult.
RecognitionError error_for(Failure failure)
{
    for (auto const& entry : failure_table) {
        if (entry.failure == failure)
            return { std::string(entry.message), entry.code };
    }
    return { {}, 0 };
}

RecognitionError page_images_too_large(std::uint32_t page_number)
{
    // E_INVALIDARG, as for a picture beyond the engine's size limit.
    static_assert(maximum_page_image_pixels % 1'000'000 == 0);
    return { "Die PDF-Seite " + std::to_string(page_number)
            + " ist zu aufwendig für die Texterkennung: ihre Bilder haben zusammen mehr als "
            + std::to_string(maximum_page_image_pixels / 1'000'000) + " Millionen Bildpunkte",
        0x80070057 };
}

std::string format_error_code(std::uint32_t code)
{
    // "0x", eight digits and the terminating NUL take 11 bytes, so 16 always holds a 32-bit code.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(code));
    return buffer;
}

std::string error_text(RecognitionError const& error)
{
    // With no message the text is the code alone, so NoResult becomes "0x00000000".
    if (error.message.empty())
        return format_error_code(error.code);
    return error.message + " (" + format_error_code(error.code) + ")";
}

std::string ocr_error_text(RecognitionError const& error) { return "OCR: " + error_text(error); }

std::string ocr_error_text(Failure failure) { return ocr_error_text(error_for(failure)); }

}
