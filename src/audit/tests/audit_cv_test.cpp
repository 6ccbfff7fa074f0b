/*
 * Tests the CV audit by starting from one CV that passes every check and changing it one substring
 * at a time, then checking the finding and the exact score that change produces. Each expected
 * score is 100 minus the points of the check that now fails or earns less, so any change to a
 * weight or threshold in the audit shows up here. Further tests cover the length bands, the
 * twenty-word floor, the clamping of a negative sum and very long inputs.
 */
#include "audit/audit_cv.h"

#include <gtest/gtest.h>

#include <string>

using merovant::audit::audit_cv;
using merovant::audit::CvAuditReport;

namespace {

// Passes every check: 13 ok findings (the passive-phrase check adds none) and 100 points.
std::string const complete_cv = R"(Anna Muster
Bahnhofstrasse 1, 8001 Zürich
anna.muster@example.ch · +41 79 123 45 67

Kurzprofil
Logistikerin mit zehn Jahren Erfahrung in Lager und Verteilung. Ruhig, genau und gerne mit Menschen unterwegs.
Ich suche eine Aufgabe mit Verantwortung in einem Betrieb der Region Zürich.

Berufserfahrung
2019–2024 Teamleiterin Lager, Muster AG, Basel
- Team von 12 Personen geführt und geschult
- Abläufe im Wareneingang optimiert, Kosten um 15 % gesenkt
- neues Lagersystem eingeführt und umgesetzt
- Budget von CHF 200 000 verantwortet
- Lieferanten koordiniert und Verträge verhandelt
2014–2019 Lageristin, Beispiel GmbH, Olten
- Waren angenommen, geprüft und eingelagert
- Inventur zweimal im Jahr vorbereitet
- Gabelstapler und Hubwagen sicher gefahren

Ausbildung
Berufslehre Logistikerin EFZ, Berufsfachschule Olten

Sprachen
Deutsch Muttersprache, Englisch C1, Französisch B2

Weiteres
Freizeit: Wandern im Jura, Lesen, Kochen für Freunde, Velofahren am Wochenende und Fotografie in den Bergen.
Ehrenamt: Leiterin im Turnverein, Organisation des jährlichen Sommerlagers mit vielen Kindern aus dem Quartier.
Führerausweis Kategorie B, eigenes Auto vorhanden, jederzeit verfügbar und gerne auch im Schichtbetrieb tätig.
Weitere Interessen: Geschichte der Eisenbahn, Gartenarbeit, Brettspiele mit Familie und kleine Reisen durch Europa.
Referenzen gebe ich gerne auf Anfrage an, ebenso Arbeitszeugnisse und Diplome der bisherigen Arbeitgeber.
)";

// Replaces only the first occurrence; a from that is missing fails the test through EXPECT_NE and
// leaves the text unchanged, so a case whose anchor no longer exists cannot pass unnoticed.
std::string replaced(std::string text, std::string const& from, std::string const& to)
{
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Matches level and text exactly and ignores where in the findings the match stands.
bool has_finding(CvAuditReport const& report, std::string_view level, std::string_view text)
{
    for (auto const& finding : report.findings) {
        if (finding.level == level && finding.text == text)
            return true;
    }
    return false;
}

}

// Expects exactly one finding per check, in the order of Audit::run, with nine distinct
// participles counted as verbs.
TEST(AuditCv, CompleteCvPassesEveryCheck)
{
    auto const report = audit_cv(complete_cv);
    EXPECT_EQ(report.score, 100);
    EXPECT_EQ(report.grade, "stark");
    // The CV must lie in the 180..950 band, or its last finding would be a length warning instead
    // of the ok text.
    ASSERT_GE(report.words, 180u);
    ASSERT_LE(report.words, 950u);
    std::string const ok_texts[] = {
        "✓ E-Mail-Adresse vorhanden.",
        "✓ Telefonnummer vorhanden.",
        "✓ Adresse / PLZ erkannt.",
        "✓ Kurzprofil vorhanden — fängt Personaler in 6 Sekunden ab.",
        "✓ Abschnitt Berufserfahrung vorhanden.",
        "✓ Abschnitt Ausbildung vorhanden.",
        "✓ Sprachen aufgeführt.",
        "✓ Starke Aktionsverben (9) — wirkt aktiv und ergebnisorientiert.",
        "✓ Quantifizierte Erfolge (% / Beträge) — belegen Wirkung.",
        "✓ Sprach-Niveaus klar angegeben (3 Stufen) — z. B. C1, B2, Muttersprache.",
        "✓ Keine offenen Platzhalter — der CV ist versandfertig.",
        "✓ ATS-tauglich — keine problematischen Symbole/Spalten.",
        "✓ Angemessene Länge (" + std::to_string(report.words) + " Wörter).",
    };
    ASSERT_EQ(report.findings.size(), std::size(ok_texts));
    for (std::size_t index = 0; index < std::size(ok_texts); ++index) {
        EXPECT_EQ(report.findings[index].level, "ok");
        EXPECT_EQ(report.findings[index].text, ok_texts[index]);
    }
}

