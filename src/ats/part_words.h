#pragma once

#include "ats/ad_part.h"

#include <span>
#include <string_view>

// The words by which an ad shows its parts, one table per language. Entries are keys (folded,
// without accents, words apart by blanks) and are found as whole words; the last word of a
// phrase may carry an ending ("aufgabe" finds "Aufgaben").
namespace merovant::ats::word_lists {

struct PartPhrase {
    std::string_view phrase;
    AdPart part;
};

// The words that tell the kind of a heading: "Was bieten wir dir?" is the offer, "Postulation"
// the application, "Qui sommes-nous ?" the employer.
std::span<PartPhrase const> german_heading_kinds();
std::span<PartPhrase const> french_heading_kinds();
std::span<PartPhrase const> italian_heading_kinds();
std::span<PartPhrase const> english_heading_kinds();

// The words with which a paragraph of one kind opens: "Wir bieten", "Nous offrons",
// "Offriamo", "We offer".
std::span<PartPhrase const> german_paragraph_openings();
std::span<PartPhrase const> french_paragraph_openings();
std::span<PartPhrase const> italian_paragraph_openings();
std::span<PartPhrase const> english_paragraph_openings();

// A sentence about the candidate: a subject and a verb of having, knowing, bringing,
// speaking, mastering or holding ("Du sprichst", "vous avez", "Lei possiede", "you bring").
// An empty subject: the verb's own form names the person ("hai", "possiedi").
struct CandidateVerb {
    std::string_view subject;
    std::string_view verb;
    // The subject counts only written with a capital: "Sie haben", not "sie haben".
    bool capitalised = false;
    // A word for the candidate before the verb is its subject as well: "Die gesuchte Person
    // verfügt über", "le candidat idéal possède", "la candidata ideale ha", "the ideal
    // candidate has".
    bool named = false;
};
// The words for the candidate that a verb of the third person has as its subject.
std::span<std::string_view const> candidate_nouns();
std::span<CandidateVerb const> german_candidate_verbs();
std::span<CandidateVerb const> french_candidate_verbs();
std::span<CandidateVerb const> italian_candidate_verbs();
std::span<CandidateVerb const> english_candidate_verbs();

// Words that make a sentence about the candidate an offer or a question to the reader: "Du hast
// die Möglichkeit", "vous avez droit à", "you have the opportunity", "Hast du Fragen".
std::span<std::string_view const> german_offer_words();
std::span<std::string_view const> french_offer_words();
std::span<std::string_view const> italian_offer_words();
std::span<std::string_view const> english_offer_words();

// Words after which a sentence always goes on: articles, prepositions, conjunctions. A line
// of a PDF that ends with one was cut by the line break.
std::span<std::string_view const> german_continuation_words();
std::span<std::string_view const> french_continuation_words();
std::span<std::string_view const> italian_continuation_words();
std::span<std::string_view const> english_continuation_words();

// The words that ask, which lead a heading as the possessives do: "So einfach geht's",
// "Comment postuler", "How it works".
std::span<std::string_view const> heading_interrogatives();

// The word of a heading that names one of several positions: "Stelle 2", "Poste 1"; after an
// indefinite article it leads to the position ("un poste de secrétaire").
std::span<std::string_view const> position_words();

// The indefinite articles before the position that a search names: "suchen wir eine …",
// "nous cherchons un·e …", "cerchiamo una …", "we are looking for a …".
std::span<std::string_view const> indefinite_articles();

// The small words that stand inside the name of a position: "employé·e de commerce",
// "Koch oder Köchin", "Head of Sales", "assistant·e en pharmacie".
std::span<std::string_view const> title_joints();

}
