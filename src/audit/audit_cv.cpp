/*
 * Scores a CV text by running a fixed sequence of substring and token checks, each adding German
 * findings and some points to a running sum. audit_cv trims and splits the text, returns the
 * "leer" report below twenty words, and otherwise hands the raw text, a folded lower-case copy and
 * the word pieces to an Audit. Audit::run calls every check in a fixed order, so the findings come
 * out in that order. The full points of all checks add up to exactly 100; the sum is clamped to
 * 0..100 for the score, while the grade reads the unclamped sum.
 */
#include "audit/audit_cv.h"

#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>

namespace merovant::audit {

namespace {

// Every list is searched as plain substrings of the folded CV, so "profil" also finds
// "Kurzprofil" and "tel" finds "Telefon".
constexpr std::array<std::string_view, 5> profile_headings
    = { "kurzprofil", "profil", "ueber mich", "zur person", "persoenliches profil" };
constexpr std::array<std::string_view, 6> experience_headings = { "berufserfahrung", "berufliche erfahrung",
    "beruflicher werdegang", "praxiserfahrung", "berufliche laufbahn", "berufserfahrungen" };
constexpr std::array<std::string_view, 5> education_headings
    = { "ausbildung", "schulbildung", "akademische", "berufslehre", "studium" };
constexpr std::array<std::string_view, 2> language_headings = { "sprachen", "sprachkenntnisse" };
// Past participles matched as substrings of the folded text, so "gefuehrt" is also found inside
// "eingefuehrt".
constexpr std::array<std::string_view, 34> action_verbs = { "beraten", "betreut", "gefuehrt", "geleitet", "organisiert",
    "koordiniert", "eingefuehrt", "optimiert", "umgesetzt", "implementiert", "realisiert", "erzielt", "gesteigert",
    "gesenkt", "akquiriert", "verhandelt", "geschult", "entwickelt", "verantwortet", "aufgebaut", "durchgefuehrt",
    "erstellt", "geplant", "analysiert", "reduziert", "verbessert", "eingespart", "ausgebildet", "montiert", "gewartet",
    "transportiert", "bedient", "gepflegt", "kontrolliert" };
constexpr std::array<std::string_view, 5> passive_phrases
    = { "zustaendig fuer", "war zustaendig", "verantwortlich fuer", "zu meinen aufgaben", "aufgaben:" };
constexpr std::array<std::string_view, 8> quantity_words
    = { "mitarbeit", "kunden", "tonnen", "projekte", "stunden", "umsatz", "budget", "team von" };
// The level codes are two-character substrings, so any "c1" in the folded text counts, a licence
// class "C1E" included.
constexpr std::array<std::string_view, 10> language_levels
    = { "muttersprache", "verhandlungssicher", "fliessend", "grundkenntnisse", "c2", "c1", "b2", "b1", "a2", "a1" };
constexpr std::array<std::string_view, 3> phone_words = { "+41", "tel", "mobile" };
// Searched in the folded text; the euro sign is looked for separately in the raw text by
// check_figures.
constexpr std::array<std::string_view, 2> currency_words = { "chf", "fr." };
// Skill bars and bullets that applicant-tracking systems cannot read: full block, black
// star, black parallelogram, black vertical rectangle, black circle, black right-pointing
// pointer and black small square.
constexpr std::array<std::string_view, 7> layout_symbols
    = { "\u2588", "\u2605", "\u25B0", "\u25AE", "\u25CF", "\u25BA", "\u25AA" };

// Fewer pieces than this give the "leer" report without running any check; exactly 20 runs the
// full audit.
constexpr std::size_t minimum_words = 20;

bool has(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

// True as soon as one entry is a substring of text.
template<std::size_t N> bool has_any(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); });
}

// Counts how many distinct entries occur at least once, so a verb written five times counts once.
template<std::size_t N> int count_present(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); }));
}

