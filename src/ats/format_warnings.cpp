/*
 * Runs a fixed series of independent checks over a CV's text and appends one warning for each
 * check that fires, in the order the checks run. Each warning gets its severity and German message
 * from a static table, looked up by its code. The helpers count replacement and decorative
 * characters in one UTF-8 pass and collect the non-blank lines that the layout checks work on. The
 * year-only period pattern is also handed out on its own, so that a test can compile it.
 */
#include "ats/format_warnings.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "text/contact.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <array>

namespace merovant::ats {

namespace {

// Each word is searched as a substring of the folded CV, so "erfahrung" also matches inside
// "Berufserfahrung". A single hit of any word is enough to prevent the no_headings warning.
constexpr std::array<std::string_view, 21> heading_words {
    "berufserfahrung",
    "erfahrung",
    "werdegang",
    "beruflicher",
    "ausbildung",
    "studium",
    "bildung",
    "weiterbildung",
    "kenntnisse",
    "faehigkeiten",
    "qualifikation",
    "kompetenz",
    "sprachen",
    "persoenliche",
    "zertifikat",
    "lizenz",
    "skills",
    "experience",
    "education",
    "summary",
    "profile",
};

// Matches a year from 1900 to 2099, then a hyphen, en dash, em dash or slash, then a second such
// year or a word for "ongoing". "2016 – heute" matches. "01/2016 – 12/2021" does not, because "12"
// after the dash is no year; "(?i)" lets the words match in any case.
constexpr std::string_view year_only_period_pattern
    = "(?i)\\b(19|20)\\d{2}\\s*[-\\u{2013}\\u{2014}/]\\s*((19|20)\\d{2}|heute|laufend|aktuell|present|today)\\b";

// The listed code points are a few arrows, squares, triangles and circles used as bullets. The
// ranges are the Miscellaneous Symbols and Dingbats blocks (U+2600–U+27BF) and the emoji blocks
// U+1F300–U+1FAFF.
bool is_decorative(char32_t code_point)
{
    switch (code_point) {
    case U'\u2192':
    case U'\u21D2':
    case U'\u25A0':
    case U'\u25AA':
    case U'\u25B8':
    case U'\u25CB':
    case U'\u25CF':
        return true;
    default:
        return (code_point >= 0x2600 && code_point <= 0x27BF) || (code_point >= 0x1F300 && code_point <= 0x1FAFF);
    }
}

struct CharacterCounts {
    std::size_t replacement = 0;
    std::size_t decorative = 0;
};

CharacterCounts count_characters(std::string_view text)
{
    CharacterCounts counts;
    // decode_next moves offset past the code point it returns, so the loop ends once the whole
    // text is consumed. U+FFFD is the Unicode replacement character.
    for (std::size_t offset = 0; offset < text.size();) {
        char32_t const code_point = unicode::decode_next(text, offset);
        if (code_point == U'\uFFFD')
            ++counts.replacement;
        else if (is_decorative(code_point))
            ++counts.decorative;
    }
    return counts;
}

// The lines that hold more than white space, each without its line feed and without one
// carriage return before it.
std::vector<std::string_view> non_blank_lines(std::string_view cv)
{
    std::vector<std::string_view> lines;
    for (auto line : text::split_lines(cv)) {
        if (!unicode::is_blank(line))
            lines.push_back(line);
    }
    return lines;
}

FormatWarning warning(std::string_view code)
{
    struct Entry {
        std::string_view code;
        std::string_view severity;
        std::string_view message;
    };
    // A code that is missing from this table falls through to the last return, which gives
    // severity "low" and an empty message.
    static constexpr Entry entries[] = {
        { "little_text", "high",
            "Sehr wenig Text erkannt. Falls dein CV aus einer PDF stammt, ist es vermutlich ein Bild-/Scan-PDF - "
            "solche "
            "Dateien kann kein ATS-Bot lesen. Nutze eine echte Text-PDF oder ein .docx." },
        { "no_headings", "medium",
            "Keine Standard-Ueberschriften gefunden (z. B. 'Berufserfahrung', 'Ausbildung', 'Kenntnisse'). ATS ordnen "
            "Inhalte ueber solche Ueberschriften zu - kreative Titel ('Mein Werdegang') werden oft nicht erkannt." },
        { "no_email", "low",
            "Keine E-Mail-Adresse erkannt - pruefe, ob deine Kontaktdaten als Text (nicht als Bild/Kopfzeile) im "
            "Dokument stehen." },
        { "contact_low", "medium",
            "Deine Kontaktdaten stehen erst weit unten im Text. ATS erwarten Name und Kontakt zuoberst - steht es nur "
            "in einer Kopf-/Fusszeile, uebersehen es viele Systeme. Kontaktblock nach oben in den Dokumenttext "
            "nehmen." },
        { "no_phone", "low",
            "Keine Telefonnummer erkannt - ATS lesen sie als eigenes Feld aus. Stell sicher, dass deine Nummer als "
            "Text (nicht im Bild/in der Kopfzeile) drinsteht." },
        { "encoding", "high",
            "Unleserliche Zeichen erkannt (Encoding-/Schrift-Fehler). Die Datei nutzt vermutlich eine ungewoehnliche "
            "Schrift - ATS lesen dann Zeichensalat. Mit Standard-Schrift (Arial/Calibri) als Text-PDF oder .docx "
            "exportieren." },
        { "symbols", "medium",
            "Dekorative Symbole/Emoji erkannt (Pfeile, Haekchen, Skill-Punkte, Emoji). ATS lesen sie als Datenmuell "
            "oder gar nicht - nutze einfache Aufzaehlungspunkte (-) und schreib z. B. CHF statt Symbol." },
        { "date_yearonly", "low",
            "Manche Zeitraeume sind nur mit Jahr angegeben (z. B. 2016 - 2021). ATS berechnen die Dauer "
            "zuverlaessiger mit Monat + Jahr (z. B. 01/2016 - 12/2021). Einheitliches Format verwenden." },
        { "tableish", "medium",
            "Moeglicher Tabellen-/Spalten-Aufbau erkannt. Manche moderne Parser kommen mit Spalten klar, viele ATS "
            "bringen Tabellen/mehrspaltige Layouts aber durcheinander - einspaltig ist der sicherste Allrounder." },
        { "fragmented", "medium",
            "Sehr viele kurze Textfragmente erkannt - das deutet auf ein mehrspaltiges Layout hin (z. B. Lebenslauf "
            "mit Seitenleiste). Solche Layouts werden beim Auslesen durcheinandergebracht: die Seitenleiste (Skills, "
            "Sprachen, Kontakt) mischt sich in deine Berufserfahrung. Einige moderne Parser erkennen Spalten "
            "automatisch, viele aber nicht - eine einspaltige Fassung ist der sichere Allrounder." },
    };
    for (auto const& entry : entries) {
        if (entry.code == code)
            return { std::string(entry.code), std::string(entry.severity), std::string(entry.message) };
    }
    return { std::string(code), "low", {} };
}

}

Json to_json(FormatWarning const& warning)
{
    Json out = Json::object();
    out["code"] = warning.code;
    out["severity"] = warning.severity;
    out["message"] = warning.message;
    return out;
}

std::vector<std::string_view> format_warning_pattern_sources() { return { year_only_period_pattern }; }

std::vector<FormatWarning> check_cv_format(std::string_view cv)
{
    std::vector<FormatWarning> warnings;

    // The count covers letters and digits across the whole CV, not words or lines.
    if (unicode::count_alphanumeric(cv) < 200)
        warnings.push_back(warning("little_text"));

    auto const folded = text::fold_umlauts(cv);
    if (std::none_of(heading_words.begin(), heading_words.end(),
            [&](std::string_view word) { return folded.find(word) != std::string::npos; }))
        warnings.push_back(warning("no_headings"));

    // Only the first '@' counts. Its byte offset as an integer percentage of the CV's size marks
    // how far down the contact stands. An '@' at byte 720 of 1000 gives 72, which reaches 71 and
    // warns; one at byte 700 gives 70 and does not. The division never sees zero, because an '@'
    // was found.
    auto const at_sign = cv.find('@');
    if (at_sign == std::string_view::npos)
        warnings.push_back(warning("no_email"));
    else if (at_sign * 100 / cv.size() >= 71)
        warnings.push_back(warning("contact_low"));

    if (!text::holds_phone_number(cv))
        warnings.push_back(warning("no_phone"));

    // An empty CV skips this character pass. The encoding warning needs at least two replacement
    // characters and the symbols warning at least three decorative ones.
    if (!cv.empty()) {
        auto const counts = count_characters(cv);
        if (counts.replacement >= 2)
            warnings.push_back(warning("encoding"));
        if (counts.decorative >= 3)
            warnings.push_back(warning("symbols"));
    }

    // The pattern is compiled anew on each call. If it fails to compile, this check is skipped
    // without a warning.
    if (auto pattern = regex::Regex::compile(year_only_period_pattern); pattern && pattern->is_match(cv))
        warnings.push_back(warning("date_yearonly"));

    auto const lines = non_blank_lines(cv);
    auto const line_count = lines.size();
    // Needs at least eight non-blank lines, of which at least 26% hold a tab or three spaces in a
    // row. With 10 lines, 3 such lines give 30 and warn; 2 give 20 and do not.
    if (line_count >= 8) {
        auto const laid_out = std::count_if(lines.begin(), lines.end(), [](std::string_view line) {
            return line.find('\t') != std::string_view::npos || line.find("   ") != std::string_view::npos;
        });
        if (static_cast<std::size_t>(laid_out) * 100 / line_count >= 26)
            warnings.push_back(warning("tableish"));
    }
    // Needs at least 25 lines. The average trimmed line length, after integer division, must be at
    // most 31 code points, and at least 51% of lines must be shorter than 25. For example, 30
    // lines with 600 code points in total average 20; if 16 of them are short, that is 53% and the
    // warning fires.
    if (line_count >= 25) {
        std::size_t characters = 0;
        std::size_t short_lines = 0;
        for (auto line : lines) {
            auto const length = unicode::code_point_count(unicode::trim(line));
            characters += length;
            if (length < 25)
                ++short_lines;
        }
        if (characters / line_count <= 31 && short_lines * 100 / line_count >= 51)
            warnings.push_back(warning("fragmented"));
    }
    return warnings;
}

}
