#include "ats/ad_employer.h"

#include "ats/ad_header.h"
#include "ats/ad_parts.h"
#include "ats/ad_reading.h"
#include "ats/part_words.h"
#include "ats/vocabulary.h"
#include "core/unicode.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace merovant::ats {

namespace {

// Small words inside a name, between its capitalised words: "Banque Cantonale de Genève",
// "Gasthof zum Löwen", "Müller und Partner", "Ospedale Regionale di Lugano"; the articles of
// the four languages before a name's own words: "Cooperativa Sociale Il Ponte", "Stiftung Die
// Brücke".
constexpr std::string_view name_joints[] = { "de", "di", "du", "des", "del", "della", "delle", "dei", "degli", "d",
    "la", "le", "les", "l", "il", "lo", "i", "gli", "der", "die", "das", "zum", "zur", "am", "an", "und", "et", "e",
    "ed", "and", "of", "the", "von", "vom", "sur", "sous", "en", "y", "bei", "al", "alla", "ai", "au", "aux" };

// The joints that tie a kind of employer written in lower case to its name: "la commune de
// Bulle", "il comune di Lugano".
constexpr std::string_view place_joints[] = { "de", "di", "du", "des", "del", "della", "d" };

// Abbreviations inside a name, before their point: "St. Gallen", "Müller & Co. KG", "Gebr. Meier".
constexpr std::string_view name_abbreviations[] = { "st", "ste", "sta", "co", "cie", "gebr", "dr" };

// Labels whose value is the employer: "Arbeitgeber: Muster AG", "Employeur : Commune de Bulle".
constexpr std::string_view employer_labels[] = { "arbeitgeber", "arbeitgeberin", "firma", "unternehmen", "betrieb",
    "employeur", "entreprise", "societe", "datore di lavoro", "azienda", "ditta", "societa", "employer", "company" };

// The cantons' letters after a town: "Lyss BE", "Galmiz FR".
constexpr std::string_view canton_codes[] = { "ag", "ai", "ar", "be", "bl", "bs", "fr", "ge", "gl", "gr", "ju", "lu",
    "ne", "nw", "ow", "sg", "sh", "so", "sz", "tg", "ti", "ur", "vd", "vs", "zg", "zh" };

// The endings of a French or Italian adjective that stands between a kind of employer and its
// name: "Azienda agricola Monte Sole", "Clinique dentaire Moser".
constexpr std::string_view kind_adjective_endings[]
    = { "ola", "olo", "ole", "ale", "ali", "aire", "ique", "ico", "ica", "elle", "iere", "ario", "aria" };

// The marks that part a name from its place or from what else its line says.
constexpr std::string_view separators[]
    = { ",", ";", "\xC2\xB7", "|", "\xE2\x80\x94", "\xE2\x80\x93", "-", "/", "\xE2\x80\xA2" };

// How a job search writes a hit's second line: the company, " — " and the place.
constexpr std::string_view hit_separator = " \xE2\x80\x94 ";

// A name line is short: a line of more runs is a sentence, whatever it lacks.
constexpr std::size_t maximum_name_line_runs = 10;
constexpr std::size_t maximum_function_words = 3;
// The head of an ad: its first lines, up to its first heading.
constexpr std::size_t maximum_head_lines = 8;
constexpr std::size_t maximum_place_runs = 5;

bool in_table(std::span<std::string_view const> table, std::string_view key)
{
    return std::find(table.begin(), table.end(), key) != table.end();
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_joint(std::string_view key) { return in_table(name_joints, key); }

bool starts_with_digit(std::string_view key) { return !key.empty() && is_ascii_digit(key.front()); }

bool is_postal_code(std::string_view key)
{
    return key.size() == 4 && key.front() != '0' && std::all_of(key.begin(), key.end(), is_ascii_digit);
}

// Holds the lines of an ad and reads their runs.
class Line {
public:
    explicit Line(std::string_view text)
        : m_line(text)
    {
    }

    AdLine const& ad() const { return m_line; }
    std::vector<LineRun> const& runs() const { return m_line.runs(); }
    std::string_view key(std::size_t index) const { return runs()[index].key; }

    std::string_view word(std::size_t index) const
    {
        auto const& run = runs()[index];
        return m_line.text().substr(run.start, run.end - run.start);
    }

    bool capitalised(std::size_t index) const { return starts_upper_case(word(index)); }

    // The text between the run before `index` and the run at `index`.
    std::string_view gap_before(std::size_t index) const
    {
        auto const& all = runs();
        return m_line.text().substr(all[index - 1].end, all[index].start - all[index - 1].end);
    }

    // The runs at `index` - 1 and `index` belong to one name: blanks between them, a hyphen
    // or an apostrophe without blanks ("Müller-Bau", "L'Atelier"), an ampersand ("Müller &
    // Söhne") or the point of an abbreviation ("St. Gallen").
    bool joined(std::size_t index) const
    {
        auto const gap = gap_before(index);
        auto const inner = unicode::trim(gap);
        if (inner.empty())
            return true;
        // "Swisscom (Schweiz) AG", "Randstad (Schweiz) AG".
        if (inner == "&" || inner == "+" || inner == "(" || inner == ")")
            return true;
        if (inner.size() == gap.size() && (gap == "-" || gap == "'" || gap == "\xE2\x80\x99"))
            return true;
        return inner == "." && in_table(name_abbreviations, key(index - 1));
    }

    // A legal form as companies write it: "AG", "SA", "GmbH", "Sàrl", "Ltd". The "sa" of "sa
    // carrière" or a "Se" that starts an Italian sentence is none.
    bool is_form(std::size_t index) const
    {
        if (is_partnership_form(m_line, index))
            return true;
        if (!is_company_form(key(index)) || !capitalised(index))
            return false;
        return unicode::code_point_count(word(index)) > 2 || is_capitals(word(index));
    }

    bool is_canton(std::size_t index) const { return in_table(canton_codes, key(index)) && is_capitals(word(index)); }

    // A word of a name, not of the sentence around it.
    bool names(std::size_t index) const { return capitalised(index) || starts_with_digit(key(index)); }

    bool is_small_word(std::size_t index) const { return is_filler(key(index)) || is_joint(key(index)); }

    std::string text_of(std::size_t first_run, std::size_t end_byte) const
    {
        auto const begin = runs()[first_run].start;
        return tidy(m_line.text().substr(begin, end_byte - begin));
    }

    static std::string tidy(std::string_view text)
    {
        std::string out;
        for (auto word : text::split_at_white_space(text)) {
            if (!out.empty())
                out += ' ';
            out += word;
        }
        return unicode::repair_utf8(out);
    }

private:
    AdLine m_line;
};

struct NameSpan {
    std::size_t first;
    // Inclusive.
    std::size_t last;
};

// Skips an article or a preposition before a name ("Die Muster AG", "bei der Muster AG");
// a place that leads the name stays ("Basel International Academy"), and a name that is all
// small words keeps its last one ("Die Post AG").
std::size_t without_small_words(Line const& line, std::size_t first, std::size_t end)
{
    // A word joined to the next by "&" or "+" is a partner of the name: "Jobs & More AG".
    auto partner = [&](std::size_t index) {
        if (index + 1 >= end)
            return false;
        auto const gap = unicode::trim(line.gap_before(index + 1));
        return gap == "&" || gap == "+";
    };
    std::size_t start = first;
    auto small = [&](std::size_t index) { return line.is_small_word(index) && !is_place_name(line.key(index)); };
    while (start < end && small(start) && !partner(start))
        ++start;
    if (start < end || end == first)
        return start;
    std::size_t const last = end - 1;
    if (is_function_word(line.key(last)) || is_joint(line.key(last)) || !line.capitalised(last))
        return end;
    return last;
}

// "Baden AG", "Wohlen AG": a town and its canton, not a company.
bool only_places(Line const& line, std::size_t first, std::size_t end)
{
    bool any = false;
    for (std::size_t index = first; index < end; ++index) {
        if (is_joint(line.key(index)))
            continue;
        if (!is_place_name(line.key(index)))
            return false;
        any = true;
    }
    return any;
}

// "& Co. KG" after the legal form.
std::size_t form_end(Line const& line, std::size_t form)
{
    std::size_t last = form;
    while (last + 1 < line.runs().size() && line.joined(last + 1)
        && (line.is_form(last + 1) || line.key(last + 1) == "co" || line.key(last + 1) == "cie"))
        ++last;
    return last;
}

// The name before the legal form at `form` within a sentence: the capitalised words
// joined to it, with the small words between them ("Banque Cantonale de Genève SA").
std::optional<NameSpan> name_before_form(Line const& line, std::size_t form)
{
    // A preposition inside a name follows a kind of employer or a place ("Gasthof zum Löwen",
    // "Gemeinde Muri bei Bern"); "Bewerbungen an Muster Mode AG" names the firm after it.
    constexpr std::array<std::string_view, 5> prepositions { "an", "am", "bei", "zum", "zur" };
    std::size_t start = form;
    for (std::size_t index = form; index > 0 && line.joined(index); --index) {
        std::size_t const before = index - 1;
        if (line.names(before)) {
            bool const after_preposition = before + 1 < form && in_table(prepositions, line.key(before + 1));
            if (after_preposition && !is_kind_of_employer(line.key(before)) && !is_place_name(line.key(before)))
                break;
            start = before;
        } else if (!is_joint(line.key(before))) {
            break;
        }
    }
    start = without_small_words(line, start, form);
    if (start >= form || only_places(line, start, form))
        return std::nullopt;
    // "im Raum Muri AG", "dans la région de Bulle FR": a region and its town with the canton's
    // letters, no firm.
    constexpr std::array<std::string_view, 9> region_words { "raum", "grossraum", "region", "umgebung", "gegend",
        "agglomeration", "regione", "zona", "area" };
    if (in_table(region_words, line.key(start)) && only_places(line, start + 1, form))
        return std::nullopt;
    return NameSpan { start, form_end(line, form) };
}

// On a line of its own the name may start with words in lower case ("Transports publics
// fribourgeois SA"); a small word that is no joint ("Willkommen bei der Muster AG") shows
// that the line says more than the name, whose start is then read as in a sentence.
std::optional<NameSpan> line_name_before_form(Line const& line, std::size_t form)
{
    std::size_t const start = without_small_words(line, 0, form);
    bool whole = start < form && line.capitalised(start) && !only_places(line, start, form);
    for (std::size_t index = start; whole && index < form; ++index) {
        if (index > start && !line.joined(index))
            whole = false;
        else if (!line.names(index) && is_filler(line.key(index)) && !is_joint(line.key(index)))
            whole = false;
    }
    if (whole && line.joined(form))
        return NameSpan { start, form_end(line, form) };
    return name_before_form(line, form);
}

std::optional<std::size_t> first_form(Line const& line)
{
    for (std::size_t index = 0; index < line.runs().size(); ++index) {
        if (line.is_form(index))
            return index;
    }
    return std::nullopt;
}

bool is_separator(std::string_view gap);

// "Cercle scolaire des Trois-Rivières", "Ecole primaire de Bulle": a word written small after
// the kind, before a joint and the name.
bool adjective_before_name(Line const& line, std::size_t index)
{
    auto const& runs = line.runs();
    return index + 2 < runs.size() && !line.capitalised(index) && !is_filler(line.key(index))
        && is_joint(line.key(index + 1)) && line.joined(index + 1) && line.joined(index + 2)
        && (line.capitalised(index + 2)
            || (is_joint(line.key(index + 2)) && index + 3 < runs.size() && line.capitalised(index + 3)));
}

// "Azienda agricola Monte Sole", "Établissement primaire et secondaire de Cossonay": the
// adjectives written small right after the kind, joined by "et", "e" or "und", before the name
// or the joint that leads to it. The run after the last adjective, if a name follows.
std::optional<std::size_t> after_kind_adjectives(Line const& line, std::size_t index)
{
    constexpr std::array<std::string_view, 5> ands { "et", "e", "ed", "und", "and" };
    auto const& runs = line.runs();
    auto adjective = [&](std::size_t at) {
        auto const key = line.key(at);
        return at < runs.size() && line.joined(at) && !line.capitalised(at) && !is_filler(key)
            && std::any_of(std::begin(kind_adjective_endings), std::end(kind_adjective_endings),
                [&](std::string_view ending) { return key.size() > ending.size() + 2 && key.ends_with(ending); });
    };
    if (!adjective(index))
        return std::nullopt;
    std::size_t at = index + 1;
    while (at < runs.size()) {
        if (adjective(at))
            ++at;
        else if (in_table(ands, line.key(at)) && line.joined(at) && at + 1 < runs.size() && adjective(at + 1))
            at += 2;
        else
            break;
    }
    if (at >= runs.size() || !line.joined(at))
        return std::nullopt;
    if (line.names(at) && !is_function_word(line.key(at)))
        return at;
    if (is_joint(line.key(at)) && at + 1 < runs.size() && line.joined(at + 1) && line.capitalised(at + 1))
        return at;
    return std::nullopt;
}

// A kind of employer with its name: "Spital Thun", "Hotel Adler", "Muster Treuhand",
// "Commune de Bulle", "Ospedale Regionale di Lugano". The kind alone ("im Spital") is no
// name.
std::optional<NameSpan> organisation_name(Line const& line)
{
    auto const& runs = line.runs();
    for (std::size_t kind = 0; kind < runs.size(); ++kind) {
        if (!is_kind_of_employer(line.key(kind)))
            continue;
        bool const capitalised = line.capitalised(kind);
        if (!capitalised
            && !(kind + 2 < runs.size() && in_table(place_joints, line.key(kind + 1)) && line.capitalised(kind + 2)))
            continue;
        // "la commune de Bulle" names the commune; "una fondazione di Lugano", "une association
        // de Sion" only says what kind of employer it is.
        if (!capitalised && kind > 0 && in_table(word_lists::indefinite_articles(), line.key(kind - 1)))
            continue;
        std::size_t first = kind;
        // A place may lead the name ("Zurich International School"); an article or a
        // preposition does not.
        while (capitalised && first > 0 && line.joined(first) && line.capitalised(first - 1)
            && !is_function_word(line.key(first - 1)) && !is_joint(line.key(first - 1)))
            --first;
        std::size_t last = kind;
        for (std::size_t index = kind + 1; index < runs.size() && line.joined(index); ++index) {
            // A capitalised small word ends a name where the line or a mark ends it: "Garderie
            // Les Petits Pas".
            bool const ends_name = index + 1 == runs.size() || is_separator(line.gap_before(index + 1));
            if (line.names(index) && (!is_function_word(line.key(index)) || ends_name))
                last = index;
            else if (capitalised && index == last + 1 && adjective_before_name(line, index))
                ++index;
            else if (auto const after
                = capitalised && index == kind + 1 ? after_kind_adjectives(line, index) : std::nullopt)
                index = *after - 1;
            else if (!is_joint(line.key(index)))
                break;
        }
        std::size_t words = 0;
        for (std::size_t index = first; index <= last; ++index)
            words += is_joint(line.key(index)) ? 0 : 1;
        if (words >= 2)
            return NameSpan { first, last };
    }
    return std::nullopt;
}

bool is_separator(std::string_view gap)
{
    auto const inner = unicode::trim(gap);
    // A hyphen between two words joins them ("Müller-Bau"); with blanks it parts them.
    if (inner == "-" && inner.size() == gap.size())
        return false;
    return in_table(separators, inner);
}

// "Lyss BE", "3250 Lyss", "CH-6900 Lugano", "Zürich", "Affoltern am Albis": places only.
bool is_place_segment(Line const& line, std::size_t first, std::size_t last)
{
    if (last - first + 1 > maximum_place_runs)
        return false;
    bool place = false;
    for (std::size_t index = first; index <= last; ++index) {
        auto const key = line.key(index);
        if (is_postal_code(key) || (key == "ch" && is_capitals(line.word(index))) || line.is_canton(index)) {
            place = true;
            continue;
        }
        if (index > first && is_joint(key))
            continue;
        bool const named_place = is_place_name(key);
        // "Ihr Partner", not a town; "Zug" is both a word and a town.
        if (!line.capitalised(index) || (is_function_word(key) && !named_place))
            return false;
        place = place || named_place;
    }
    return place;
}

// A town the vocabulary does not know, at the end of the line: "Hotel Adler, Gruyères".
bool is_last_word_of_line(Line const& line, std::size_t first, std::size_t last)
{
    constexpr std::size_t maximum_town_runs = 2;
    if (last + 1 != line.runs().size() || last - first + 1 > maximum_town_runs)
        return false;
    for (std::size_t index = first; index <= last; ++index) {
        if (!line.capitalised(index) || is_filler(line.key(index)))
            return false;
    }
    return true;
}

// The byte where the name whose last run is `last` ends: the point of an abbreviation that
// ends it is the name's ("Huber & Co.").
std::size_t name_end(Line const& line, std::size_t last)
{
    std::size_t const end = line.runs()[last].end;
    bool const abbreviated
        = in_table(name_abbreviations, line.key(last)) && end < line.ad().text().size() && line.ad().text()[end] == '.';
    return abbreviated ? end + 1 : end;
}

// The byte where the places beside a name end: ", Lyss BE", " · 3250 Lyss"; what follows
// them (a street, a department, a tagline) is no part of the employer.
std::size_t end_of_places(Line const& line, std::size_t last)
{
    auto const& runs = line.runs();
    std::size_t end = name_end(line, last);
    bool const abbreviated = end != runs[last].end;
    for (std::size_t index = last + 1; index < runs.size();) {
        auto gap = line.gap_before(index);
        if (abbreviated && index == last + 1)
            gap.remove_prefix(1);
        if (!is_separator(gap))
            break;
        std::size_t segment_last = index;
        while (segment_last + 1 < runs.size() && line.joined(segment_last + 1))
            ++segment_last;
        // The owner beside the farm: "Hof Rütiweid, Familie Gerber".
        bool const owner = is_kind_of_employer(line.key(index)) && line.capitalised(index) && segment_last > index;
        if (!owner && !is_place_segment(line, index, segment_last) && !is_last_word_of_line(line, index, segment_last))
            break;
        end = runs[segment_last].end;
        index = segment_last + 1;
    }
    return end;
}

// The employer on a line of its own, with the places beside it.
std::optional<std::string> employer_in_name_line(Line const& line)
{
    std::optional<NameSpan> name;
    if (auto form = first_form(line))
        name = line_name_before_form(line, *form);
    if (!name)
        name = organisation_name(line);
    if (!name)
        return std::nullopt;
    return line.text_of(name->first, end_of_places(line, name->last));
}

// A name standing by itself: from its first word up to the first mark that parts it from
// something else, with the places after that mark.
std::optional<std::string> plain_name(Line const& line)
{
    auto const& runs = line.runs();
    if (runs.empty())
        return std::nullopt;
    std::size_t last = 0;
    while (last + 1 < runs.size() && line.joined(last + 1))
        ++last;
    return line.text_of(0, end_of_places(line, last));
}

// The point of an abbreviation at the end of a name ("Huber & Co.") ends no sentence.
bool ends_as_sentence(Line const& line, std::string_view trimmed)
{
    if (trimmed.ends_with('.') && !line.runs().empty()) {
        auto const& last = line.runs().back();
        if (in_table(name_abbreviations, last.key) && unicode::trim(line.ad().text().substr(last.end)) == ".")
            return false;
    }
    return trimmed.ends_with('.') || trimmed.ends_with('!') || trimmed.ends_with('?') || trimmed.ends_with(':');
}

// A line that can hold nothing but a name and its place: short, no sentence, no label, no
// list item, no heading.
bool is_name_line(Line const& line)
{
    auto const& ad = line.ad();
    auto const& runs = line.runs();
    if (runs.empty() || runs.size() > maximum_name_line_runs || ad.is_list_item()
        || ends_as_sentence(line, ad.trimmed()) || !label_of(ad.trimmed()).empty() || line_role(ad) != LineRole::Text)
        return false;
    auto const small
        = std::count_if(runs.begin(), runs.end(), [](LineRun const& run) { return is_function_word(run.key); });
    return static_cast<std::size_t>(small) <= maximum_function_words;
}

// "Arbeitgeber: Muster AG": the value of a label that names the employer.
std::optional<std::string> labelled_employer(Line const& line)
{
    auto const trimmed = line.ad().trimmed();
    auto const label = label_of(trimmed);
    if (label.empty() || !in_table(employer_labels, word_key(label)))
        return std::nullopt;
    Line const value(trimmed.substr(trimmed.find(':') + 1));
    if (auto name = employer_in_name_line(value))
        return name;
    return plain_name(value);
}

// The employer that a line names by a label or as the whole of what it says.
std::optional<std::string> employer_on_its_line(Line const& line)
{
    if (auto name = labelled_employer(line))
        return name;
    if (is_name_line(line) && names_employer(line.ad()))
        return employer_in_name_line(line);
    return std::nullopt;
}

// The second line of a hit as the job search writes it ("Muster Handels — Zürich"): a
// name in capitals and its place, between the title and a blank line (or the place line of
// a posting: title, employer, place, blank).
bool is_hit_line(std::vector<Line> const& lines, std::size_t index)
{
    auto blank = [&](std::size_t at) { return at >= lines.size() || lines[at].ad().trimmed().empty(); };
    if (blank(index) || !is_name_line(lines[index]) || names_position(lines[index].ad().trimmed())
        || names_only_places(lines[index].ad()))
        return false;
    bool const ends_head = blank(index + 1) || (names_only_places(lines[index + 1].ad()) && blank(index + 2));
    if (!ends_head)
        return false;
    auto const trimmed = lines[index].ad().trimmed();
    Line const company(trimmed.substr(0, trimmed.find(hit_separator)));
    auto const& runs = company.runs();
    if (runs.empty() || !company.capitalised(0))
        return false;
    bool says_a_name = false;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        if (!company.names(run) && !is_joint(company.key(run)))
            return false;
        says_a_name = says_a_name || !is_filler(company.key(run));
    }
    return says_a_name;
}

}

