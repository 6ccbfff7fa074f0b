#include "fetch/ad_text.h"

#include "core/unicode.h"
#include "fetch/json_members.h"

#include <libxml/HTMLparser.h>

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
    CharacterReference,
    ThreeOrMoreLineFeeds,
    InvisibleBlock,
    JsonLdBlock,
    ElementTag,
    PageTitle,
    FirstHeading,
    EscapedTag,
    RealTag,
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
    // A decimal, a hexadecimal or a named reference; \d also takes the digits of other
    // scripts, which name no character.
    { R"(&(?:#(\d+)|#[xX]([0-9A-Fa-f]+)|([A-Za-z][A-Za-z0-9]*));)", Options::None },
    { R"(\n{3,})", Options::None },
    { R"(<(script|style|noscript|svg)[^>]*>.*?</(script|style|noscript|svg)>)",
        Options::CaseInsensitive | Options::DotMatchesNewline },
    { R"(<script[^>]*type=["']application/ld\+json["'][^>]*>(.*?)</script>)",
        Options::CaseInsensitive | Options::DotMatchesNewline },
    { R"(<(/?)([A-Za-z][A-Za-z0-9-]*)([^>]*)>)", Options::None },
    { R"(<title\b[^>]*>(.*?)</title\s*>)", Options::CaseInsensitive | Options::DotMatchesNewline },
    { R"(<h([1-6])\b[^>]*>(.*?)</h\1\s*>)", Options::CaseInsensitive | Options::DotMatchesNewline },
    { R"(&lt;/?[A-Za-z][A-Za-z0-9]*(?:\s[^&]*)?/?&gt;)", Options::None },
    { R"(<\s*/?\s*[A-Za-z][A-Za-z0-9]*(?:\s[^>]*)?/?>)", Options::None },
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

void append_code_point(std::string& out, std::uint32_t value)
{
    // Surrogates and values beyond the code space name no character: the reference goes.
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return;
    unicode::append_utf8(out, char32_t(value));
}

// What one reference stands for. The two references a page uses for plain text keep the
// plain characters (a no-break space reads as the blank it stands for between words);
// every other named one is HTML's own, as libxml2's table of HTML entities holds them.
std::string reference_text(regex::Match const& match)
{
    std::string out;
    if (match.matched(1)) {
        auto digits = match.group(1);
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Digits of other scripts and numbers beyond 32 bits name no character either.
        if (error == std::errc() && end == digits.data() + digits.size())
            append_code_point(out, value);
        return out;
    }
    if (match.matched(2)) {
        auto digits = match.group(2);
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (error == std::errc() && end == digits.data() + digits.size())
            append_code_point(out, value);
        return out;
    }
    auto const name = match.group(3);
    if (name == "nbsp")
        return " ";
    if (name == "apos")
        return "'";
    std::string const terminated(name);
    if (auto const* entity = htmlEntityLookup(reinterpret_cast<xmlChar const*>(terminated.c_str()))) {
        append_code_point(out, entity->value);
        return out;
    }
    // A name HTML does not know stays as it was written.
    return std::string(match.text());
}

