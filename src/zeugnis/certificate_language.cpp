#include "zeugnis/certificate_language.h"

#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>

namespace merovant::zeugnis {

namespace {

struct Formula {
    std::string_view formel;
    std::uint8_t note;
};

// Longer formulas stand before the shorter ones they contain, so that the longer one is
// taken and the shorter one then dropped as part of it.
constexpr std::array<Formula, 14> formulas = { {
    { "stets zu unserer vollsten zufriedenheit", 6 },
    { "jederzeit zu unserer vollsten zufriedenheit", 6 },
    { "immer zu unserer vollsten zufriedenheit", 6 },
    { "stets zu unserer vollen zufriedenheit", 5 },
    { "zu unserer vollsten zufriedenheit", 5 },
    { "zu unserer vollen zufriedenheit", 4 },
    { "stets zu unserer zufriedenheit", 4 },
    { "im grossen und ganzen zu unserer zufriedenheit", 2 },
    { "zu unserer zufriedenheit", 3 },
    { "verhalten war stets vorbildlich", 6 },
    { "verhalten war vorbildlich", 5 },
    { "verhalten war stets einwandfrei", 6 },
    { "verhalten war einwandfrei", 5 },
    { "verhalten war korrekt", 3 },
} };

constexpr std::array<std::string_view, 19> positive_terms = { "einwandfreie", "sehr beliebt", "anerkannt",
    "hervorragend", "ausgezeichnet", "vollumfaenglich", "konstante leistung", "vorbildlich", "grosse sachkenntnis",
    "ueberdurchschnittlich", "ausserordentlich", "stets engagiert", "sehr gute", "bestens", "zuverlaessig",
    "selbststaendig", "gewissenhaft", "sorgfalt", "fundiertes fachwissen" };

constexpr std::array<std::string_view, 7> weakening_terms = { "bemueht", "im rahmen seiner", "im rahmen ihrer",
    "im grossen und ganzen", "geselligkeit", "verstaendnis fuer", "anspruchsvoller mitarbeiter" };

constexpr std::array<ZeugnisFlag, 20> coded_phrases = { {
    { "stets bemueht", "„bemüht“ = die Leistung wurde NICHT erfüllt (Verneinungs-Code)." },
    { "war bemueht", "„bemüht“ = Leistung nicht erbracht, nur versucht." },
    { "bemuehte sich", "„bemühte sich“ = erfolglos, Ziel nicht erreicht." },
    { "nach besten kraeften bemueht", "Code für: hat sich angestrengt, aber zu wenig geleistet." },
    { "im rahmen seiner faehigkeiten", "Andeutung, dass die Fähigkeiten begrenzt waren." },
    { "im rahmen ihrer faehigkeiten", "Andeutung begrenzter Fähigkeiten." },
    { "zur verbesserung des betriebsklimas", "Klassischer Code für Alkohol / viel Privates statt Arbeit." },
    { "durch seine geselligkeit", "Hinweis auf Alkohol / Feiern statt Leistung." },
    { "wegen seiner geselligkeit", "Hinweis auf Alkohol / Geselligkeit über Arbeit." },
    { "verstaendnis fuer seine arbeit", "Kann „war faul / hat wenig gearbeitet“ bedeuten." },
    { "zeigte verstaendnis fuer die arbeit", "Code für mangelnde eigene Leistung." },
    { "mit vorgesetzten gut ausgekommen", "Hinweis: evtl. schwieriges Verhältnis / Anpassung im negativen Sinn." },
    { "mit den vorgesetzten gut zurechtgekommen", "Hinweis auf ein angespanntes Verhältnis zu Vorgesetzten." },
    { "war ein anspruchsvoller mitarbeiter", "„anspruchsvoll“ = galt als schwierig." },
    { "trug zur verbesserung der stimmung bei", "Geselligkeits-/Alkohol-Andeutung." },
    { "im grossen und ganzen", "Abschwächung: „im Grossen und Ganzen“ senkt die Bewertung." },
    { "gegenseitigem einvernehmen", "Kann bedeuten: Trennung war nicht ganz freiwillig." },
    { "verliess uns auf eigenen wunsch", "Neutral bis positiv — selbst gekündigt." },
    { "wir bestaetigen dass", "Reines Bestätigungs-/Arbeitsbescheinigung — fehlt eine Wertung, ist das schwach." },
    { "bemuehte sich stets", "„bemüht“-Code: angestrengt, aber nicht erfolgreich." },
} };

constexpr std::array<std::string_view, 2> thanks = { "danken", "bedanken" };
constexpr std::array<std::string_view, 5> regret_or_wishes
    = { "bedauern", "bedauert", "wuenschen", "alles gute", "viel erfolg" };
constexpr std::array<std::string_view, 9> no_coding_statements
    = { "keine codierung", "keine codierungen", "keinen code", "keinen geheimcode", "keine geheimcodes",
          "keine geheimzeichen", "frei von codierung", "ohne codierung", "keine verschluesselten" };

std::string_view label(std::uint8_t note)
{
    switch (note) {
    case 6:
        return "sehr gut";
    case 5:
        return "gut";
    case 4:
        return "befriedigend";
    case 3:
        return "genügend / ausreichend";
    case 2:
        return "mangelhaft";
    default:
        return "ungenügend";
    }
}

bool has(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

template<std::size_t N> bool has_any(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); });
}