bool is_name_joint(std::string_view key) { return is_joint(key); }

std::string employer_of_ad(std::string_view job) { return AdText(job).employer(); }

namespace {

// "Agence de Carouge", "Filiale Chur City", "Medizinische Klinik": a branch or a department of
// the firm. A name of two words, an adjective and a kind of employer, is a department; one with
// a name of its own ("Psychiatrische Klinik Zugersee") is a firm.
bool names_branch(std::string_view name)
{
    static KeySet const branches = key_set({ word_lists::branch_words() });
    auto const runs = runs_of(name);
    if (std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return branches.contains(run.key); }))
        return true;
    constexpr std::array<std::string_view, 4> adjective_endings { "ische", "ischer", "isches", "ischen" };
    return runs.size() == 2 && is_kind_of_employer(runs[1].key)
        && std::any_of(adjective_endings.begin(), adjective_endings.end(),
            [&](std::string_view ending) { return runs[0].key.ends_with(ending); });
}

}

// The firm named after a client phrase within its sentence.
std::optional<std::string> client_named(std::string_view text)
{
    static PhraseSet const phrases = PhraseSet::of({ word_lists::client_phrases() });
    for (auto sentence : sentences_of(text)) {
        Line const line(sentence);
        auto const found = phrases.first_match(line.runs());
        if (!found)
            continue;
        Line const rest(sentence.substr(line.runs()[found->span.last].end));
        for (std::size_t run = 0; run < rest.runs().size(); ++run) {
            if (!rest.is_form(run))
                continue;
            if (auto span = name_before_form(rest, run))
                return rest.text_of(span->first, name_end(rest, span->last));
        }
        if (auto span = organisation_name(rest))
            return rest.text_of(span->first, name_end(rest, span->last));
    }
    return std::nullopt;
}