// Each case edits the complete CV once; the expected score is 100 minus what that edit costs.
TEST(AuditCv, EachCheckFails)
{
    struct Case {
        char const* from;
        char const* to;
        char const* level;
        char const* finding;
        int score;
    };
    // The five bullets whose participles and figures the two verb cases replace in one go.
    std::string const verbs = "- Team von 12 Personen geführt und geschult\n"
                              "- Abläufe im Wareneingang optimiert, Kosten um 15 % gesenkt\n"
                              "- neues Lagersystem eingeführt und umgesetzt\n"
                              "- Budget von CHF 200 000 verantwortet\n"
                              "- Lieferanten koordiniert und Verträge verhandelt\n";
    std::string const languages = "Deutsch Muttersprache, Englisch C1, Französisch B2";
    // Removing "15 %" and "CHF" leaves "Budget" and "Team von", so only the quantity-word branch
    // of check_figures passes.
    std::string const figures
        = "Kosten um 15 % gesenkt\n- neues Lagersystem eingeführt und umgesetzt\n- Budget von CHF";
    std::string const no_figures = "Kosten gesenkt\n- neues Lagersystem eingeführt und umgesetzt\n- Budget von";
    Case const cases[] = {
        { "anna.muster@example.ch", "anna.muster bei example", "bad",
            "🚩 Keine E-Mail-Adresse gefunden — Pflicht im Kopf.", 90 },
        { "+41 79 123 45 67", "auf Anfrage", "warn", "⚠️ Keine Telefonnummer erkannt.", 94 },
        { "+41 79 123 45 67", "0791234567", "ok", "✓ Telefonnummer vorhanden.", 100 },
        { "8001 Zürich", "Zürich", "warn", "⚠️ Keine vollständige Adresse (PLZ + Ort) erkannt.", 96 },
        { "Kurzprofil", "Zusammenfassung", "warn",
            "⚠️ Kein Kurzprofil erkannt — 2–4 Sätze zuoberst steigern die Wirkung stark.", 86 },
        { "Berufserfahrung", "Stationen", "bad", "🚩 Kein klarer Abschnitt Berufserfahrung erkannt.", 86 },
        { "Ausbildung\nBerufslehre Logistikerin EFZ", "Abschluss\nLogistikerin EFZ", "warn",
            "⚠️ Kein Abschnitt Ausbildung erkannt (in der CH inkl. Lehre/EFZ wichtig).", 94 },
        // Without the section the levels are not checked at all: 4 and 8 points are lost.
        { "Sprachen\n", "Kenntnisse\n", "warn", "⚠️ Keine Sprachkenntnisse erkannt.", 88 },
        { verbs.c_str(), "- Team geführt, Abläufe optimiert, Kosten 15 % gesenkt, Budget CHF 5 Mio.\n", "warn",
            "⚠️ Erst wenige Aktionsverben (3) — mehr 'geführt / optimiert / erzielt' statt Aufgabenlisten.",
            94 },
        { verbs.c_str(), "- Team geführt, Kosten 15 % gesenkt, Budget CHF 5 Mio.\n", "bad",
            "🚩 Kaum Aktionsverben — Bullets in 'Aktion + Ergebnis'-Form bringen viel.", 88 },
        { "Waren angenommen", "Zuständig für Waren", "warn",
            "⚠️ Passive Floskeln wie 'zuständig für' gefunden — durch Aktionsverben ersetzen.", 100 },
        { figures.c_str(), no_figures.c_str(), "warn",
            "⚠️ Erste Mengenangaben vorhanden — mehr Zahlen/% bei Erfolgen ergänzen (nicht erfinden).", 97 },
        { languages.c_str(), "Deutsch Muttersprache, Englisch", "warn",
            "⚠️ Nur 1 Sprach-Niveau(s) angegeben — bei jeder Sprache eine Stufe (A1–C2 / Muttersprache) "
            "ergänzen.",
            96 },
        { languages.c_str(), "Deutsch, Englisch", "warn",
            "🚩 Sprachen ohne Niveau-Angabe — wirkt unfertig. Bei jeder Sprache A1–C2 / Muttersprache ergänzen.", 92 },
        // The level test is a plain substring test, so a driving licence class counts too.
        { languages.c_str(), "Deutsch, Englisch, Führerausweis C1E", "warn",
            "⚠️ Nur 1 Sprach-Niveau(s) angegeben — bei jeder Sprache eine Stufe (A1–C2 / Muttersprache) "
            "ergänzen.",
            96 },
        { "Anna Muster\n", "[Name]\n[Firma]\n", "bad",
            "🚩 2 offene Stelle(n) ([…] / Hinweise) — bitte ausfüllen, sonst ist der CV nicht versandfertig (−4 "
            "Punkte).",
            96 },
        { "Anna Muster\n", "Anna Muster (Hinweis: Foto einfügen)\n", "bad",
            "🚩 1 offene Stelle(n) ([…] / Hinweise) — bitte ausfüllen, sonst ist der CV nicht versandfertig (−2 "
            "Punkte).",
            98 },
        { "Anna Muster\n", "[][][][][][][][][][][][][][][][][]\n", "bad",
            "🚩 17 offene Stelle(n) ([…] / Hinweise) — bitte ausfüllen, sonst ist der CV nicht versandfertig (−34 "
            "Punkte).",
            66 },
        { "Bahnhofstrasse", "Bahnhofstraße", "warn",
            "⚠️ ATS: Schweizer Schreibweise nutzt 'ss' statt 'ß' — bitte ersetzen.", 98 },
        { "Sprachen\n", "Sprachen\tNiveau\n", "warn",
            "⚠️ ATS: Tabulatoren/Spalten erkannt — ATS-Parser stolpern (einspaltig schreiben).", 98 },
        { "Ausbildung\n", "Ausbildung\n____\n", "warn",
            "⚠️ ATS: ASCII-Trennlinien (====/----) — besser weglassen.", 99 },
        { "Englisch C1", "Englisch C1 ●●●○○", "warn",
            "⚠️ ATS: Skill-Balken/Symbole (Stern/Punkt/Block) — ATS liest sie nicht, lieber Niveau ausschreiben.",
            98 },
    };
    // The finding text is streamed into each failure message so a failing case can be told apart.
    for (auto const& test : cases) {
        auto const report = audit_cv(replaced(complete_cv, test.from, test.to));
        EXPECT_TRUE(has_finding(report, test.level, test.finding)) << test.finding;
        EXPECT_EQ(report.score, test.score) << test.finding;
    }
}

