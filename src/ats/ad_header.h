#pragma once

#include "ats/ad_reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an ad names besides the job: its employer, its places and its people. None of them
// is a skill, and none counts as covered because a CV happens to name it too.
namespace merovant::ats {

struct AdNames {
    // Keys of the words of employer names and place names.
    KeySet names;
    // Keys of the places among them, for the rule that a capitalised word before a place
    // belongs to a name ("Spital Baden").
    KeySet places;
    // Where the ad names a person ("Frau Lea Hunziker"): the line and the byte offset of
    // the name in it. A surname may be a trade ("Koch", "Schreiner") elsewhere in the ad,
    // so a person's name is passed over only where it stands. In the order of the text.
    struct Place {
        std::size_t line;
        std::size_t start;
        bool operator==(Place const&) const = default;
    };
    std::vector<Place> persons;
    // The line that names the position by its form ("Sous-Chef (80–100%) – seasonal"); it
    // is no requirement, whatever heading stands above it.
    std::optional<std::size_t> title_line;
    // The lines of the ad's head that name the employer or a place.
    std::vector<std::size_t> name_lines;

    [[nodiscard]] bool names_person_at(std::size_t line, std::size_t start) const;
    [[nodiscard]] bool names_person_in(std::size_t line) const;
    // A person's name starts within bytes [begin, end) of the line.
    [[nodiscard]] bool names_person_within(std::size_t line, std::size_t begin, std::size_t end) const;
    [[nodiscard]] bool is_name_line(std::size_t line) const;
};

class AdText;

[[nodiscard]] AdNames names_in_ad(AdText const& ad);

// The position the head of the ad names, and the line that names it by its form.
struct JobTitle {
    std::string title;
    std::optional<std::size_t> line;
};
[[nodiscard]] JobTitle read_job_title(AdText const& ad);

// "Bahnhofstrasse 12", "8050 Zürich", "CH-6900 Lugano": the line holds a street with its
// number or a postal code before a place.
[[nodiscard]] bool names_address(AdLine const& line);

// The line holds a workload ("80–100 %") or a gender form ("(m/w/d)", "/in", "·e",
// "Kauffrau / Kaufmann"): it names a position.
[[nodiscard]] bool names_position(std::string_view line);

// What the reading of the employer (ad_employer.h) shares with the title rule: the line
// that names the employer and no position, and the words of employers and places.
[[nodiscard]] bool names_employer(AdLine const& line);
[[nodiscard]] bool is_company_form(std::string_view key);
// Run `index` of the line is the "Co." or "Cie" of a partnership ("Huber & Co.").
[[nodiscard]] bool is_partnership_form(AdLine const& line, std::size_t index);
[[nodiscard]] bool is_kind_of_employer(std::string_view key);
[[nodiscard]] bool is_place_name(std::string_view key);
[[nodiscard]] bool names_only_places(AdLine const& line);

}
