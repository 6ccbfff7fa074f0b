#include "fetch/ad_text.h"

#include "core/unicode.h"
#include "fetch/json_members.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace merovant::fetch {

namespace {

using regex::Options;

enum PatternIndex : std::size_t {
    LineBreak,
    ListItem,
    ClosingBlock,
    OpeningBlock,
    ClosingCell,
    AnyTag,
    NumericReference,
    ThreeOrMoreLineFeeds,
    InvisibleBlock,
    JsonLdBlock,
    PatternCount,
};

constexpr std::array<PatternSource, PatternCount> pattern_sources { {
    { R"(<\s*br\s*/?>)", Options::CaseInsensitive },
    { R"(<\s*li[^>]*>)", Options::CaseInsensitive },
    { R"(</\s*(p|div|li|ul|ol|tr|h[1-6]|title|header|footer|section|article|main|aside|nav|table|thead|tbody|tfoot|dl|dt|dd|blockquote|pre|figure|figcaption|form|fieldset|address|caption|legend|details|summary|hgroup)\s*>)",
        Options::CaseInsensitive },
    { R"(<\s*(p|div|ul|ol|tr|h[1-6]|title|header|footer|section|article|main|aside|nav|table|dl|dt|dd|blockquote|pre|figure|figcaption|form|fieldset|address|caption|legend|details|summary|hgroup|hr|body)\b[^>]*>)",
        Options::CaseInsensitive },
    { R"(</\s*(td|th)\s*>)", Options::CaseInsensitive },
    { R"(<[^>]+>)", Options::None },
    { R"(&#(\d+);)", Options::None },
    { R"(\n{3,})", Options::None },
    { R"(<(script|style|noscript|svg)[^>]*>.*?</(script|style|noscript|svg)>)",
        Options::CaseInsensitive | Options::DotMatchesNewline },
    { R"(<script[^>]*type=["']application/ld\+json["'][^>]*>(.*?)</script>)",
        Options::CaseInsensitive | Options::DotMatchesNewline },
} };

// Compiled once and shared; a compiled pattern is only read while matching.
regex::Regex const* pattern(PatternIndex index)
{
    static auto const compiled = [] {
        std::vector<std::optional<regex::Regex>> all;
        for (auto const& source : pattern_sources) {
            auto regex = regex::Regex::compile(source.pattern, source.options);
            all.push_back(regex ? std::optional<regex::Regex>(std::move(*regex)) : std::nullopt);
        }
        return all;
    }();
    auto const& entry = compiled[index];
    return entry ? &*entry : nullptr;
}

std::string replace_all(std::string text, PatternIndex index, std::string_view replacement)
{
    auto const* regex = pattern(index);
    if (!regex)
        return text;
    return regex->replace_all(text,
        std::function<std::string(regex::Match const&)>([&](regex::Match const&) { return std::string(replacement); }));
}

void replace_text(std::string& text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t position = 0;
    while (true) {
        auto found = text.find(from, position);
        if (found == std::string::npos)
            break;
        out.append(text, position, found - position);
        out.append(to);
        position = found + from.size();
    }
    if (position == 0)
        return;
    out.append(text, position);
    text = std::move(out);
}

std::string decode_numeric_references(std::string text)
{
    auto const* regex = pattern(NumericReference);
    if (!regex)
        return text;
    return regex->replace_all(text, std::function<std::string(regex::Match const&)>([](regex::Match const& match) {
        auto digits = match.group(1);
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        std::string out;
        // Digits of other scripts, numbers beyond 32 bits, surrogates and values beyond
        // the code space name no character: the reference goes away.
        if (error != std::errc() || end != digits.data() + digits.size())
            return out;
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return out;
        unicode::append_utf8(out, char32_t(value));
        return out;
    }));
}

// Where a block element opens, its text starts a line of its own, unless a line starts
// there anyway: "<title>Koch</title><h1>Koch</h1>" reads as two lines, "<p>a</p><p>b</p>"
// as two lines without an empty one between them. The mark stands in for such a break until
// the tags are gone; a mark of the page's own is dropped first.
constexpr char block_start = '\x1E';

std::string resolve_block_starts(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool line_empty = true;
    for (char c : text) {
        if (c == block_start) {
            if (!line_empty)
                out += '\n';
            line_empty = true;
            continue;
        }
        out += c;
        if (c == '\n')
            line_empty = true;
        else if (c != ' ' && c != '\t' && c != '\r')
            line_empty = false;
    }
    return out;
}

