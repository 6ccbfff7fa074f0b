#pragma once

#include "docs/doc_entry.h"
#include "platform/app_handle.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Cutting a collective scan of the "Originale" folder into one PDF per contained document.
namespace merovant::docs {

// Text recognition of more pages would keep the user waiting for minutes.
inline constexpr std::uint32_t split_page_limit = 80;

inline constexpr char split_only_pdf[] = "Nur PDF-Dateien lassen sich aufteilen.";
inline constexpr char split_single_page[] = "Das PDF hat nur eine Seite — nichts zu trennen.";
inline constexpr char split_pages_unreadable[] = "Konnte die Seiten nicht lesen (OCR fehlgeschlagen).";
inline constexpr char split_no_documents[]
    = "Es liessen sich keine getrennten Dokumente erkennen — wirkt wie ein einzelnes Dokument.";

// The recognition services that splitting uses; tests put page texts of their choosing in
// place of the system's.
struct PageRecognition {
    std::function<std::expected<std::uint32_t, std::string>(std::string path)> page_count;
    std::function<std::expected<std::vector<std::string>, std::string>(std::string path, std::uint32_t page_limit)>
        page_texts;
};

// Page counting and page recognition, each on a worker thread of its own.
[[nodiscard]] PageRecognition system_page_recognition();

// Splits a stored PDF at every page whose head names a kind of certificate, writes each
// group of pages as a new read-only PDF beside the source (which stays as it is), and
// records each part's kind and text. The parts in part order. Failures: "Ungültiger
// Dateiname", "Datei nicht gefunden.", "Nur PDF-Dateien lassen sich aufteilen.", "Das PDF hat
// nur eine Seite — nichts zu trennen.", the recognition's messages, "Konnte die Seiten nicht
// lesen (OCR fehlgeschlagen).", "Es liessen sich keine getrennten Dokumente erkennen — wirkt
// wie ein einzelnes Dokument.", "PDF laden: …", "PDF speichern: …", those of originals_dir.
[[nodiscard]] std::expected<std::vector<DocEntry>, std::string> split_pdf_document(
    AppHandle const&, std::string_view name);
[[nodiscard]] std::expected<std::vector<DocEntry>, std::string> split_pdf_document(
    AppHandle const&, std::string_view name, PageRecognition const&);

}