// Every character reference replaced by its character, in one pass: what a reference
// yields is text, so "&amp;lt;" ends as the text "&lt;" and not as a less-than sign.
std::string decode_character_references(std::string text)
{
    if (text.find('&') == std::string::npos)
        return text;
    auto const* regex = pattern(CharacterReference);
    if (!regex)
        return text;
    return regex->replace_all(text, std::function<std::string(regex::Match const&)>(reference_text));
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

// A description whose HTML was escaped once more than JSON needs ("&lt;p&gt;f&amp;uuml;r")
// holds no tag of its own, only escaped ones: its references are read once to give the
// HTML it stands for.
std::string as_html(std::string const& description)
{
    auto const* escaped = pattern(EscapedTag);
    auto const* real = pattern(RealTag);
    if (!escaped || !real || !escaped->is_match(description) || real->is_match(description))
        return description;
    return decode_character_references(description);
}

std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// The value of a tag's attribute, as written between its quotes (or up to a blank).
std::optional<std::string> attribute_of(std::string_view attributes, std::string_view name)
{
    auto const lower = lower_ascii(attributes);
    std::size_t from = 0;
    while (true) {
        auto found = lower.find(name, from);
        if (found == std::string::npos)
            return std::nullopt;
        from = found + name.size();
        bool const starts_word = found == 0 || lower[found - 1] == ' ' || lower[found - 1] == '\t'
            || lower[found - 1] == '\n' || lower[found - 1] == '\r' || lower[found - 1] == '"'
            || lower[found - 1] == '\'';
        auto position = from;
        while (position < lower.size() && (lower[position] == ' ' || lower[position] == '\t'))
            ++position;
        if (!starts_word || position >= lower.size() || lower[position] != '=')
            continue;
        ++position;
        while (position < lower.size() && (lower[position] == ' ' || lower[position] == '\t'))
            ++position;
        if (position >= lower.size())
            return std::string();
        char const quote = lower[position];
        if (quote == '"' || quote == '\'') {
            auto close = lower.find(quote, position + 1);
            return lower.substr(position + 1, close == std::string::npos ? std::string::npos : close - position - 1);
        }
        auto close = lower.find_first_of(" \t\r\n/", position);
        return lower.substr(position, close == std::string::npos ? std::string::npos : close - position);
    }
}

// Elements inside which a header or a footer belongs to that part of the page (an
// article's heading, a section's notes) rather than to the page around it.
bool is_sectioning(std::string_view name)
{
    return name == "article" || name == "aside" || name == "main" || name == "nav" || name == "section";
}

bool holds_navigation(std::string_view attributes)
{
    auto role = attribute_of(attributes, "role");
    if (!role)
        return false;
    // A role attribute may list fallbacks; the first one a reader knows counts, and every
    // one of ours is known.
    auto const first = role->substr(0, role->find_first_of(" \t\r\n"));
    return first == "navigation";
}

// The page without its navigation, its banner and its footer: every nav element, every
// element whose role is navigation, and the header and footer that stand for the whole
// page (not inside an article, aside, main, nav or section). What such an element holds
// (menus, logins, the site's name, its addresses and rights) is no part of an ad. An
// element that is never closed stays, so a page that forgets a closing tag keeps its text.
std::string without_page_landmarks(std::string_view html)
{
    auto const* regex = pattern(ElementTag);
    if (!regex)
        return std::string(html);
    struct Dropping {
        std::string name;
        std::size_t start = 0;
        int depth = 0;
    };
    std::optional<Dropping> dropping;
    std::vector<std::string> sections;
    std::vector<regex::Span> dropped;
    regex::Subject const subject(html);
    for (auto const& tag : regex->find_all(subject)) {
        bool const closing = !tag.group(1).empty();
        auto const name = lower_ascii(tag.group(2));
        auto const attributes = tag.group(3);
        bool const self_closing = attributes.ends_with('/');
        if (dropping) {
            if (name != dropping->name || self_closing)
                continue;
            dropping->depth += closing ? -1 : 1;
            if (dropping->depth == 0) {
                dropped.push_back({ dropping->start, tag.end() });
                dropping.reset();
            }
            continue;
        }
        if (closing) {
            if (is_sectioning(name)) {
                // A closing tag ends the nearest element of its name, and whatever of the
                // others was left open inside it.
                for (auto open = sections.size(); open > 0; --open) {
                    if (sections[open - 1] == name) {
                        sections.resize(open - 1);
                        break;
                    }
                }
            }
            continue;
        }
        if (self_closing)
            continue;
        bool const landmark = name == "nav" || holds_navigation(attributes)
            || ((name == "header" || name == "footer") && sections.empty());
        if (landmark) {
            dropping = Dropping { name, tag.start(), 1 };
            continue;
        }
        if (is_sectioning(name))
            sections.push_back(name);
    }
    if (dropped.empty())
        return std::string(html);
    std::string out;
    out.reserve(html.size());
    std::size_t position = 0;
    for (auto const& span : dropped) {
        out.append(html.substr(position, span.start - position));
        // The element's place stays a break between the words around it.
        out += ' ';
        position = span.end;
    }
    out.append(html.substr(position));
    return out;
}

// The page without its title when its first heading says the same: the title of a job
// page names the job, and so does the heading above the ad, which the text keeps.
std::string without_repeated_title(std::string html)
{
    auto const* title_pattern = pattern(PageTitle);
    auto const* heading_pattern = pattern(FirstHeading);
    if (!title_pattern || !heading_pattern)
        return html;
    auto title = title_pattern->find(html);
    if (!title)
        return html;
    auto heading = heading_pattern->find(html, title->end());
    if (!heading)
        return html;
    auto const title_text = html_to_text(title->group(1));
    if (title_text.empty() || unicode::to_lower(title_text) != unicode::to_lower(html_to_text(heading->group(2))))
        return html;
    return html.substr(0, title->start()) + " " + html.substr(title->end());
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
        out += html_to_text(as_html(*description));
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

    text = decode_character_references(std::move(text));

    text = normalise_lines(resolve_block_starts(text));
    text = replace_all(std::move(text), ThreeOrMoreLineFeeds, "\n\n");
    return std::string(unicode::trim(text));
}

std::string page_text_from_html(std::string_view html)
{
    auto visible = replace_all(std::string(html), InvisibleBlock, " ");
    return html_to_text(without_repeated_title(without_page_landmarks(visible)));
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