std::string normalise_lines(std::string_view text)
{
    std::string out;
    std::size_t start = 0;
    bool first_line = true;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!first_line)
            out += '\n';
        first_line = false;
        bool first_word = true;
        std::size_t offset = 0;
        std::size_t word_start = 0;
        auto flush = [&](std::size_t word_end) {
            if (word_end > word_start) {
                if (!first_word)
                    out += ' ';
                out.append(line.substr(word_start, word_end - word_start));
                first_word = false;
            }
        };
        while (offset < line.size()) {
            auto before = offset;
            auto code_point = unicode::decode_next(line, offset);
            if (unicode::is_white_space(code_point)) {
                flush(before);
                word_start = offset;
            }
        }
        flush(line.size());
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::optional<std::string> place_of(Json const& posting)
{
    auto location = posting.find("jobLocation");
    if (location == posting.end())
        return std::nullopt;
    Json const* chosen = &*location;
    if (chosen->is_array()) {
        if (chosen->empty())
            return std::nullopt;
        chosen = &(*chosen)[0];
    }
    if (!chosen->is_object())
        return std::nullopt;
    auto address = chosen->find("address");
    if (address == chosen->end())
        return std::nullopt;
    auto locality = text_member(*address, "addressLocality");
    auto region = text_member(*address, "addressRegion");
    if (locality && region) {
        if (region->empty() || *region == *locality)
            return locality;
        return *locality + ", " + *region;
    }
    if (region)
        return region;
    return locality;
}

std::string posting_text(Json const& posting)
{
    std::string out;
    if (auto title = text_member(posting, "title"))
        out.append(unicode::trim(*title)).append("\n");
    if (auto organisation = posting.find("hiringOrganization"); organisation != posting.end()) {
        if (auto name = text_member(*organisation, "name"))
            out.append(unicode::trim(*name)).append("\n");
    }
    if (auto place = place_of(posting))
        out.append(*place).append("\n");
    out += '\n';
    if (auto description = text_member(posting, "description"))
        out += html_to_text(*description);
    return std::string(unicode::trim(out));
}

}

std::span<PatternSource const> ad_text_patterns() { return pattern_sources; }

std::string html_to_text(std::string_view html)
{
    std::string text(html);
    std::erase(text, block_start);
    text = replace_all(std::move(text), LineBreak, "\n");
    text = replace_all(std::move(text), ListItem, "\n- ");
    text = replace_all(std::move(text), ClosingBlock, "\n");
    text = replace_all(std::move(text), OpeningBlock, std::string_view(&block_start, 1));
    // The cells of a row stay on its line, a blank apart.
    text = replace_all(std::move(text), ClosingCell, " ");
    text = replace_all(std::move(text), AnyTag, "");

    // The ampersand comes last, so an escaped reference stays a visible reference.
    static constexpr std::pair<std::string_view, std::string_view> references[] = {
        { "&nbsp;", " " },
        { "&lt;", "<" },
        { "&gt;", ">" },
        { "&quot;", "\"" },
        { "&#39;", "'" },
        { "&apos;", "'" },
        { "&ndash;", "\u2013" },
        { "&mdash;", "\u2014" },
        { "&hellip;", "\u2026" },
        { "&amp;", "&" },
    };
    for (auto const& [from, to] : references)
        replace_text(text, from, to);
    if (text.find("&#") != std::string::npos)
        text = decode_numeric_references(std::move(text));

    text = normalise_lines(resolve_block_starts(text));
    text = replace_all(std::move(text), ThreeOrMoreLineFeeds, "\n\n");
    return std::string(unicode::trim(text));
}

std::string page_text_from_html(std::string_view html)
{
    return html_to_text(replace_all(std::string(html), InvisibleBlock, " "));
}

Json const* find_job_posting(Json const& value)
{
    if (value.is_object()) {
        if (auto type = value.find("@type"); type != value.end()) {
            if (type->is_string() && type->get_ref<std::string const&>() == "JobPosting")
                return &value;
            if (type->is_array()) {
                for (auto const& element : *type) {
                    if (element.is_string() && element.get_ref<std::string const&>() == "JobPosting")
                        return &value;
                }
            }
        }
        if (auto graph = value.find("@graph"); graph != value.end() && graph->is_array()) {
            for (auto const& element : *graph) {
                if (auto const* found = find_job_posting(element))
                    return found;
            }
        }
        return nullptr;
    }
    if (value.is_array()) {
        for (auto const& element : value) {
            if (auto const* found = find_job_posting(element))
                return found;
        }
    }
    return nullptr;
}

std::optional<std::string> extract_job_posting_ld_json(std::string_view html)
{
    auto const* regex = pattern(JsonLdBlock);
    if (!regex)
        return std::nullopt;
    for (auto const& block : regex->find_all(html)) {
        auto parsed = json::parse(unicode::trim(block.group(1)));
        if (!parsed)
            continue;
        if (auto const* posting = find_job_posting(*parsed))
            return posting_text(*posting);
    }
    return std::nullopt;
}

}
