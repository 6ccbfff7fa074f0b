#pragma once

#include "core/json.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Decoding of the coded language of employment certificates: the satisfaction formulas
// with their grades, the phrases that hide criticism, the closing and an overall label.
namespace merovant::zeugnis {

struct ZeugnisNote {
    // The formula as the table holds it, folded.
    std::string_view formel;
    // 6 (best) to 1.
    std::uint8_t note = 0;
    std::string_view bezeichnung;
};

struct ZeugnisFlag {
    // A phrase of the table, or a negated formula as the folded text holds it.
    std::string phrase;
    std::string bedeutung;
};

struct ZeugnisReport {
    std::vector<ZeugnisNote> notes;
    std::optional<std::uint8_t> best_note;
    std::vector<ZeugnisFlag> flags;
    bool schluss_warm = false;
    bool keine_codierung = false;
    // Code points of the text as received.
    std::uint64_t chars = 0;
    std::optional<std::string_view> beschreibend;
};

struct NamedZeugnisReport {
    std::string name;
    ZeugnisReport report;
};

// Never fails: every text, the empty one included, yields a report.
[[nodiscard]] ZeugnisReport decode_certificate_language(std::string_view text);

// Several certificates read together: `joined` is their joined text, from which the
// phrases, the closing, the label and the length come; the formulas are read in each
// certificate's own text, so that one certificate's formula never hides another's, and
// the best certificate's grade is the best_note.
[[nodiscard]] ZeugnisReport decode_certificate_set(
    std::string_view joined, std::span<std::string_view const> certificates);

[[nodiscard]] Json to_json(ZeugnisReport const&);
[[nodiscard]] Json to_json(NamedZeugnisReport const&);

// Whether a JSON value has the shape that to_json gives a report (every field, each of its
// kind, nothing else), as a report read back from a file must have before the page gets it.
[[nodiscard]] bool is_report_json(Json const&);
// The same for a named report, whose name must be `name`.
[[nodiscard]] bool is_named_report_json(Json const&, std::string_view name);

}
