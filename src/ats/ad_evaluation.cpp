/*
 * Measures the ad analysis against hand-labelled ads and CVs. report_figures compares each ad's
 * marked keywords, requested documents, employer and title with what the extraction reads from the
 * ad's text. It also checks that each CV scores higher on the ads it fits than on the ads near
 * them. Every comparison adds one case to a right/total tally, and print writes one tally per
 * line. read_cvs loads the CV files through parse_cv in sorted path order.
 */
#include "ats/ad_evaluation.h"

#include "ats/ad_employer.h"
#include "ats/analysis.h"
#include "ats/keywords.h"
#include "ats/requested_documents.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace merovant::ats::corpus {

namespace {

// A fixed clock, so that the plausibility checks inside the analysis do not depend on the day.
constexpr std::int64_t evaluation_time = 1'800'000'000;

// Splits a comma list into trimmed items and drops empty ones and "-". The loop runs while start
// <= size, so the item after the last comma is read too. For "a, -,b" it gives {"a", "b"}, and an
// empty value gives no items.
std::vector<std::string> list_of(std::string_view value)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= value.size()) {
        auto const comma = std::min(value.find(',', start), value.size());
        auto const item = unicode::trim(value.substr(start, comma - start));
        if (!item.empty() && item != "-")
            items.emplace_back(item);
        start = comma + 1;
    }
    return items;
}

// The keywords the marks name: the runs of keyword bytes, each with whether a must-have.
struct MarkedKeyword {
    // The run's text with umlauts folded; words holds its folded words, each of which can match a
    // hit on its own.
    std::string folded;
    std::vector<std::string> words;
    bool must_have;
};

// A keyword is one run of consecutive bytes whose mark has the keyword flag. Its part and welcome
// flag are taken from its first byte, and only runs in the req or nice part are kept. Requires
// marks to have an entry for every byte of text.
std::vector<MarkedKeyword> marked_keywords(LabelledAd const& ad)
{
    std::vector<MarkedKeyword> keywords;
    auto const req = label_index("req");
    auto const nice = label_index("nice");
    for (std::size_t index = 0; index < ad.text.size();) {
        if (!ad.marks[index].keyword) {
            ++index;
            continue;
        }
        std::size_t end = index;
        while (end < ad.text.size() && ad.marks[end].keyword)
            ++end;
        auto const& marks = ad.marks[index];
        if (marks.part == req || marks.part == nice) {
            MarkedKeyword keyword;
            keyword.folded = text::fold_umlauts(ad.text.substr(index, end - index));
            for (auto const& word : text::tokenize_words(keyword.folded))
                keyword.words.push_back(word.folded);
            // Must-have depends only on the welcome flag, whichever of the two parts the run is
            // in.
            keyword.must_have = !marks.welcome;
            keywords.push_back(std::move(keyword));
        }
        index = end;
    }
    return keywords;
}

// A hit names a keyword when its norm equals the whole folded keyword or any single word of it.
bool names(MarkedKeyword const& keyword, KeywordHit const& hit)
{
    if (keyword.folded == hit.norm)
        return true;
    return std::find(keyword.words.begin(), keyword.words.end(), hit.norm) != keyword.words.end();
}

// Keeps only the alphabetic code points of the umlaut-folded text, so spaces, punctuation and
// figures never decide a comparison.
std::string letters_of(std::string_view text)
{
    std::string letters;
    auto const folded = text::fold_umlauts(text);
    for (std::size_t offset = 0; offset < folded.size();) {
        auto const start = offset;
        char32_t const c = unicode::decode_next(folded, offset);
        if (unicode::is_alphabetic(c))
            letters.append(folded, start, offset - start);
    }
    return letters;
}

void count(learn::Tally& tally, bool right)
{
    ++tally.total;
    tally.right += right ? 1 : 0;
}

}

// The header is everything before the first "\n---\n", so that line must follow at least one line.
// Lines that are not "# key: value" and unknown keys are skipped. A repeated key keeps its last
// value.
std::expected<LabelledCv, std::string> parse_cv(std::string_view id, std::string_view file)
{
    LabelledCv cv;
    cv.id = id;
    auto const cut = file.find("\n---\n");
    if (cut == std::string_view::npos)
        return std::unexpected(std::string("keine Zeile \"---\""));
    // cut + 1 keeps the newline of the last header line; the text starts after the five bytes of
    // the separator.
    auto header = file.substr(0, cut + 1);
    cv.text = file.substr(cut + 5);
    while (!header.empty()) {
        auto const end = header.find('\n');
        auto const line = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view {} : header.substr(end + 1);
        auto const colon = line.find(": ");
        if (!line.starts_with("# ") || colon == std::string_view::npos)
            continue;
        auto const key = line.substr(2, colon - 2);
        auto const value = line.substr(colon + 2);
        if (key == "lang")
            cv.language = value;
        else if (key == "fits")
            cv.fits = list_of(value);
        else if (key == "near")
            cv.near = list_of(value);
    }
    return cv;
}

std::expected<std::vector<LabelledCv>, std::string> read_cvs(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // Passing an error code makes an unreadable folder, or a failing step, end the loop and come
    // back as an error instead of an exception.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".cv")
            paths.push_back(it->path());
    }
    if (error)
        return std::unexpected("Ordner nicht lesbar: " + folder.string() + ": " + error.message());
    // Sorting makes the CV order, and so the first error reported, the same on every run.
    std::sort(paths.begin(), paths.end());
    std::vector<LabelledCv> cvs;
    for (auto const& path : paths) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened reads as empty, so parse_cv rejects it for lacking the
        // "---" line.
        std::string const text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        auto cv = parse_cv(path.stem().string(), text);
        if (!cv)
            return std::unexpected(path.string() + ": " + cv.error());
        cvs.push_back(std::move(*cv));
    }
    return cvs;
}

