#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The phrases of the German rules as words, so that a rule finds its phrase in the forms
// people write it in: in the other word orders of a German sentence, with an article or
// an intensifier in place or added, and with its words inflected. A rule with forms marks
// what its pattern finds and what its forms find.
//
// A part is written as words separated by blanks. Each word is a list of alternatives
// separated by "|", in folded form (lower case, "ä" as "ae", "ß" as "ss"); an alternative
// ending in "~" takes the adjective endings (-e, -en, -er, -es, -em), one ending in "^"
// the noun endings (-s, -es, -n, -en, -e), one ending in "*" stands for every word that
// begins with it, and one beginning with "*" also for a compound that ends in it. A word
// ending in "?" may be left out, and so may a group in "( … )?". "D" is the place of an
// article or a possessive, which may also be left out or have adjectives after it
// ("eine", "Ihre baldige", "grossem"); "ADJ" is one adjective; "INF" an infinitive that ends
// its clause ("können", "sein"); "," a comma. An intensifier ("sehr", "ganz", "äusserst" …)
// may stand before any word of a part but its first. A word written with a hyphen is the
// word without it ("Team-Player" for "teamplayer").
namespace merovant::floskel {

enum class FormKind {
    // The parts in the given order, each after the one before within the same clause.
    Sequence,
    // A main clause with its finite verb next to its subject ("ich bewerbe mich", "bewerbe
    // ich mich", "möchte ich mich … bewerben"); the parts stand anywhere in the clause.
    Clause,
    // Adjectives joined in any order by commas and a final "und" ("flexibel, belastbar und
    // motiviert").
    List,
};

struct PhraseForm {
    FormKind kind = FormKind::Sequence;
    std::array<std::string_view, 3> parts {};
    // Clause only: a part that is marked with the rest when it stands in the clause.
    std::string_view optional_part {};
    // Clause only: the finite verb as it goes with the subject, and the infinitive that
    // stands at the end after a modal verb ("möchte … bewerben"), if the verb has one; each
    // may be a list of "|" alternatives.
    std::string_view verb {};
    std::string_view infinitive {};
    std::string_view subject {};
    // The subject may be left out, as in "Stehe Ihnen gerne zur Verfügung".
    bool subject_optional = false;
    // The pronoun after the verb ("mich", "mir", "ihnen").
    std::string_view pronoun {};
    // How many words may stand between two of its parts; 0 for the few of a phrase's parts.
    std::size_t gap_words = 0;
};

// The forms of German rule `number` (counted from 1); empty for a rule that its pattern
// alone finds.
[[nodiscard]] std::span<PhraseForm const> german_phrase_forms(std::size_t number);

}