template<std::size_t N> int count_present(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); }));
}

// Folded, with every run of white space made one blank, so line breaks and double
// blanks inside a formula do not hide it.
std::string normalise(std::string_view text)
{
    auto const folded = text::fold_umlauts(text);
    std::string_view view = folded;
    std::string normalised;
    normalised.reserve(folded.size());
    std::size_t offset = 0;
    while (offset < view.size()) {
        std::size_t start = offset;
        std::size_t end = offset;
        while (offset < view.size()) {
            if (unicode::is_white_space(unicode::decode_next(view, offset)))
                break;
            end = offset;
        }
        if (end > start) {
            if (!normalised.empty())
                normalised += ' ';
            normalised += view.substr(start, end - start);
        }
    }
    return normalised;
}

std::optional<std::string_view> overall_label(int positive, int weakening)
{
    if (positive == 0 && weakening == 0)
        return std::nullopt;
    if (weakening >= 2)
        return "beschreibend eher kritisch (Codes/Abschwächungen erkannt)";
    if (positive >= 5)
        return "beschreibend sehr positiv (≈ sehr gut)";
    if (positive >= 3)
        return "beschreibend positiv (≈ gut)";
    if (positive >= 1)
        return "beschreibend solide";
    return "gemischt";
}

}

ZeugnisReport decode_certificate_language(std::string_view text)
{
    ZeugnisReport report;
    auto const normalised = normalise(text);
    report.chars = unicode::code_point_count(text);

    for (auto const& formula : formulas) {
        if (!has(normalised, formula.formel))
            continue;
        bool overlaps_a_note = std::any_of(report.notes.begin(), report.notes.end(), [&](ZeugnisNote const& note) {
            return has(formula.formel, note.formel) || has(note.formel, formula.formel);
        });
        if (overlaps_a_note)
            continue;
        report.notes.push_back(ZeugnisNote { formula.formel, formula.note, label(formula.note) });
    }
    for (auto const& note : report.notes) {
        if (!report.best_note || note.note > *report.best_note)
            report.best_note = note.note;
    }

    report.beschreibend
        = overall_label(count_present(normalised, positive_terms), count_present(normalised, weakening_terms));

    for (auto const& phrase : coded_phrases) {
        if (has(normalised, phrase.phrase))
            report.flags.push_back(phrase);
    }
    report.schluss_warm = has_any(normalised, thanks) && has_any(normalised, regret_or_wishes);
    report.keine_codierung = has_any(normalised, no_coding_statements);
    return report;
}

Json to_json(ZeugnisReport const& report)
{
    Json json = Json::object();
    Json notes = Json::array();
    for (auto const& note : report.notes) {
        Json entry = Json::object();
        entry["formel"] = note.formel;
        entry["note"] = note.note;
        entry["bezeichnung"] = note.bezeichnung;
        notes.push_back(std::move(entry));
    }
    json["notes"] = std::move(notes);
    json["best_note"] = report.best_note ? Json(*report.best_note) : Json(nullptr);
    Json flags = Json::array();
    for (auto const& flag : report.flags) {
        Json entry = Json::object();
        entry["phrase"] = flag.phrase;
        entry["bedeutung"] = flag.bedeutung;
        flags.push_back(std::move(entry));
    }
    json["flags"] = std::move(flags);
    json["schluss_warm"] = report.schluss_warm;
    json["keine_codierung"] = report.keine_codierung;
    json["chars"] = report.chars;
    json["beschreibend"] = report.beschreibend ? Json(*report.beschreibend) : Json(nullptr);
    return json;
}

Json to_json(NamedZeugnisReport const& named)
{
    Json json = Json::object();
    json["name"] = named.name;
    json["report"] = to_json(named.report);
    return json;
}

}
