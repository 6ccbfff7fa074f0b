/*
 * Writes texts made by the page into the active account's folders. Stored documents and
 * application PDFs go through `export_pdf_in_place`, clean-ups go into the document maps, and
 * model comparisons are written as text files. Each writer first builds a name with
 * `file_name_from_title` or `tidy_file_name` and rejects it if it holds a control character. The
 * PDF writers also reject a path that is not valid UTF-8. All of these checks run before any file
 * is written. Only `add_pdf_document` makes its file read-only and records it.
 */
#include "docs/generated_documents.h"

#include "convert/export.h"
#include "core/files.h"
#include "core/unicode.h"
#include "docs/app_data.h"
#include "docs/document_maps.h"
#include "docs/file_names.h"
#include "docs/store.h"
#include "docs/temporary_files.h"

#include <array>
#include <optional>
#include <system_error>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

// The kinds an AI clean-up may name, with the document kind each is recorded as.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> cleaned_kinds { {
    { "lebenslauf", "lebenslauf" },
    { "arbeitszeugnis", "arbeitszeugnis" },
    { "weiterbildung", "weiterbildung" },
    { "zeugnis", "zeugnis" },
    { "anschreiben", "anschreiben" },
    { "stellenanzeige", "stellenanzeige" },
    { "sonstiges", "datei" },
} };

// Linear search of `cleaned_kinds`. A kind the table does not hold gives `std::nullopt`, and
// "sonstiges" is answered as "datei".
std::optional<std::string_view> recorded_kind(std::string_view cleaned_kind)
{
    for (auto [kind, recorded] : cleaned_kinds) {
        if (kind == cleaned_kind)
            return recorded;
    }
    return std::nullopt;
}

// Exports the PDF under a name of its own in the target's folder and renames it over the
// target, so a failed export never leaves a broken file under the document's name.
std::expected<void, std::string> export_pdf_in_place(
    AppHandle const& app, fs::path const& target, std::string_view title, std::string_view text)
{
    // The temporary file lies in the target's own folder, so the rename below moves it within one
    // directory.
    auto temporary = target.parent_path() / unique_export_name();
    std::error_code error;
    auto exported = convert::export_text_pdf(temporary, title, text, active_profile_name(app));
    if (!exported) {
        // `error` only keeps `remove` from throwing, and a failed removal is ignored. The export's
        // own error is passed on unchanged.
        fs::remove(temporary, error);
        return exported;
    }
    // On success the finished PDF replaces any file already under the target name in one step.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return std::unexpected("Datei nicht erstellbar: " + files::system_message(error));
    }
    return {};
}

}

std::expected<DocEntry, std::string> add_pdf_document(AppHandle const& app, std::string_view filename,
    std::string_view title, std::string_view text, std::string_view kind)
{
    // Blank text is refused before the "Originale" folder is even asked for.
    if (unicode::is_blank(text))
        return std::unexpected(std::string(empty_text_no_pdf));
    auto originals = originals_dir(app);
    if (!originals)
        return std::unexpected(std::move(originals.error()));
    // A leading "_" marks the store's own files, which are never listed, so it is left out.
    auto name = without_reserved_prefix(file_name_from_title(filename), file_name_from_title);
    // A filename that tidies to nothing is stored as "Dokument", which then becomes
    // "Dokument.pdf".
    if (name.empty())
        name = untitled_file_name;
    if (holds_control_character(name))
        return std::unexpected(std::string(invalid_file_name));
    // The extension test ignores case, so "CV.PDF" stays as it is and "CV" becomes "CV.pdf".
    if (!has_pdf_extension(name))
        name += ".pdf";
    auto target = *originals / name;
    // The whole path, folder included, must be valid UTF-8, not just the new name.
    if (!unicode::is_valid_utf8(target.native()))
        return std::unexpected(std::string(invalid_path));
    // A file from an earlier run under this name is read-only. It is made writable before being
    // replaced, and the result of that call is ignored.
    if (files::is_read_only(target))
        (void)files::make_writable(target);
    if (auto exported = export_pdf_in_place(app, target, title, text); !exported)
        return std::unexpected(std::move(exported.error()));
    (void)files::set_read_only(target);
    auto size = file_size_or_zero(target);
    // The document is recorded under the final name with its ".pdf" extension, and with `kind` as
    // given rather than mapped through `cleaned_kinds`.
    record_document(app, name, std::string(kind), std::string(text));
    return DocEntry { std::move(name), size, std::string(kind) };
}