// Counts non-overlapping matches by resuming the search just past each match: "aaaa" holds "aa"
// twice.
std::size_t count_occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Any byte other than an ASCII digit resets the run, spaces and the bytes of non-ASCII letters
// included, so "+41 79 123 45 67" gives 3 while "0791234567" gives 10.
std::size_t longest_digit_run(std::string_view text)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (char c : text) {
        run = is_ascii_digit(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A piece of exactly four ASCII digits such as "8001"; a year standing alone also passes, while
// "2019–2024" fails because of the dash.
bool is_postcode(std::string_view piece)
{
    return piece.size() == 4 && std::all_of(piece.begin(), piece.end(), is_ascii_digit);
}

// Keeps a view of the caller's text and a reference to its pieces, so both must outlive it; only
// the folded copy is owned. Construct it, call run once, then read sum and take the findings.
class Audit {
public:
    Audit(std::string_view text, std::string folded, std::vector<std::string_view> const& pieces)
        : m_text(text)
        , m_folded(std::move(folded))
        , m_pieces(pieces)
    {
    }

    // The language-level check runs only when a language heading was found, so a missing section
    // costs its own 4 points and the 8 of the levels. check_length always runs last, which the
    // tests rely on when they read the final finding.
    void run()
    {
        // Both characters may stand anywhere in the raw text; they need not belong to one address.
        check(has(m_text, "@") && has(m_text, "."), { "ok", "✓ E-Mail-Adresse vorhanden.", 10 },
            { "bad", "🚩 Keine E-Mail-Adresse gefunden — Pflicht im Kopf.", 0 });
        // Nine digits in a row, or a phone word in the folded text, pass the check.
        check(longest_digit_run(m_text) >= 9 || has_any(m_folded, phone_words),
            { "ok", "✓ Telefonnummer vorhanden.", 6 }, { "warn", "⚠️ Keine Telefonnummer erkannt.", 0 });
        check(std::any_of(m_pieces.begin(), m_pieces.end(), is_postcode), { "ok", "✓ Adresse / PLZ erkannt.", 4 },
            { "warn", "⚠️ Keine vollständige Adresse (PLZ + Ort) erkannt.", 0 });
        check(has_any(m_folded, profile_headings),
            { "ok", "✓ Kurzprofil vorhanden — fängt Personaler in 6 Sekunden ab.", 14 },
            { "warn", "⚠️ Kein Kurzprofil erkannt — 2–4 Sätze zuoberst steigern die Wirkung stark.", 0 });
        check(has_any(m_folded, experience_headings), { "ok", "✓ Abschnitt Berufserfahrung vorhanden.", 14 },
            { "bad", "🚩 Kein klarer Abschnitt Berufserfahrung erkannt.", 0 });
        check(has_any(m_folded, education_headings), { "ok", "✓ Abschnitt Ausbildung vorhanden.", 6 },
            { "warn", "⚠️ Kein Abschnitt Ausbildung erkannt (in der CH inkl. Lehre/EFZ wichtig).", 0 });
        bool const has_languages = has_any(m_folded, language_headings);
        check(has_languages, { "ok", "✓ Sprachen aufgeführt.", 4 },
            { "warn", "⚠️ Keine Sprachkenntnisse erkannt.", 0 });
        check_action_verbs();
        // A warning worth no points; the score is the same whether or not it fires.
        if (has_any(m_folded, passive_phrases))
            add("warn", "⚠️ Passive Floskeln wie 'zuständig für' gefunden — durch Aktionsverben ersetzen.", 0);
        check_figures();
        if (has_languages)
            check_language_levels();
        check_placeholders();
        check_layout();
        check_length();
    }

    int sum() const { return m_sum; }
    // Moves the findings out and leaves the member empty, so it is meant to be called once, after
    // run.
    std::vector<AuditFinding> take_findings() { return std::move(m_findings); }

private:
    // One side of a pass/fail check: its level, its finding text and the points it adds.
    struct Outcome {
        std::string_view level;
        std::string_view text;
        int points;
    };

    // Every finding passes through here; only check_layout adds its reduced points to m_sum on its
    // own.
    void add(std::string_view level, std::string text, int points)
    {
        m_findings.push_back(AuditFinding { level, std::move(text) });
        m_sum += points;
    }

    void check(bool passed, Outcome const& pass, Outcome const& fail)
    {
        auto const& outcome = passed ? pass : fail;
        add(outcome.level, std::string(outcome.text), outcome.points);
    }

    // Thresholds on distinct verbs: 6 or more give 12 points, 3 to 5 give 6, fewer give none.
    void check_action_verbs()
    {
        int const count = count_present(m_folded, action_verbs);
        auto const verbs = std::to_string(count);
        if (count >= 6)
            add("ok", "✓ Starke Aktionsverben (" + verbs + ") — wirkt aktiv und ergebnisorientiert.", 12);
        else if (count >= 3)
            add("warn",
                "⚠️ Erst wenige Aktionsverben (" + verbs
                    + ") — mehr 'geführt / optimiert / erzielt' statt Aufgabenlisten.",
                6);
        else
            add("bad", "🚩 Kaum Aktionsverben — Bullets in 'Aktion + Ergebnis'-Form bringen viel.", 0);
    }

    // The percent and euro signs are looked for in the raw text, the currency codes in the folded
    // one. Any of them gives the full 5 points; quantity nouns alone give 2.
    void check_figures()
    {
        bool const percent = has(m_text, "%");
        bool const money = has_any(m_folded, currency_words) || has(m_text, "€");
        if (percent || money)
            add("ok", "✓ Quantifizierte Erfolge (% / Beträge) — belegen Wirkung.", 5);
        else if (has_any(m_folded, quantity_words))
            add("warn",
                "⚠️ Erste Mengenangaben vorhanden — mehr Zahlen/% bei Erfolgen ergänzen (nicht erfinden).", 2);
        else
            add("warn",
                "⚠️ Wenig Quantifizierung — wo möglich Zahlen/% bei Erfolgen ergänzen (nicht erfinden).", 0);
    }

    void check_language_levels()
    {
        int const count = count_present(m_folded, language_levels);
        auto const levels = std::to_string(count);
        if (count >= 3)
            add("ok", "✓ Sprach-Niveaus klar angegeben (" + levels + " Stufen) — z. B. C1, B2, Muttersprache.", 8);
        else if (count >= 1)
            add("warn",
                "⚠️ Nur " + levels
                    + " Sprach-Niveau(s) angegeben — bei jeder Sprache eine Stufe (A1–C2 / Muttersprache) ergänzen.",
                4);
        else
            // A warning, though it carries the red flag: the section is there, only the levels are missing.
            add("warn",
                "🚩 Sprachen ohne Niveau-Angabe — wirkt unfertig. Bei jeder Sprache A1–C2 / Muttersprache ergänzen.", 0);
    }

    // Counts every "[" in the raw text plus each "(hinweis" in the folded text, which also catches
    // "(Hinweis" as written.
    void check_placeholders()
    {
        auto const open = static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '['))
            + count_occurrences(m_folded, "(hinweis");
        if (open == 0) {
            add("ok", "✓ Keine offenen Platzhalter — der CV ist versandfertig.", 10);
            return;
        }
        // The deduction stops at 34 points, however many gaps there are.
        int const deduction = open >= 17 ? 34 : static_cast<int>(2 * open);
        // The points added are 10 minus the deduction and can go negative: 2 gaps give 6, 17 or
        // more give −24.
        add("bad",
            "🚩 " + std::to_string(open)
                + " offene Stelle(n) ([…] / Hinweise) — bitte ausfüllen, sonst ist der CV nicht versandfertig (−"
                + std::to_string(deduction) + " Punkte).",
            10 - deduction);
    }

    // Starts from 7 and takes 2, 2, 1 and 2 points for the four issues, so all four leave 0. With
    // no issue a single ok finding carries the 7; otherwise each issue gets its own zero-point
    // warning and the reduced points are added once at the end.
    void check_layout()
    {
        int points = 7;
        std::vector<std::string_view> issues;
        if (has(m_text, "ß")) {
            issues.push_back("Schweizer Schreibweise nutzt 'ss' statt 'ß' — bitte ersetzen");
            points -= 2;
        }
        if (has(m_text, "\t")) {
            issues.push_back("Tabulatoren/Spalten erkannt — ATS-Parser stolpern (einspaltig schreiben)");
            points -= 2;
        }
        if (has(m_text, "====") || has(m_text, "----") || has(m_text, "____")) {
            issues.push_back("ASCII-Trennlinien (====/----) — besser weglassen");
            points -= 1;
        }
        if (has_any(m_text, layout_symbols)) {
            issues.push_back(
                "Skill-Balken/Symbole (Stern/Punkt/Block) — ATS liest sie nicht, lieber Niveau ausschreiben");
            points -= 2;
        }
        if (issues.empty()) {
            add("ok", "✓ ATS-tauglich — keine problematischen Symbole/Spalten.", points);
            return;
        }
        for (auto issue : issues)
            add("warn", "⚠️ ATS: " + std::string(issue) + ".", 0);
        m_sum += points;
    }

    // Adds no points in any band: up to 179 words is short, 180 to 950 fits, above 950 is long.
    void check_length()
    {
        auto const words = std::to_string(m_pieces.size());
        if (m_pieces.size() <= 179)
            add("warn", "⚠️ Recht kurz (" + words + " Wörter) — wirkt evtl. dünn. 1–2 volle Seiten sind ideal.", 0);
        else if (m_pieces.size() <= 950)
            add("ok", "✓ Angemessene Länge (" + words + " Wörter).", 0);
        else
            add("warn",
                "⚠️ Recht lang (" + words + " Wörter, ~3+ Seiten) — in der CH sind 1–2 (max 3) Seiten üblich.", 0);
    }

    std::string_view m_text;
    std::string m_folded;
    std::vector<std::string_view> const& m_pieces;
    std::vector<AuditFinding> m_findings;
    int m_sum = 0;
};

