#pragma once

#include <span>
#include <string_view>

// Words that never say what a job needs, beyond the stop words of word_lists.h: the
// grammar of German, French and English and the words of dates and prices. All entries
// are folded (lower case, umlauts and "ß" spelled out; other accents stay).
namespace merovant::ats::word_lists {

// Articles, pronouns, prepositions, conjunctions and auxiliary verbs, such as "einem",
// "per", "une" or "from"; those that are stop words already ("des", "the") are left out.
std::span<std::string_view const> function_words();

// Names of months and weekdays, currency codes and "prozent": the words around the
// digits of a date, a price or a percentage.
std::span<std::string_view const> date_and_amount_words();

}