// With %, CHF, "Budget" and "Team von" all gone no quantity word is left, so figures earn 0 of 5
// and the score is 95.
TEST(AuditCv, NoFiguresAtAll)
{
    auto cv = replaced(complete_cv, "Kosten um 15 % gesenkt", "Kosten gesenkt");
    cv = replaced(cv, "Budget von CHF 200 000", "Mittel");
    cv = replaced(cv, "Team von 12", "Gruppe von 12");
    auto const report = audit_cv(cv);
    EXPECT_TRUE(has_finding(report, "warn",
        "⚠️ Wenig Quantifizierung — wo möglich Zahlen/% bei Erfolgen ergänzen (nicht erfinden)."));
    EXPECT_EQ(report.score, 95);
}

// One edit brings all four layout issues: ß −2, tab −2, "----" −1 and the star bar −2 leave 0 of
// the 7 layout points and 93 in all, with one warning per issue.
TEST(AuditCv, EveryLayoutIssueAtOnce)
{
    auto cv = replaced(complete_cv, "Bahnhofstrasse", "Bahnhofstraße");
    cv = replaced(cv, "Sprachen\n", "Sprachen\t\n----\n★★★☆☆\n");
    auto const report = audit_cv(cv);
    int layout_findings = 0;
    for (auto const& finding : report.findings)
        layout_findings += finding.text.starts_with("⚠️ ATS: ");
    EXPECT_EQ(layout_findings, 4);
    EXPECT_EQ(report.score, 93);
}