// Reads the unclamped sum, so anything below 60, negative sums included, is "ausbaufähig".
std::string_view grade_for(int sum)
{
    if (sum >= 80)
        return "stark";
    if (sum >= 60)
        return "solide";
    return "ausbaufähig";
}

}

// Trimming comes first, so surrounding whitespace changes neither the word count nor any check;
// the empty string yields 0 words and the "leer" report.
CvAuditReport audit_cv(std::string_view argument)
{
    auto const text = unicode::trim(argument);
    auto const pieces = text::split_at_white_space(text);
    CvAuditReport report;
    report.words = pieces.size();
    if (pieces.size() < minimum_words) {
        report.score = 0;
        report.grade = "leer";
        report.findings.push_back(
            AuditFinding { "warn", "Noch kein Lebenslauf-Text — lade deinen CV oder erstelle einen." });
        return report;
    }
    // text and pieces are locals that outlive audit, as Audit keeps a view and a reference to
    // them.
    Audit audit(text, text::fold_umlauts(text), pieces);
    audit.run();
    // Clamping only matters below zero, since the full points add up to 100: a sum of −17 gives
    // score 0.
    report.score = static_cast<std::uint8_t>(std::clamp(audit.sum(), 0, 100));
    report.grade = grade_for(audit.sum());
    report.findings = audit.take_findings();
    return report;
}

// Writes score, grade, words and the findings as an array of level/text objects, in report order.
Json to_json(CvAuditReport const& report)
{
    Json json = Json::object();
    json["score"] = report.score;
    json["grade"] = report.grade;
    json["words"] = report.words;
    Json findings = Json::array();
    for (auto const& finding : report.findings) {
        Json entry = Json::object();
        entry["level"] = finding.level;
        entry["text"] = finding.text;
        findings.push_back(std::move(entry));
    }
    json["findings"] = std::move(findings);
    return json;
}

}