ReportFigures report_figures(std::span<LabelledAd const> ads, std::span<LabelledCv const> cvs)
{
    ReportFigures figures;
    for (auto const& ad : ads) {
        auto const keywords = marked_keywords(ad);
        auto const hits = extract_keywords(ad.text);
        // Two directions per ad: how many must-haves the analysis marks required, and how many
        // required hits are must-haves. Each is counted under "all" and under the ad's language.
        for (auto const& keyword : keywords) {
            if (!keyword.must_have)
                continue;
            bool const required = std::any_of(
                hits.begin(), hits.end(), [&](KeywordHit const& hit) { return hit.required && names(keyword, hit); });
            count(figures.must_haves_required["all"], required);
            count(figures.must_haves_required[ad.language], required);
        }
        for (auto const& hit : hits) {
            if (!hit.required)
                continue;
            bool const must_have = std::any_of(keywords.begin(), keywords.end(),
                [&](MarkedKeyword const& keyword) { return keyword.must_have && names(keyword, hit); });
            count(figures.required_are_must_haves["all"], must_have);
            count(figures.required_are_must_haves[ad.language], must_have);
        }

        // documents_found counts labelled documents the extraction finds; documents_right counts
        // found documents that are labelled.
        auto const documents = extract_requested_documents(ad.text);
        for (auto const& document : ad.documents)
            count(figures.documents_found, std::find(documents.begin(), documents.end(), document) != documents.end());
        for (auto const& document : documents)
            count(figures.documents_right,
                std::find(ad.documents.begin(), ad.documents.end(), document) != ad.documents.end());

        auto const employer = employer_of_ad(ad.text);
        auto const expected_employer = letters_of(ad.employer);
        auto const read_employer = letters_of(employer);
        // Right when both are empty, or when the letters read start the labelled ones. For
        // example, reading "Hotel Adler" for "Hotel Adler, Grindelwald" gives "HotelAdler", a
        // prefix of "HotelAdlerGrindelwald".
        count(figures.employer,
            expected_employer.empty() ? read_employer.empty()
                                      : !read_employer.empty() && expected_employer.starts_with(read_employer));

        auto const title = letters_of(detect_job_title(ad.text));
        // Unlike the employer, an empty title read is never right, even when the label is empty.
        count(figures.title, !title.empty() && letters_of(ad.title).starts_with(title));
    }

    std::map<std::string, LabelledAd const*, std::less<>> by_id;
    for (auto const& ad : ads)
        by_id[ad.id] = &ad;
    for (auto const& cv : cvs) {
        std::map<std::string, std::uint32_t, std::less<>> scores;
        // Caches each ad's score per CV, so an ad named in several pairs is analysed once. An id
        // with no ad gives no score, and its pairs are skipped.
        auto score_of = [&](std::string const& id) -> std::optional<std::uint32_t> {
            auto const ad = by_id.find(id);
            if (ad == by_id.end())
                return std::nullopt;
            auto const known = scores.find(id);
            if (known != scores.end())
                return known->second;
            auto const score = analyze_cv_against_job(cv.text, ad->second->text, evaluation_time).score;
            scores[id] = score;
            return score;
        };
        bool all_right = true;
        bool any = false;
        for (auto const& fit : cv.fits) {
            auto const fit_score = score_of(fit);
            for (auto const& near : cv.near) {
                auto const near_score = score_of(near);
                if (!fit_score || !near_score)
                    continue;
                any = true;
                // Strictly higher: a tie counts as wrong.
                bool const right = *fit_score > *near_score;
                all_right = all_right && right;
                count(figures.cv_pairs, right);
            }
        }
        // A CV is counted only when at least one of its pairs had both scores.
        if (any)
            count(figures.cvs, all_right);
    }
    return figures;
}

void ReportFigures::print(std::ostream& out) const
{
    auto line = [&out](std::string_view name, learn::Tally const& tally) {
        char buffer[160];
        // The precision from name.size() reads the string_view without needing a terminating null.
        // The width pads the name to 36 bytes, and snprintf cuts any line longer than the buffer.
        std::snprintf(buffer, sizeof buffer, "  %-36.*s %5.1f %%  (%zu/%zu)\n", static_cast<int>(name.size()),
            name.data(), tally.share() * 100.0, tally.right, tally.total);
        out << buffer;
    };
    out << "Bericht über die gekennzeichneten Inserate:\n";
    // The map keeps its keys sorted, so "all" is printed among the languages in that order.
    for (auto const& [language, tally] : must_haves_required)
        line("Muss-Schlagwörter als Pflicht, " + language, tally);
    for (auto const& [language, tally] : required_are_must_haves)
        line("Pflicht-Schlagwörter sind Muss, " + language, tally);
    line("verlangte Unterlagen gefunden", documents_found);
    line("gefundene Unterlagen verlangt", documents_right);
    line("Arbeitgeber richtig", employer);
    line("Titel richtig", title);
    line("CV-Paare richtig geordnet", cv_pairs);
    line("CVs ganz richtig geordnet", cvs);
}

}
