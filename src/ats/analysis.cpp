#include "ats/analysis.h"

#include "ats/ad_parts.h"
#include "ats/ad_reading.h"
#include "ats/diploma_words.h"
#include "ats/diplomas.h"
#include "ats/requested_documents.h"
#include "ats/skill_keywords.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace merovant::ats {

namespace {

enum class Coverage {
    Present,
    Implicit,
    Missing,
};

// The folded title cut at every character that is not a letter or numeral, pieces of
// more than three characters, in order.
std::vector<std::string> title_words(std::string_view job_title)
{
    std::string const folded = text::fold_umlauts(job_title);
    std::vector<std::string> words;
    std::string piece;
    std::size_t piece_length = 0;
    auto finish = [&] {
        if (piece_length > 3)
            words.push_back(piece);
        piece.clear();
        piece_length = 0;
    };
    std::size_t offset = 0;
    while (offset < folded.size()) {
        std::size_t const here = offset;
        char32_t code_point = unicode::decode_next(folded, offset);
        if (unicode::is_alphanumeric(code_point) && code_point != U'\uFFFD') {
            piece.append(folded, here, offset - here);
            ++piece_length;
        } else {
            finish();
        }
    }
    finish();
    return words;
}

// What a longer word may add to a shorter one and still be a form of it: an ending of
// number, case or gender ("Logistiker", "Elektrikerin", "électricienne", "mediterranea",
// "developers") or a figure ("Python3"). Anything else makes another word: a verb of a
// noun ("arbeitest", "plant"), a person of a thing ("Mitarbeiterin" of "Mitarbeit",
// "Lehrer" of "Lehre"), a compound ("Pflegeheim") or a noun of a verb ("Marketing" of
// "Market").
bool is_form_ending(std::string_view rest)
{
    constexpr std::array<std::string_view, 18> endings { "", "e", "n", "en", "s", "es", "er", "em", "ern", "nen", "in",
        "innen", "ne", "nne", "a", "o", "i", "ed" };
    return std::find(endings.begin(), endings.end(), rest) != endings.end()
        || std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the longer of two words adds to the shorter one when it begins with it.
std::optional<std::string_view> added_part(std::string_view a, std::string_view b)
{
    std::string_view const shorter = a.size() < b.size() ? a : b;
    std::string_view const longer = a.size() < b.size() ? b : a;
    if (!longer.starts_with(shorter))
        return std::nullopt;
    return longer.substr(shorter.size());
}

std::uint32_t percent(float part, float whole)
{
    float const share = part / whole * 100.0f;
    if (!(share > 0.0f))
        return 0;
    float const rounded = std::round(share);
    if (rounded >= 4294967295.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

void sort_hits(std::vector<KeywordHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](KeywordHit const& a, KeywordHit const& b) {
        if (a.required != b.required)
            return a.required;
        if (a.weight > b.weight)
            return true;
        if (b.weight > a.weight)
            return false;
        return a.count > b.count;
    });
}

std::string summary_of(AtsReport const& report)
{
    std::size_t const present = report.present.size();
    std::size_t const implicit = report.implicit.size();
    std::size_t const missing = report.missing.size();
    std::string tier;
    if (report.score < 50)
        tier = "Da geht noch viel - bau die fehlenden, zutreffenden Begriffe ein.";
    else if (report.score < 75)
        tier = "Solide Basis, aber wichtige Begriffe fehlen noch.";
    else
        tier = "Stark - nur Feinschliff noetig.";
    std::string implicit_note;
    if (implicit > 0) {
        implicit_note = " " + std::to_string(implicit)
            + " Begriff(e) sind sinngemaess belegt, aber nicht woertlich im CV - fuer strikte ATS empfiehlt sich, sie "
              "literal zu ergaenzen.";
    }
    return "Dein CV trifft " + std::to_string(report.score) + "% der erkannten Schlagwoerter ("
        + std::to_string(present + implicit) + "/" + std::to_string(present + implicit + missing) + ") und "
        + std::to_string(report.required_score) + "% der Pflicht-Anforderungen. " + tier + implicit_note;
}

AtsReport analyze(std::string_view cv, std::string_view job, plausibility::PlausibilityReport plausibility_report)
{
    AtsReport report;
    // The ad is read once into its parts; every reading below asks the same parts.
    AdText const ad(job);
    auto keywords = extract_keywords(ad);
    report.job_title = ad.title();

    auto const skills = build_skill_keyword_set();
    auto const title = title_words(report.job_title);
    if (!title.empty()) {
        std::unordered_set<std::string_view> const title_set(title.begin(), title.end());
        std::erase_if(keywords,
            [&](KeywordHit const& hit) { return title_set.contains(hit.norm) && !skills.contains(hit.norm); });
    }

    std::string const folded_cv = text::fold_umlauts(cv);
    std::unordered_set<std::string> cv_words;
    // The CV's words written in capitals: "ES" is a diploma, "es" a pronoun.
    std::unordered_set<std::string> cv_capitals;
    // "Home-Office" and "home office" say where someone worked; their "office" is no MS Office.
    auto const arrangements = key_set({ word_lists::work_arrangement_words() });
    auto const arrangement_phrases
        = cv.empty() ? ByteRanges {} : ByteRanges(phrase_ranges(runs_of(cv), word_lists::work_arrangement_phrases()));
    // The CV's words written with a capital only: a German noun ("Service"), which a word
    // written small in the ad ("services") is no form of.
    std::unordered_set<std::string> cv_capitalised;
    std::unordered_set<std::string> cv_small;
    auto const generic_occupations = key_set({ word_lists::generic_occupation_words() });
    for (auto& word : text::tokenize_placed_words(cv)) {
        std::string_view const folded = word.folded;
        if (arrangements.contains(word_key(folded)) || arrangement_phrases.contains(word.start))
            continue;
        (starts_upper_case(word.surface) ? cv_capitalised : cv_small).insert(word.folded);
        std::size_t start = 0;
        for (std::size_t index = 0; index <= folded.size(); ++index) {
            if (index == folded.size() || folded[index] == '-' || folded[index] == '.' || folded[index] == '/') {
                auto const piece = folded.substr(start, index - start);
                // The end of a compound is the thing itself ("Chauffeur-Fähigkeitsausweis" is a
                // Fähigkeitsausweis, "CRM-System" a system), unless it only names a rank
                // ("HR-Fachfrau" is no "Fachfrau" of a care ad, "Lager-Mitarbeiter" no "Mitarbeiter").
                bool const compound_end = start > 0 && index == folded.size() && folded[start - 1] == '-';
                if (index - start >= 2 && (!compound_end || !generic_occupations.contains(word_key(piece))))
                    cv_words.emplace(piece);
                start = index + 1;
            }
        }
        for (auto const& run : runs_of(word.surface)) {
            if (is_capitals(std::string_view(word.surface).substr(run.start, run.end - run.start)))
                cv_capitals.insert(text::fold_umlauts(word.surface.substr(run.start, run.end - run.start)));
        }
        cv_words.insert(std::move(word.folded));
    }
    // A function word of the CV ("vor allem", "es") is no keyword, no form of one and no
    // related term; written in capitals it is an abbreviation ("ES", "IT").
    auto says_something
        = [&](std::string const& word) { return !is_function_word(word_key(word)) || cv_capitals.contains(word); };
    // A word that says nothing of a job by itself ("Mitarbeiterin", "Team") is no form of a
    // longer keyword ("Mitarbeit", "Teams").
    std::unordered_set<std::string_view> const generic_words(
        word_lists::stop_words().begin(), word_lists::stop_words().end());
    auto may_be_form = [&](std::string const& word) {
        return says_something(word) && (!generic_words.contains(word) || skills.contains(word));
    };

    // The related terms, and the same term in the four languages and English ("Deutsch",
    // "allemand", "tedesco", "German"; "EFZ", "CFC", "AFC"), which joins the group of its
    // words that one already has.
    std::unordered_map<std::string, std::size_t> related_group;
    auto const groups = word_lists::related_term_groups();
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (auto word : groups[group])
            related_group.emplace(word_key(word), group);
    }
    std::size_t next_group = groups.size();
    // The related terms of the other languages join their German member's group the same way;
    // a phrase among them ("permis de conduire") is found in the CV's words in its order.
    std::vector<std::pair<std::string_view, std::size_t>> phrase_members;
    for (auto rows :
        { word_lists::same_term_groups(), word_lists::translated_term_groups(), word_lists::trade_groups() }) {
        for (auto row : rows) {
            std::size_t group = next_group;
            for (auto word : row) {
                if (auto known = related_group.find(word_key(word)); known != related_group.end())
                    group = std::min(group, known->second);
            }
            if (group == next_group)
                ++next_group;
            for (auto word : row) {
                related_group.emplace(word_key(word), group);
                if (word.find(' ') != std::string_view::npos)
                    phrase_members.emplace_back(word, group);
            }
        }
    }
    // The CV's words by their keys, one blank apart and between blanks, for the phrases.
    std::string cv_keys = " ";
    for (auto const& run : runs_of(cv)) {
        cv_keys += run.key;
        cv_keys += ' ';
    }
    auto cv_holds_phrase
        = [&](std::string_view phrase) { return cv_keys.find(" " + std::string(phrase) + " ") != std::string::npos; };

    // Every keyword scans the CV words once; their stems, categories and groups are
    // taken once here so the scan is a set look-up where the result is the same.
    std::unordered_map<std::string_view, std::vector<std::string_view>> cv_stems;
    std::unordered_set<std::string_view> cv_driving_categories;
    std::unordered_set<std::size_t> cv_groups;
    // The CV words that a keyword may be the shorter form of.
    std::vector<std::string_view> cv_form_words;
    for (auto const& word : cv_words) {
        if (word.size() >= 4 && may_be_form(word))
            cv_form_words.push_back(word);
        if (!says_something(word))
            continue;
        if (may_be_form(word))
            cv_stems[text::stem_word(word)].push_back(word);
        if (auto category = canonical_driving_category(word))
            cv_driving_categories.insert(*category);
        if (auto group = related_group.find(word_key(word)); group != related_group.end())
            cv_groups.insert(group->second);
    }
    for (auto const& [phrase, group] : phrase_members) {
        if (cv_holds_phrase(phrase))
            cv_groups.insert(group);
    }

    // A form of a CV word that the CV writes only with a capital, for a keyword written small.
    auto capital_only = [&](std::string_view word) {
        std::string const key(word);
        return cv_capitalised.contains(key) && !cv_small.contains(key);
    };
    // A diploma is held only with its trade at its level, in any of the four languages.
    CvDiplomas const cv_diplomas(cv);
    auto coverage_of = [&](std::string_view norm, bool written_small) {
        if (auto diploma = cv_diplomas.coverage_of(norm)) {
            switch (*diploma) {
            case DiplomaCoverage::Same:
                return Coverage::Present;
            case DiplomaCoverage::Translated:
                return Coverage::Implicit;
            case DiplomaCoverage::None:
                return Coverage::Missing;
            }
        }
        if (norm.contains(' ')) {
            // A related term of another language is found by its words ("permis-de-conduire");
            // any other phrase needs its exact words ("MS-Office" is no "ms office").
            auto const group = related_group.find(std::string(norm));
            if (folded_cv.contains(norm) || (group != related_group.end() && cv_holds_phrase(norm)))
                return Coverage::Present;
            return group != related_group.end() && cv_groups.contains(group->second) ? Coverage::Implicit
                                                                                     : Coverage::Missing;
        }
        if (auto category = canonical_driving_category(norm))
            return cv_driving_categories.contains(*category) ? Coverage::Present : Coverage::Missing;
        if (auto exact = cv_words.find(std::string(norm)); exact != cv_words.end() && says_something(*exact))
            return Coverage::Present;
        if (norm.size() >= 4) {
            for (auto word : cv_form_words) {
                auto const added = added_part(norm, word);
                if (added && std::min(word.size(), norm.size()) * 100 / std::max(word.size(), norm.size()) >= 60
                    && is_form_ending(*added) && !(written_small && capital_only(word)))
                    return Coverage::Present;
            }
        }
        // The same stem ("Buchhaltung", "Buchhalter"), unless one word is the other and more
        // ("Lehre", "Lehrer").
        auto const stem = text::stem_word(norm);
        if (auto same = cv_stems.find(stem); stem.size() >= 4 && same != cv_stems.end()) {
            bool const form = std::any_of(same->second.begin(), same->second.end(), [&](std::string_view word) {
                auto const added = added_part(norm, word);
                return (!added || is_form_ending(*added)) && !(word != norm && written_small && capital_only(word));
            });
            if (form)
                return Coverage::Present;
        }
        if (auto group = related_group.find(word_key(norm));
            group != related_group.end() && cv_groups.contains(group->second))
            return Coverage::Implicit;
        return Coverage::Missing;
    };

    float all = 0.0f;
    float matched = 0.0f;
    float required_all = 0.0f;
    float required_matched = 0.0f;
    for (auto& keyword : keywords) {
        auto const coverage = coverage_of(keyword.norm, !starts_upper_case(keyword.term));
        bool const covered = coverage != Coverage::Missing;
        all += keyword.weight;
        if (covered)
            matched += keyword.weight;
        if (keyword.required) {
            required_all += keyword.weight;
            if (covered)
                required_matched += keyword.weight;
        }
        switch (coverage) {
        case Coverage::Present:
            report.present.push_back(std::move(keyword));
            break;
        case Coverage::Implicit:
            report.implicit.push_back(std::move(keyword));
            break;
        case Coverage::Missing:
            report.missing.push_back(std::move(keyword));
            break;
        }
    }

    report.score = all > 0.0f ? percent(matched, all) : 0;
    report.required_score = required_all > 0.0f ? percent(required_matched, required_all) : report.score;
    sort_hits(report.present);
    sort_hits(report.implicit);
    sort_hits(report.missing);
    report.summary = summary_of(report);

    report.format_warnings = check_cv_format(cv);
    report.plausibility = std::move(plausibility_report);
    report.requested_documents = extract_requested_documents(ad);

    report.title_in_cv
        = std::any_of(title.begin(), title.end(), [&](std::string const& word) { return folded_cv.contains(word); });

    // Terms that stand only far down the CV are easy to miss for a reader who skims.
    constexpr std::size_t maximum_late_terms = 8;
    float const cv_length = folded_cv.empty() ? 1.0f : static_cast<float>(folded_cv.size());
    for (auto const& hit : report.present) {
        if (report.outdated.size() >= maximum_late_terms)
            break;
        std::size_t const offset = folded_cv.find(hit.norm);
        if (offset == std::string::npos)
            continue;
        if (static_cast<float>(offset) / cv_length > 0.6f)
            report.outdated.push_back(hit.term);
    }
    return report;
}

}

AtsReport analyze_cv_against_job(std::string_view cv, std::string_view job)
{
    return analyze(cv, job, plausibility::check_plausibility(cv));
}

AtsReport analyze_cv_against_job(std::string_view cv, std::string_view job, std::int64_t now_unix_seconds)
{
    return analyze(cv, job, plausibility::check_plausibility(cv, now_unix_seconds));
}

}
