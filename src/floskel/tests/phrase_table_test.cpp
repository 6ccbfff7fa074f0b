/*
 * Checks the phrase rule tables for German, French and Italian: their sizes, that each rule
 * matches a sample phrase and rejects a close neighbour, which rules carry a replacement text, and
 * which German rules share phrase forms. The cases name rules by 1-based number within their
 * language, while the loops that read a table directly use 0-based indices.
 */
#include "floskel/phrase_table.h"

#include <gtest/gtest.h>

using merovant::floskel::floskel_rules;
using merovant::floskel::Language;
using merovant::floskel::rule_count;

// A pattern that does not compile is dropped silently, so a typo would quietly switch a
// rule off; the counts catch that.
TEST(PhraseTable, EveryPatternCompiles)
{
    struct Case {
        Language language;
        std::size_t rules;
    };
    // rule_count and the size of the vector from floskel_rules are checked separately, so both
    // must equal the fixed totals of 32, 21 and 19.
    for (auto test : { Case { Language::German, 32 }, Case { Language::French, 21 }, Case { Language::Italian, 19 } }) {
        EXPECT_EQ(rule_count(test.language), test.rules);
        EXPECT_EQ(floskel_rules(test.language).size(), test.rules);
    }
}

TEST(PhraseTable, EachRuleFindsItsPhraseAndNotItsNeighbour)
{
    struct Case {
        Language language;
        std::size_t number;
        char const* positive;
        char const* negative;
    };
    using enum Language;
    // Each case gives a rule's 1-based number, a text it must match and a near neighbour it must
    // not. The neighbours differ by spelling, inflection, punctuation, a line break or a swapped
    // word, so they pin down how tight each pattern is. The first German positive also spans a
    // line break and mixed case, so that rule must accept both.
    Case const cases[] = {
        { German, 1, "Hiermit\n  bewerbe ich MICH", "Hiermit bestätige ich den Empfang Ihrer Unterlagen" },
        { German, 2, "Mit großem Interesse habe ich", "Mit grossem Interesse lese ich" },
        { German, 3, "auf Ihre Stellenanzeige aufmerksam geworden", "aufmerksam gemacht" },
        { German, 4, "Mit Freude habe ich gelesen", "Mit Freude habe ich gehört" },
        { German, 5, "wie ich Ihrer Stellenanzeige entnehmen konnte", "wie ich Ihrer Anzeige entnommen habe" },
        { German, 6, "Ich erlaube mir", "Ich erlaubte mir" },
        { German, 7, "absoluter Teamplayer", "Team-Meeting" },
        { German, 8, "selbstständige und strukturierte Arbeitsweise", "strukturiertes Arbeiten" },
        { German, 9, "belastbar, flexibel und motiviert", "belastbar und flexibel" },
        { German, 10, "ausgeprägte Kommunikationsfähigkeit", "gute Kommunikationsfähigkeit" },
        { German, 11, "hohe Einsatzbereitschaft", "hohe Motivation" },
        { German, 12, "lösungsorientiert", "ergebnisorientiert" },
        { German, 13, "Hands-on", "hands on" },
        { German, 14, "kommunikationsstark", "kommunikativ" },
        { German, 15, "schnelle Auffassungsgabe", "rasche Auffassungsgabe" },
        { German, 16, "gepflegtes und freundliches Auftreten", "gepflegter Garten" },
        { German, 17, "dynamisch und motiviert", "dynamisch, motiviert" },
        { German, 18, "Text — Text", "Text – Text" },
        { German, 19, "nicht nur schnell, sondern auch gründlich", "nicht nur schnell,\nsondern auch gründlich" },
        { German, 20, "In der heutigen digitalen Welt", "In der heutigen Zeit" },
        { German, 21, "Ich bin fest davon überzeugt, dass meine", "Ich bin überzeugt, dass Ihre" },
        { German, 22, "Es würde mir eine große Ehre", "Es wäre mir eine grosse Ehre" },
        { German, 23, "die ideale Ergänzung für Ihr Team", "eine gute Ergänzung für Ihr Team" },
        { German, 24, "massgeschneiderte Lösungen", "geschneiderte Lösungen" },
        { German, 25, "Darüber hinaus", "darüber" },
        { German, 26, "über die Einladung zu einem persönlichen Gespräch",
            "Ich habe über ein persönliches Gespräch davon erfahren" },
        { German, 27, "Für Rückfragen stehe ich Ihnen", "Für Fragen stehe ich Ihnen" },
        { German, 28, "stehe ich Ihnen jederzeit gerne zur Verfügung", "stehe ich Ihnen zur Verfügung" },
        { German, 29, "Ich freue mich auf eine positive Rückmeldung", "Ich freue mich auf das Gespräch" },
        { German, 30, "Mit freundlichen Grussen", "Freundliche Grüsse" },
        { German, 31, "Straße", "Strasse" },
        { German, 32, "Sehr geehrte Damen und Herren", "Sehr geehrte Frau Muster" },
        { French, 1, "C’est avec un vif intérêt que", "C'est avec plaisir que" },
        { French, 2, "Par la présente, je vous adresse", "Par la présente lettre" },
        { French, 3, "Fort de mon expérience", "Forte de ma formation" },
        { French, 4, "Suite à votre annonce", "Suite à notre entretien" },
        { French, 5, "Je me permets de vous", "Je me permets d'écrire" },
        { French, 6, "esprit d’équipe", "esprit critique" },
        { French, 7, "dynamique et motivée", "dynamique et curieuse" },
        { French, 8, "rigoureux et organisé", "rigoureuse et organisée" },
        { French, 9, "sens des responsabilités", "sens de l'humour" },
        { French, 10, "force de proposition", "force de vente" },
        { French, 11, "autonome et polyvalente", "autonome et curieux" },
        { French, 12, "—", "-" },
        { French, 13, "non seulement rapide mais aussi précis", "non seulement\nrapide mais aussi précis" },
        { French, 14, "Dans un monde en constante évolution", "Dans un monde meilleur" },
        { French, 15, "Je suis convaincue que mes compétences", "Je suis convaincue que vos compétences" },
        { French, 16, "à l'ère du numérique", "à l'heure du numérique" },
        { French, 17, "Dans l’attente de votre réponse", "Dans l'attente de vos nouvelles" },
        { French, 18, "Je reste à votre entière disposition", "Je reste disponible" },
        { French, 19, "N’hésitez pas à me contacter", "N'hésitez pas à m'écrire" },
        { French, 20, "ß", "ss" },
        { French, 21, "Je vous prie d’agréer mes sentiments distingués", "Je vous prie d'agréer mes salutations." },
        { Italian, 1, "Con la presente mi candido", "Con la presente lettera" },
        { Italian, 2, "Con grande interesse ho letto", "Con grande piacere ho letto" },
        { Italian, 3, "Desidero candidarmi per", "Desidero candidarmi subito" },
        { Italian, 4, "Mi permetto di", "Mi permetti di" },
        { Italian, 5, "spirito di squadra", "spirito di iniziativa" },
        { Italian, 6, "dinamico e motivato", "dinamica e motivata" },
        { Italian, 7, "preciso e organizzato", "precisa e organizzata" },
        { Italian, 8, "ottime capacità comunicative", "buone capacità comunicative" },
        { Italian, 9, "orientato al risultato", "orientata al risultato" },
        { Italian, 10, "problem solving", "problem-solving" },
        { Italian, 11, "—", "–" },
        { Italian, 12, "non solo veloce ma anche preciso", "non solo veloce\nma anche preciso" },
        { Italian, 13, "Nel mondo di oggi", "Nel mondo del lavoro" },
        { Italian, 14, "Sono convinto che le mie competenze", "Sono convinta che le mie competenze" },
        { Italian, 15, "nell’era digitale", "nella era digitale" },
        { Italian, 16, "Resto a vostra completa disposizione", "Resto a disposizione" },
        { Italian, 17, "In attesa di un vostro riscontro", "In attesa di una risposta" },
        { Italian, 18, "Non esitate a contattarmi", "Non esitate a scrivermi" },
        { Italian, 19, "ß", "ss" },
    };
    // Each table is fetched once, so all cases of a language share one vector. A table is picked
    // by casting the language to int, which relies on German, French and Italian being 0, 1 and 2.
    std::vector<merovant::floskel::FloskelRule> const tables[]
        = { floskel_rules(German), floskel_rules(French), floskel_rules(Italian) };
    std::size_t covered[3] = {};
    for (auto const& test : cases) {
        auto const& rules = tables[static_cast<int>(test.language)];
        // Guards the number - 1 index on the next line: a number past the table's end stops the
        // test instead of reading beyond the vector.
        ASSERT_LE(test.number, rules.size());
        auto const& rule = rules[test.number - 1];
        // A rule finds a text when find_rule_matches returns any match for the rule, the text and
        // the text's LetterWords. The trailing 6 is passed unchanged for both the positive and the
        // negative text.
        auto const finds = [&](std::string_view text) {
            return !merovant::floskel::find_rule_matches(rule, text, merovant::floskel::LetterWords(text), 6).empty();
        };
        EXPECT_TRUE(finds(test.positive))
            << "rule " << test.number << " of language " << int(test.language) << " misses: " << test.positive;
        EXPECT_FALSE(finds(test.negative))
            << "rule " << test.number << " of language " << int(test.language) << " finds: " << test.negative;
        // Counts cases per language. The totals below equal the table sizes, so a language whose
        // case list is short by one fails even when every listed case passes.
        ++covered[static_cast<int>(test.language)];
    }
    EXPECT_EQ(covered[0], 32u);
    EXPECT_EQ(covered[1], 21u);
    EXPECT_EQ(covered[2], 19u);
}