namespace {

// The free mail services and the job platforms whose addresses name no employer.
constexpr std::string_view mail_services[] = { "gmail", "googlemail", "bluewin", "gmx", "hotmail", "outlook", "yahoo",
    "icloud", "me", "hispeed", "sunrise", "swissonline", "protonmail", "proton", "web", "yopmail", "jobs", "jobup",
    "jobscout24", "indeed", "linkedin", "xing", "monster", "stepstone", "jobcloud", "example" };

// "velohaus-aarau.ch" is Velohaus Aarau: the name before the top-level domain, its pieces
// apart, each with a capital.
std::string name_of_mail_domain(std::span<std::string const> domains)
{
    for (auto const& domain : domains) {
        auto const last_dot = domain.rfind('.');
        if (last_dot == std::string::npos || last_dot == 0)
            continue;
        auto const host = std::string_view(domain).substr(0, last_dot);
        auto const name = host.substr(host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1);
        if (name.size() < 3 || in_table(mail_services, word_key(name)))
            continue;
        std::string result;
        for (auto const& run : runs_of(name)) {
            auto const piece = name.substr(run.start, run.end - run.start);
            if (!result.empty())
                result += ' ';
            result += piece;
            if (result.back() != ' ' && piece.front() >= 'a' && piece.front() <= 'z')
                result[result.size() - piece.size()] = static_cast<char>(piece.front() - 'a' + 'A');
        }
        if (!result.empty())
            return result;
    }
    return {};
}

}

