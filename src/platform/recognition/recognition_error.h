#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The failures of recognition and page rendering. Each has a fixed message and an
// eight-digit error code, so every failure the user sees has the shape
// "OCR: <message> (0xXXXXXXXX)" whatever library raised it. The codes are the Windows
// error codes of the nearest failure, so a code reported by a user points at one cause.
namespace merovant::platform::recognition {

enum class Failure {
    // The library answered without an object and without a reason.
    NoResult,
    NotAnImage,
    ImageTooLarge,
    NotAPdf,
    PdfTruncated,
    PdfLocked,
    PageUnreadable,
    PageRenderFailed,
    RecognitionFailed,
};

struct RecognitionError {
    std::string message;
    std::uint32_t code = 0;
};

[[nodiscard]] RecognitionError error_for(Failure);

// "0x" and eight upper-case hexadecimal digits.
[[nodiscard]] std::string format_error_code(std::uint32_t code);
// The message, a blank and the code in parentheses; the code alone when there is no message.
[[nodiscard]] std::string error_text(RecognitionError const&);
// "OCR: " followed by the error text: how a recognition failure reaches the user.
[[nodiscard]] std::string ocr_error_text(RecognitionError const&);
[[nodiscard]] std::string ocr_error_text(Failure);

// The message when no recognition language can be loaded.
inline constexpr std::string_view no_language_installed = "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)";

// Pictures whose longer side exceeds this are refused: Tesseract's memory use grows with
// the area, and no page of a real document needs more at 192 dpi.
inline constexpr std::uint32_t maximum_picture_side = 10000;

// A page whose images declare more pixels than this in all is not rendered. Decoding an
// image costs time and memory in proportion to the pixels its dictionary declares, whatever
// the size of the file: 100 KB of compressed data can declare 100 million pixels. An A4 page
// scanned at 600 dpi declares about 35 million.
inline constexpr std::uint64_t maximum_page_image_pixels = 50'000'000;

// The refusal of a page (counted from 1) whose images declare more than the limit above, or
// cannot all be counted (see declared_image_pixels).
[[nodiscard]] RecognitionError page_images_too_large(std::uint32_t page_number);

}
