#pragma once

#include "core/json.h"

#include <expected>
#include <string>
#include <vector>

// The structured records that two commands take as arguments. They are only read, never
// written: the page builds them. Each reads from an object (keys name the fields, unknown
// keys are ignored) or from an array of the field values in field order.
namespace merovant {

struct CvEintrag {
    std::string datum;
    std::string titel;
    std::string firma;
    std::vector<std::string> bullets;
    std::string text;
};

struct CvAbschnitt {
    std::string titel;
    std::vector<CvEintrag> eintraege;
};

struct CvStruktur {
    std::string name;
    std::vector<std::string> kontakt;
    std::vector<CvAbschnitt> abschnitte;
};

struct CompareItem {
    std::string model;
    std::string cv;
};

// Every field of the CV records may be missing and then is empty; a field of the wrong
// JSON kind (null included) is an error. The error is the reader's English description.
[[nodiscard]] std::expected<CvStruktur, std::string> read_cv_struktur(Json const&);
[[nodiscard]] std::expected<CvAbschnitt, std::string> read_cv_abschnitt(Json const&);
[[nodiscard]] std::expected<CvEintrag, std::string> read_cv_eintrag(Json const&);
// Both fields are required; `model` is checked before `cv`.
[[nodiscard]] std::expected<CompareItem, std::string> read_compare_item(Json const&);
[[nodiscard]] std::expected<std::vector<CompareItem>, std::string> read_compare_items(Json const&);

}
