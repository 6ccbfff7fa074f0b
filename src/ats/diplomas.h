#pragma once

#include "ats/ad_reading.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A Swiss diploma names a level and a trade together: "Koch EFZ", "CFC de cuisinier·ère", "AFC di
// impiegato di commercio", "eidg. Fachausweis Treuhand", "Fachfrau Gesundheit EFZ". Only both
// together say what someone has learned, so an ad's diploma is one keyword, and a CV holds it only
// with the same trade at the same level, in whichever of the four languages it is written.
namespace merovant::ats {

struct DiplomaMention {
    // The runs from the first word of the level or the trade to the last, inclusive.
    std::size_t first;
    std::size_t last;
    // The level's group (word_lists::diploma_levels) and the words it is written in.
    std::size_t level;
    std::string level_words;
    // The trade: "#" and its group's number where the lists know it, else its words; empty where
    // the level stands without one ("Lehre mit EFZ", "CFC ou titre équivalent").
    std::string trade;
    // A second trade the diploma names on its other side: "Techniker HF Maschinenbau".
    std::string other_trade;
};

enum class Capitals {
    // An abbreviation of a level counts only written in capitals: "ES", not the "es" of a sentence.
    Required,
    // The text is folded already (a keyword's norm), and was read with capitals before.
    Ignored,
};

// The diplomas the runs of `text` name, in their order, each level once.
[[nodiscard]] std::vector<DiplomaMention> diplomas_in(
    std::string_view text, std::span<LineRun const> runs, Capitals capitals = Capitals::Required);

// The level and trade of a diploma, the same for all its wordings: "0#1" for "Koch EFZ" and
// "CFC de cuisinière".
[[nodiscard]] std::string diploma_identity(DiplomaMention const&);

// The keyword of a diploma with its trade: its words as the ad writes them, and its norm.
struct DiplomaTerm {
    std::string display;
    std::string norm;
};
[[nodiscard]] DiplomaTerm diploma_term(std::string_view text, std::span<LineRun const> runs, DiplomaMention const&);

enum class DiplomaCoverage {
    // The CV names no diploma of that level and trade.
    None,
    // The same diploma in another wording or language: "CFC de cuisinier" for "Koch EFZ".
    Translated,
    // The same diploma with the same level words: "Köchin EFZ" for "Koch EFZ".
    Same,
};

// The diplomas of a CV, read line by line: a line that names one level and one trade holds that
// diploma even where other words stand between them ("Lehre als Koch, 2012–2015, EFZ").
class CvDiplomas {
public:
    explicit CvDiplomas(std::string_view cv);
    // Whether the CV holds the diploma of a keyword's norm; nothing where the norm names none.
    [[nodiscard]] std::optional<DiplomaCoverage> coverage_of(std::string_view norm) const;

private:
    struct Held {
        std::size_t level;
        std::string level_words;
        std::string trade;
    };
    std::vector<Held> m_held;
};

}