// Length adds no points, so a CV pushed past 950 words by 800 extra ones still scores 100.
TEST(AuditCv, Length)
{
    std::string long_cv = complete_cv;
    for (int word = 0; word < 800; ++word)
        long_cv += " Wort";
    auto const long_report = audit_cv(long_cv);
    EXPECT_EQ(long_report.findings.back().text,
        "⚠️ Recht lang (" + std::to_string(long_report.words)
            + " Wörter, ~3+ Seiten) — in der CH sind 1–2 (max 3) Seiten üblich.");
    EXPECT_EQ(long_report.score, 100);

    // Exactly 20 words run the full audit: e-mail 10, profile 14, experience 14, education 6,
    // languages 4, no placeholders 10 and layout 7 give 65, which grades "solide".
    auto const short_report = audit_cv("Anna Muster anna@example.ch Kurzprofil Berufserfahrung Ausbildung Sprachen "
                                       "eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf dreizehn");
    EXPECT_EQ(short_report.words, 20u);
    EXPECT_EQ(short_report.findings.back().text,
        "⚠️ Recht kurz (20 Wörter) — wirkt evtl. dünn. 1–2 volle Seiten sind ideal.");
    EXPECT_EQ(short_report.score, 65);
    EXPECT_EQ(short_report.grade, "solide");
}

// The text is trimmed before counting, so the surrounding newlines, spaces and tab add no pieces;
// 19 words give the fixed "leer" JSON, and a twentieth word leaves it.
TEST(AuditCv, FewerThanTwentyWordsIsEmpty)
{
    std::string nineteen = "\n  eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf dreizehn vierzehn "
                           "fünfzehn sechzehn siebzehn achtzehn neunzehn \t\n";
    EXPECT_EQ(merovant::json::dump_compact(merovant::audit::to_json(audit_cv(nineteen))),
        R"({"score":0,"grade":"leer","words":19,"findings":[{"level":"warn","text":"Noch kein Lebenslauf-Text — lade deinen CV oder erstelle einen."}]})");
    EXPECT_EQ(audit_cv("").words, 0u);
    EXPECT_NE(audit_cv(nineteen + " zwanzig").grade, "leer");
}

// Twenty "[" in one piece cost the capped 34, so placeholders give −24; with only the 7 layout
// points the sum is −17, clamped to score 0 while the grade reads the raw sum.
TEST(AuditCv, NegativeSumGivesZero)
{
    auto const report = audit_cv(std::string(20, '[') + " a b c d e f g h i j k l m n o p q r s t");
    EXPECT_EQ(report.score, 0);
    EXPECT_EQ(report.grade, "ausbaufähig");
}

// A long CV is audited as its parts: its sections far apart, or the CV many times over, give
// the findings of the CV itself but for the length, and the placeholders, which count each
// one.
TEST(AuditCv, LongCvsReadAsTheirParts)
{
    // Drops the last finding, which in a full audit is the length finding because check_length
    // runs last.
    auto const findings_but_length = [](CvAuditReport const& report) {
        std::vector<std::string> texts;
        for (auto const& finding : report.findings)
            texts.push_back(std::string(finding.level) + " " + finding.text);
        if (!texts.empty())
            texts.pop_back();
        return texts;
    };
    auto const single = audit_cv(complete_cv);
    std::string filler;
    // 120,000 filler words that hit none of the lists, placed between the header and the
    // experience section.
    for (int line = 0; line < 20'000; ++line)
        filler += "Lager und Verteilung in der Region\n";
    auto const cut = complete_cv.find("Berufserfahrung");
    auto const far_apart = audit_cv(complete_cv.substr(0, cut) + filler + complete_cv.substr(cut));
    EXPECT_EQ(findings_but_length(far_apart), findings_but_length(single));
    EXPECT_EQ(far_apart.score, single.score);
    std::string many;
    // Repeating the CV changes no presence test or distinct count, and the CV has no placeholders
    // to multiply, so only the word count grows, to exactly 2,000 times the single count.
    for (int copy = 0; copy < 2'000; ++copy)
        many += complete_cv + "\n";
    auto const repeated = audit_cv(many);
    EXPECT_EQ(findings_but_length(repeated), findings_but_length(single));
    EXPECT_EQ(repeated.words, 2'000 * single.words);
    EXPECT_EQ(repeated.findings.back().text,
        "⚠️ Recht lang (" + std::to_string(repeated.words)
            + " Wörter, ~3+ Seiten) — in der CH sind 1–2 (max 3) Seiten üblich.");
}
