#pragma once

#include "floskel/phrase_forms.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Finding the phrase forms of the German rules in a letter, word by word.
namespace merovant::floskel {

// A place in the letter, in bytes, end exclusive.
struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The words, commas and sentence ends of a letter, as the phrase forms read them.
class LetterWords {
public:
    enum class Kind {
        Word,
        // A comma or a dash between two parts of a sentence.
        Comma,
        // A full stop, "!", "?", ";", ":" or an empty line.
        End,
    };

    struct Token {
        Kind kind = Kind::Word;
        std::size_t start = 0;
        std::size_t end = 0;
        // Lower case with "ä", "ö", "ü" as "ae", "oe", "ue" and "ß" as "ss".
        std::string folded;
        // The word begins with a lower-case letter, as an adjective or a verb does.
        bool lower_case = false;
        // The word is the first part of a compound that ends with the word after the joint
        // after it ("Leistungs-" in "Leistungs- und Einsatzbereitschaft").
        bool cut_short = false;
        // What the word can stand for in a phrase, as bits of `WordClass`.
        unsigned classes = 0;
    };

    enum WordClass : unsigned {
        Article = 1u << 0,
        Adjective = 1u << 1,
        Intensifier = 1u << 2,
        And = 1u << 3,
    };

    explicit LetterWords(std::string_view text);

    std::vector<Token> const& tokens() const { return m_tokens; }
    // The indices of the words whose folded form begins with the byte, in text order.
    std::vector<std::size_t> const& beginning_with(char first) const
    {
        return m_by_first_byte[static_cast<unsigned char>(first)];
    }
    // The indices of the words of this folded form, in text order.
    std::span<std::size_t const> places_of(std::string_view folded) const;
    // The first token at or after `index` that is no intensifier.
    std::size_t after_intensifiers(std::size_t index) const { return m_after_intensifiers[index]; }
    // The first token at or after `index` that is no word: a comma or a sentence end.
    std::size_t end_of_words(std::size_t index) const { return m_end_of_words[index]; }

private:
    std::vector<Token> m_tokens;
    std::array<std::vector<std::size_t>, 256> m_by_first_byte;
    std::unordered_map<std::string, std::vector<std::size_t>> m_by_folded;
    // One more entry than tokens, for the end of the letter.
    std::vector<std::size_t> m_after_intensifiers;
    std::vector<std::size_t> m_end_of_words;
};

// Every place where one of the forms stands, in no particular order; places may overlap.
[[nodiscard]] std::vector<TextSpan> find_form_matches(std::span<PhraseForm const> forms, LetterWords const& words);

}