std::string read_client(AdText const& ad)
{
    for (std::size_t index = 0; index < ad.line_count(); ++index) {
        if (ad.is_blank(index))
            continue;
        if (auto name = client_named(ad.line(index)))
            return std::move(*name);
    }
    return {};
}

std::string read_employer(AdText const& ad)
{
    // The head's lines and the three after it, for the hit line and its neighbours; the
    // rest of the ad is read line by line, none of it kept.
    std::vector<Line> lines;
    for (std::size_t index = 0, non_blank = 0; index < ad.line_count() && non_blank < maximum_head_lines + 3; ++index) {
        lines.emplace_back(ad.line(index));
        non_blank += ad.is_blank(index) ? 0 : 1;
    }
    auto is_blank = [&](std::size_t index) { return lines[index].ad().trimmed().empty(); };

    // The firm the ad names: not the position it seeks ("einen Sachbearbeiter Bauverwaltung"),
    // and a branch or a department only where the ad names no other. The branch of the
    // earliest reading below is kept.
    auto const& title = ad.title();
    std::array<std::optional<std::string>, 3> branches;
    auto take = [&](std::optional<std::string> name, std::size_t reading = 0) -> std::optional<std::string> {
        if (!name || name->empty())
            return std::nullopt;
        if (!title.empty() && (title.find(*name) != std::string::npos || name->find(title) != std::string::npos))
            return std::nullopt;
        if (names_branch(*name)) {
            if (!branches[reading])
                branches[reading] = std::move(name);
            return std::nullopt;
        }
        return name;
    };

    std::size_t first = 0;
    while (first < lines.size() && is_blank(first))
        ++first;
    if (first == lines.size())
        return {};
    // A staffing agency that names its client ("Für unseren Kunden, die Baumann Metallbau AG,
    // suchen wir …", "Pour notre client, Chablais Logistique SA, …", "Our client, Morgarten
    // Biotech AG, …") is the employer in every language: the application goes to the agency,
    // which the user deals with. The client is the employer only where the ad names no agency.
    std::vector<std::string> clients;
    if (auto client = read_client(ad); !client.empty())
        clients.push_back(std::move(client));
    auto take_firm = [&](std::optional<std::string> name, std::size_t reading = 0) -> std::optional<std::string> {
        if (name && std::any_of(clients.begin(), clients.end(), [&](std::string const& client) {
                return client.find(*name) != std::string::npos || name->find(client) != std::string::npos;
            }))
            return std::nullopt;
        return take(std::move(name), reading);
    };
    std::size_t const second = first + 1;
    // A hit's title and company stand in the ad's head, before any heading.
    bool const hit = second < ad.head_end() && !ad.is_heading(first) && is_hit_line(lines, second);
    if (hit && lines[second].ad().trimmed().find(hit_separator) != std::string_view::npos) {
        if (auto name = take_firm(Line::tidy(lines[second].ad().trimmed())))
            return *name;
    }

    // The head: the lines before the first heading.
    std::size_t head_end = first;
    for (std::size_t non_blank = 0; head_end < lines.size(); ++head_end) {
        if (is_blank(head_end))
            continue;
        if (++non_blank > maximum_head_lines || line_role(lines[head_end].ad()) != LineRole::Text)
            break;
        if (auto name = take_firm(employer_on_its_line(lines[head_end])))
            return *name;
    }
    if (hit) {
        if (auto name = take_firm(plain_name(lines[second])))
            return *name;
    }
    lines = {};

    // A line of its own further down (the contact paragraph, the last line); else the first
    // name within a sentence with a legal form ("Die Brunnmatt Logistik AG freut sich auf …"),
    // else the first with a kind of employer ("Das Spital Thun sucht …"). A list item names
    // what the job needs, not who offers it.
    std::optional<std::string> with_form;
    std::optional<std::string> with_kind;
    for (std::size_t index = 0; index < ad.line_count(); ++index) {
        if (ad.is_blank(index))
            continue;
        Line const line(ad.line(index));
        if (index >= head_end) {
            if (auto name = take_firm(employer_on_its_line(line)))
                return *name;
        }
        if (line.ad().is_list_item())
            continue;
        for (std::size_t run = 0; !with_form && run < line.runs().size(); ++run) {
            if (!line.is_form(run))
                continue;
            if (auto span = name_before_form(line, run))
                with_form = take_firm(line.text_of(span->first, name_end(line, span->last)), 1);
        }
        if (!with_kind) {
            if (auto span = organisation_name(line))
                with_kind = take_firm(line.text_of(span->first, name_end(line, span->last)), 2);
        }
    }
    if (with_form)
        return *with_form;
    if (with_kind)
        return *with_kind;
    for (auto& branch : branches) {
        if (branch)
            return *branch;
    }
    if (!clients.empty())
        return clients.front();
    // No line names the firm: the address the application goes to does ("bewerbung@velohaus-
    // aarau.ch" is Velohaus Aarau).
    return name_of_mail_domain(ad.mail_domains());
}

}
