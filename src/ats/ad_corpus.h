#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The labelled ads from which the ad's reading learns (corpus/ads/README.md): each file is
// an ad as it would be pasted, line by line, with the part of every line and marks for
// keywords, welcome clauses and documents. Reading a file gives the ad's own text and, for
// every byte of it, what the marks say of it.
namespace merovant::ats::corpus {

// What a byte of the ad's text is, by the marks around it.
struct ByteMarks {
    // The content or heading label of its part ("req", "h-offer"); an index into `labels()`.
    std::uint8_t part = 0;
    // Inside "[…]": a keyword.
    bool keyword = false;
    // Inside "{?…}" (a welcome clause of a requirement) or a "nice" line outside "{!…}".
    bool welcome = false;
    // Inside "<…>": the words of a label that heads what follows.
    bool label = false;
};

struct LabelledAd {
    std::string id;
    std::string language;
    std::string family;
    std::string title;
    std::string employer;
    std::vector<std::string> layouts;
    std::vector<std::string> documents;
    // The ad as pasted: the lines' texts without labels and marks, apart by line feeds.
    std::string text;
    // One entry per byte of `text`; a line feed has the part of the line it ends.
    std::vector<ByteMarks> marks;
};

// The labels of the parts, content first, then the headings; index 0 is "other".
[[nodiscard]] std::span<std::string_view const> labels();
[[nodiscard]] std::uint8_t label_index(std::string_view label);
[[nodiscard]] bool is_heading_label(std::string_view label);

[[nodiscard]] std::expected<LabelledAd, std::string> parse_ad(std::string_view id, std::string_view file);
[[nodiscard]] std::expected<LabelledAd, std::string> read_ad(std::filesystem::path const&);
// Every "*.ad" file under the folder, in the order of their paths.
[[nodiscard]] std::expected<std::vector<LabelledAd>, std::string> read_ads(std::filesystem::path const& folder);

}