TEST(PhraseTable, OnlyTheGreetingAndTheSharpSOfferAReplacement)
{
    // Indices here are 0-based, so 29 and 30 are rules 30 and 31, the closing greeting and the
    // sharp s rule among the cases above.
    auto const german = floskel_rules(Language::German);
    for (std::size_t index = 0; index < german.size(); ++index) {
        if (index == 29)
            EXPECT_EQ(german[index].auto_text, "Freundliche Grüsse");
        else if (index == 30)
            EXPECT_EQ(german[index].auto_text, "ss");
        else
            EXPECT_FALSE(german[index].auto_text) << "rule " << index + 1;
    }
    // French rule 20 and Italian rule 19 are the ß rules from the cases above, and both must offer
    // "ss". The other rules of these two languages are not checked here.
    EXPECT_EQ(floskel_rules(Language::French)[19].auto_text, "ss");
    EXPECT_EQ(floskel_rules(Language::Italian)[18].auto_text, "ss");
}

// Every phrase form belongs to a German rule of the table and reads as a phrase.
TEST(PhraseTable, FormsBelongToTheirRules)
{
    auto const german = floskel_rules(Language::German);
    std::size_t with_forms = 0;
    // Numbers run to 40, past the 32 German rules, so forms returned for any number beyond the
    // table fail the ASSERT below. Empty results are skipped.
    for (std::size_t number = 1; number <= 40; ++number) {
        auto const forms = merovant::floskel::german_phrase_forms(number);
        if (forms.empty())
            continue;
        ASSERT_LE(number, german.size()) << "forms for a rule the table lacks: " << number;
        // Comparing data pointers requires the rule's forms to view the same storage that
        // german_phrase_forms returns, not an equal copy.
        EXPECT_EQ(german[number - 1].forms.data(), forms.data()) << "rule " << number;
        ++with_forms;
    }
    // Exactly 24 German rule numbers must have forms, and no French or Italian rule may have any.
    EXPECT_EQ(with_forms, 24u);
    for (auto language : { Language::French, Language::Italian }) {
        for (auto const& rule : floskel_rules(language))
            EXPECT_TRUE(rule.forms.empty());
    }
}