std::expected<std::string, std::string> save_app_pdf(
    AppHandle const& app, std::string_view label, std::string_view title, std::string_view text)
{
    if (unicode::is_blank(text))
        return std::unexpected(std::string(empty_text_no_pdf));
    auto folder = active_user_subfolder(app, application_pdfs_folder_name);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    auto label_part = file_name_from_title(label);
    auto title_part = file_name_from_title(title);
    // Only the title falls back to "Dokument". Label "Firma" with an empty title gives "Firma -
    // Dokument.pdf", and an empty label with title "CV" gives "CV.pdf".
    if (title_part.empty())
        title_part = untitled_file_name;
    auto name = label_part.empty() ? title_part + ".pdf" : label_part + " - " + title_part + ".pdf";
    if (holds_control_character(name))
        return std::unexpected(std::string(invalid_file_name));
    auto path = *folder / name;
    if (!unicode::is_valid_utf8(path.native()))
        return std::unexpected(std::string(invalid_path));
    // Unlike `add_pdf_document`, this writer changes no attributes and records nothing.
    if (auto exported = export_pdf_in_place(app, path, title, text); !exported)
        return std::unexpected(std::move(exported.error()));
    return path.native();
}

std::expected<std::optional<std::string>, std::string> apply_clean(
    AppHandle const& app, std::string_view requested_name, std::string const& text, std::string_view kind)
{
    // Errors from name resolution, such as an invalid name or a missing file, are passed on
    // unchanged.
    auto stored = resolve_stored_document(app, requested_name);
    if (!stored)
        return std::unexpected(std::move(stored.error()));
    // A link, a folder, a pipe or a device under the name is no document to hold a text.
    if (stored_entry(*stored) == StoredEntry::Other)
        return std::unexpected(std::string(file_not_found));
    auto const& name = stored->name;
    // The name is checked before the text, so an invalid or missing document is reported even when
    // the text is blank.
    if (unicode::is_blank(text))
        return std::unexpected(std::string(empty_text_not_saved));
    // Worked out before the locked update, so the lambda only has to choose which maps to save.
    auto recorded = recorded_kind(kind);
    // The cleaned text is the user's work: a text cache that could not be kept aside stays
    // as it is, and the clean-up is not reported saved.
    return update_document_maps(app, [&](DocumentMaps& maps) {
        maps.texts.insert_or_assign(name, text);
        // For a kind the clean-up may not name, only the text map is changed and saved, and any
        // recorded kind stays.
        if (!recorded)
            return MapsToSave::Texts;
        maps.kinds.insert_or_assign(name, std::string(*recorded));
        return MapsToSave::Both;
    });
}

std::expected<std::string, std::string> save_compare(AppHandle const& app, std::vector<CompareItem> const& items)
{
    auto folder = active_user_subfolder(app, model_comparison_folder_name);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    for (auto const& item : items) {
        // The model name goes straight into the file name, so `tidy_file_name` is what keeps
        // separators and similar characters out of it.
        auto name = tidy_file_name("Lebenslauf " + item.model + ".txt");
        if (holds_control_character(name))
            return std::unexpected(std::string(invalid_file_name));
        auto path = *folder / name;
        if (files::is_read_only(path))
            (void)files::make_writable(path);
        // Items are written one at a time. The first failure ends the loop, and files already
        // written for earlier items stay.
        if (auto written = files::write_atomically(path, item.cv); !written)
            return std::unexpected(save_failed + written.error());
    }
    // The folder path is repaired to UTF-8 before it is returned, since nothing here checks that
    // it is valid.
    return unicode::repair_utf8(folder->native());
}

}
