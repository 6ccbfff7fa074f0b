#pragma once

#include <span>
#include <string_view>

// The vocabulary that reads ads in German, French, Italian and English beyond the word
// lists of word_lists.h. Every entry is folded and written without accents ("competences",
// "preferibilmente"), and is compared with a word or a run of words in the same form.
namespace merovant::ats::word_lists {

// Words that never say what a job needs.
std::span<std::string_view const> number_words();
std::span<std::string_view const> qualifier_words();
std::span<std::string_view const> qualifier_suffixes();
std::span<std::string_view const> legal_forms();
std::span<std::string_view const> salutations();
std::span<std::string_view const> more_first_names();
std::span<std::string_view const> document_words();
std::span<std::string_view const> work_arrangement_words();
std::span<std::string_view const> work_arrangement_phrases();
std::span<std::string_view const> workplace_skill_words();
std::span<std::string_view const> software_words();
// What the employer pays and gives, idioms and the offers of help of a contact line: no skills.
std::span<std::string_view const> pay_and_benefit_words();
std::span<std::string_view const> idiom_phrases();
std::span<std::string_view const> contact_phrases();
// The same language or diploma named in each of the four languages and English, one row each.
std::span<std::span<std::string_view const> const> same_term_groups();
// The related terms in French, Italian and English, each row led by the German member whose
// group it joins; phrases where a single word would be ambiguous ("permis de conduire").
std::span<std::span<std::string_view const> const> translated_term_groups();

// Headings that introduce the employer or the job, above the title or around it.
std::span<std::string_view const> introduction_headings();
std::span<std::string_view const> abbreviations();

// Names of employers and places.
std::span<std::string_view const> organisation_words();
std::span<std::string_view const> whole_organisation_words();
std::span<std::string_view const> branch_words();
// The words with which a staffing agency names the firm it seeks for: "Für unseren Kunden,
// die Muster AG, …", "Per un nostro cliente, la …", "On behalf of our client, …".
std::span<std::string_view const> client_phrases();
std::span<std::string_view const> swiss_places();

// How an ad divides its text: headings of the must-haves and of the other parts, and the
// words that make a part optional or required.
std::span<std::string_view const> further_requirement_headings();
std::span<std::string_view const> requirement_heading_words();
// A heading of the must-haves by its shape: its topics, the German compounds of them, the
// words that lead it, its verbs, and the subjects that turn the verbs of bringing round.
std::span<std::string_view const> requirement_heading_topics();
std::span<std::string_view const> requirement_heading_compound_topics();
std::span<std::string_view const> requirement_heading_leads();
std::span<std::string_view const> requirement_heading_seeking_verbs();
std::span<std::string_view const> requirement_heading_bringing_verbs();
std::span<std::string_view const> employer_subjects();
std::span<std::string_view const> further_other_section_headings();
std::span<std::string_view const> forward_optional_markers();
std::span<std::string_view const> backward_optional_markers();
// Words of degree that may stand inside an optional marker: "ein grosser Vorteil", "a real plus".
std::span<std::string_view const> marker_intensifiers();
std::span<std::string_view const> further_requirement_markers();
std::span<std::string_view const> negation_words();
std::span<std::string_view const> search_phrases();

// Grammar that tells a verb.
std::span<std::string_view const> reason_conjunctions();
std::span<std::string_view const> clause_conjunctions();
std::span<std::string_view const> italian_modals();
std::span<std::string_view const> french_modals();
std::span<std::string_view const> italian_auxiliaries();
std::span<std::string_view const> english_modals();
std::span<std::string_view const> english_infinitive_triggers();
// Words that qualify or rate another and name no requirement: adjectives after their noun,
// adverbs, the adverbial phrases of a preposition and an adjective, past participles.
std::span<std::string_view const> french_adjective_endings();
std::span<std::string_view const> italian_adjective_endings();
std::span<std::string_view const> english_adverb_endings();
std::span<std::string_view const> french_adverb_endings();
std::span<std::string_view const> italian_adverb_endings();
std::span<std::string_view const> german_adverb_endings();
std::span<std::string_view const> adverbial_prepositions();
std::span<std::string_view const> adverbial_adjective_endings();
std::span<std::string_view const> german_separable_prefixes();
std::span<std::string_view const> german_strong_participle_endings();

std::span<std::string_view const> german_pronouns();
std::span<std::string_view const> french_pronouns();
std::span<std::string_view const> italian_pronouns();
std::span<std::string_view const> english_pronouns();

// Frequent words that tell the language of a line.
std::span<std::string_view const> german_cues();
std::span<std::string_view const> french_cues();
std::span<std::string_view const> italian_cues();
std::span<std::string_view const> english_cues();

}
