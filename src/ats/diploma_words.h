#pragma once

#include <span>
#include <string_view>

// The Swiss diplomas of the vocational and professional education by their level, and the trades
// they are taken in, each group naming the same thing in German, French, Italian and English.
// Entries are keys (folded, without accents, words apart by blanks) and are found as whole words.
namespace merovant::ats::word_lists {

// One level of diploma in its names and abbreviations: "EFZ", "CFC", "AFC", "eidgenössisches
// Fähigkeitszeugnis", "certificat fédéral de capacité" are one level.
std::span<std::span<std::string_view const> const> diploma_levels();
// A trade in the four languages, its forms for women and men and its abbreviations: "Koch",
// "Köchin", "cuisinier", "cuoco", "cook"; "Fachfrau Gesundheit", "FaGe", "ASSC", "OSS".
std::span<std::span<std::string_view const> const> trade_groups();
// The words of a diploma that name the schooling, not the trade: the "Lehre" of "Lehre mit EFZ",
// the "titre" of "CFC ou titre jugé équivalent".
std::span<std::string_view const> schooling_words();
// The small words that lead from a diploma to its trade: "CFC de cuisinier", "AFC di cuoco",
// "Fachausweis als Treuhänder", "brevet fédéral en assurances", "EFZ as a cook".
std::span<std::string_view const> trade_joints();
// The words that name a position by its rank only, no trade: the "Fachfrau" of "HR-Fachfrau",
// the "Mitarbeiter" of "Lager-Mitarbeiter".
std::span<std::string_view const> generic_occupation_words();

}
