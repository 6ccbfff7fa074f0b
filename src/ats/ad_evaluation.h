#pragma once

#include "ats/ad_corpus.h"
#include "learn/evaluation.h"

#include <expected>
#include <filesystem>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// The report-level figures of the analysis on the labelled ads and CVs: how many of the
// must-haves it marks required, how many of its required keywords are must-haves, the
// documents, the employer and the title it reads, and whether every CV scores higher on the
// ads it fits than on the ads near them.
namespace merovant::ats::corpus {

// A CV written for the corpus (corpus/cvs/README.md), with the ads it fits and those near it.
struct LabelledCv {
    std::string id;
    std::string language;
    std::vector<std::string> fits;
    std::vector<std::string> near;
    std::string text;
};

[[nodiscard]] std::expected<LabelledCv, std::string> parse_cv(std::string_view id, std::string_view file);
[[nodiscard]] std::expected<std::vector<LabelledCv>, std::string> read_cvs(std::filesystem::path const& folder);

struct ReportFigures {
    // Per language and for all ("all"): the figures as tallies.
    std::map<std::string, learn::Tally, std::less<>> must_haves_required;
    std::map<std::string, learn::Tally, std::less<>> required_are_must_haves;
    learn::Tally documents_found;
    learn::Tally documents_right;
    learn::Tally employer;
    learn::Tally title;
    // Pairs of an ad a CV fits and an ad near it, where the CV scores higher on the first.
    learn::Tally cv_pairs;
    // CVs whose every pair is in that order.
    learn::Tally cvs;

    void print(std::ostream&) const;
};

[[nodiscard]] ReportFigures report_figures(std::span<LabelledAd const> ads, std::span<LabelledCv const> cvs);

}
