#pragma once

#include "core/json.h"
#include "docs/doc_entry.h"
#include "platform/app_handle.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Bringing files into the active account's "Originale" folder, or reading the files the
// user put there by hand, and recording their kind and text.
namespace merovant::docs {

inline constexpr char not_a_folder[] = "Kein gültiger Ordner";
inline constexpr char folder_not_readable[] = "Ordner nicht lesbar: ";

// Why a folder import left a file out, as the page names it.
inline constexpr char skipped_already_stored[] = "schon vorhanden";
inline constexpr char skipped_empty[] = "leer";
inline constexpr char skipped_unsupported[] = "kein unterstütztes Format";
inline constexpr char skipped_not_copied[] = "nicht kopierbar";
inline constexpr char skipped_sub_folder[] = "Unterordner";
inline constexpr char skipped_link[] = "Verknüpfung";
inline constexpr char skipped_not_a_file[] = "keine normale Datei";
inline constexpr char skipped_control_character[] = "Name mit Steuerzeichen";
inline constexpr char skipped_backslash[] = "Name mit Backslash";

struct SkippedFile {
    std::string name;
    std::string reason;
};

struct ImportSummary {
    // In the order of the document listing.
    std::vector<DocEntry> imported;
    // Files looked at and left alone.
    std::uint64_t skipped = 0;
    // Imported documents whose text came from text recognition.
    std::uint64_t scanned = 0;
    // The files a folder import left out, each with its reason, in the order they were met;
    // a scan leaves this empty (what it leaves alone is what it has read before).
    std::vector<SkippedFile> skipped_files;
};

[[nodiscard]] Json to_json(ImportSummary const&);

// True when the lower-cased name ends with an extension that an import takes: ".pdf",
// ".docx", ".doc", ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp", ".txt".
[[nodiscard]] bool is_importable_name(std::string_view name);

// Copies the files of a folder (sub-folders and symlinks are not followed) into the
// "Originale" folder, makes each copy read-only, reads and classifies it. Every other entry
// counts as skipped and is named with its reason: a sub-folder, a link, a pipe, a device or
// a socket, a name holding a control character (named with it made visible), an extension
// that is not taken, a name that is taken there already, an empty file and a failed copy.
// Names beginning with "_" (the store's own) or "." (hidden files) are passed over unnamed.
// An existing stored file is never overwritten.
// Failures: "Kein gültiger Ordner", "Ordner nicht lesbar: …", those of originals_dir.
[[nodiscard]] std::expected<ImportSummary, std::string> import_folder(
    AppHandle const&, std::filesystem::path const& folder);

// Reads and classifies the files of the "Originale" folder that the kind map does not
// know or knows only as "unbekannt"; the others count as skipped. File attributes stay.
// Failures: those of originals_dir.
[[nodiscard]] std::expected<ImportSummary, std::string> scan_documents(AppHandle const&);

// Reads one stored document again, text recognition included, and records its new kind
// and text. Failures: "Ungültiger Dateiname", "Datei nicht gefunden.", those of originals_dir.
[[nodiscard]] std::expected<DocEntry, std::string> rescan_document(AppHandle const&, std::string_view name);

}
