#include "convert/export.h"

#include "convert/docx_writer.h"
#include "convert/kept_lines.h"
#include "convert/pdf_writer.h"
#include "convert/replace_file.h"
#include "core/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace merovant::convert {

namespace {

using Font = PdfWriter::Font;

// Pieces of the text between line feeds; a carriage return stays in its piece, an empty
// text is one empty piece and a final line feed gives a final empty piece.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        auto const feed = text.find('\n');
        pieces.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            return pieces;
        text.remove_prefix(feed + 1);
    }
}

// French sets a space before these marks and after «; a line never starts with one of them.
bool closes_french(std::string_view word)
{
    for (std::string_view mark : { ";", ":", "!", "?", "»" }) {
        if (word.starts_with(mark))
            return true;
    }
    return false;
}

// A space a line may break at: every white space but those that hold their neighbours
// together (the no-break, figure and narrow no-break spaces). A tab and the separators of
// lines and pages are drawn as a space, so they are spaces to break at too.
bool breaks_line(char32_t code_point)
{
    return unicode::is_white_space(code_point) && code_point != 0xA0 && code_point != 0x2007 && code_point != 0x202F;
}

// A word a line may break before, and the space that parts it from the word before (empty
// for the first); a line that goes on with the word keeps that space as it was written.
struct SpacedWord {
    std::string space;
    std::string text;
};

// The text cut at its spaces into the words a line may break between: a space before a
// closing mark of French (";", ":", "!", "?", "»") or after "«" holds its neighbours
// together, also across a run of spaces, so their words stay one. Consecutive spaces give
// empty words, as between any other words.
std::vector<SpacedWord> unbreakable_words(std::string_view text)
{
    std::vector<SpacedWord> parts(1);
    for (std::size_t offset = 0; offset < text.size();) {
        auto const start = offset;
        auto const code_point = unicode::decode_next(text, offset);
        if (breaks_line(code_point))
            parts.push_back({ std::string(text.substr(start, offset - start)), {} });
        else
            parts.back().text += text.substr(start, offset - start);
    }
    // Whether the first part that is not empty from each part on opens with a closing mark,
    // worked out from the end once, so that a run of blanks is walked over once, not once
    // for every blank in it.
    std::vector<bool> closes_next(parts.size() + 1, false);
    for (auto index = parts.size(); index-- > 0;)
        closes_next[index] = parts[index].text.empty() ? closes_next[index + 1] : closes_french(parts[index].text);
    std::vector<SpacedWord> words;
    bool after_opening = false; // the last part that is not empty ends with "«"
    for (std::size_t index = 0; index < parts.size(); ++index) {
        bool const held = !words.empty() && (closes_next[index] || after_opening);
        if (!parts[index].text.empty())
            after_opening = parts[index].text.ends_with("«");
        if (held) {
            words.back().text += parts[index].space;
            words.back().text += parts[index].text;
        } else {
            words.push_back(std::move(parts[index]));
        }
    }
    return words;
}

// Up to this character limit a line's words are first measured together, as the limit
// allows them; beyond it (a field without a limit) word by word.
constexpr std::size_t guessed_characters = 200;

// The grapheme boundaries of a text, as byte offsets, the end included and the start not.
std::vector<std::size_t> grapheme_ends(std::string_view text)
{
    std::vector<std::size_t> ends;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status) || !characters) {
        if (utext)
            utext_close(utext);
        ends.push_back(text.size());
        return ends;
    }
    characters->setText(utext, status);
    for (auto end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next())
        ends.push_back(static_cast<std::size_t>(end));
    utext_close(utext);
    if (ends.empty() || ends.back() != text.size())
        ends.push_back(text.size());
    return ends;
}

// A piece of a word that fits a line, with its width.
struct Piece {
    std::string text;
    double width = 0;
};

// A word in pieces that each fit a line: the longest run of its characters that fits,
// ended after its last hyphen or slash where one stands in it, then the rest alike. A
// word that fits is one piece; a single character wider than a line stands alone.
// `word_width` is the word's whole width, measured already.
std::vector<Piece> cut_to_fit(std::string_view word, double word_width, double available, LineWidth const& width)
{
    if (word_width <= available)
        return { { std::string(word), word_width } };
    auto const ends = grapheme_ends(word);
    std::vector<Piece> pieces;
    std::size_t start = 0; // byte offset of the piece
    std::size_t first = 0; // index into ends of the piece's first character's end
    // The pieces of one word hold about as many characters each, so the search for the
    // next piece's end starts where the last one ended.
    std::size_t guess = 1;
    while (first < ends.size()) {
        // Widths only grow with more characters; a piece of one character always stands.
        std::optional<double> good_width;
        auto piece_fits = [&](std::size_t last) {
            auto const measured = width(word.substr(start, ends[last] - start));
            if (measured > available)
                return false;
            good_width = measured;
            return true;
        };
        std::size_t good = first; // the last character known to fit
        std::size_t bad = ends.size(); // the first character known not to fit
        auto const probe = std::min(first + guess - 1, ends.size() - 1);
        if (probe == first || piece_fits(probe)) {
            good = probe;
            for (std::size_t step = 1; good + step < bad; step *= 2) {
                if (!piece_fits(good + step)) {
                    bad = good + step;
                    break;
                }
                good += step;
            }
        } else {
            bad = probe;
            for (std::size_t step = 1; step < bad - first; step *= 2) {
                if (piece_fits(bad - step)) {
                    good = bad - step;
                    break;
                }
                bad -= step;
            }
        }
        while (good + 1 < bad) {
            auto const middle = good + (bad - good) / 2;
            if (piece_fits(middle))
                good = middle;
            else
                bad = middle;
        }
        guess = good - first + 1;
        auto end = ends[good];
        if (good + 1 < ends.size()) {
            auto const mark = word.substr(start, end - start).find_last_of("-/");
            if (mark != std::string_view::npos && mark > 0) {
                for (auto index = first; index < good; ++index) {
                    if (ends[index] == start + mark + 1) {
                        good = index;
                        end = ends[index];
                        good_width.reset();
                    }
                }
            }
        }
        auto text = word.substr(start, end - start);
        // Every probe that fits moves `good` to it, so a width kept is the piece's own; the
        // single character the search starts from, and a piece cut back to its hyphen, are
        // measured here.
        if (!good_width)
            good_width = width(text);
        pieces.push_back({ std::string(text), *good_width });
        start = end;
        first = good + 1;
    }
    return pieces;
}

std::expected<void, std::string> write_pdf_file(std::filesystem::path const& path, PdfWriter& document)
{
    constexpr std::string_view failed = "PDF-Erstellung fehlgeschlagen: ";
    auto bytes = document.serialise();
    if (!bytes)
        return std::unexpected(std::string(failed) + bytes.error());
    auto written = replace_file(path, *bytes);
    if (!written) {
        if (written.error().step == ReplaceStep::Create)
            return std::unexpected("Datei nicht erstellbar: " + written.error().text);
        return std::unexpected(std::string(failed) + written.error().text);
    }
    return {};
}

// The first character that no installed font holds, and where it stands, as the export's
// message says it.
struct MissingGlyph {
    char32_t character = 0;
    std::string place;
};

std::string missing_glyph_text(MissingGlyph const& missing)
{
    return "Keine installierte Schrift enthält " + describe_character(missing.character) + " (" + missing.place + ")";
}

// The right edge of every line, in millimetres: the page's width less the left margin.
constexpr float right_edge = page_width - 20;

// Text layout of a titled text, in millimetres and points.
constexpr float text_left = 20;
constexpr float text_top = 277;
constexpr float text_bottom = 20;
constexpr float text_line_step = 5.5f;
constexpr float text_font_size = 11;
constexpr std::size_t text_wrap = 95;
// Baselines 277, 271.5, …, 24.
constexpr std::size_t text_page_lines = 47;

// Layout of a CV.
constexpr float cv_top = 282;
constexpr float cv_bottom = 18;
constexpr PdfWriter::Colour dark { 0.1f, 0.1f, 0.1f };
constexpr PdfWriter::Colour accent { 0.06f, 0.32f, 0.19f };
constexpr PdfWriter::Colour grey { 0.27f, 0.27f, 0.27f };
constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// One kind of line of a CV: its font, size and left edge, and the step to the line after.
struct CvStyle {
    Font font;
    float size;
    float x;
    float step;
};

constexpr CvStyle name_style { Font::Bold, 18, 20, 7.6f };
constexpr CvStyle contact_style { Font::Regular, 9.5f, 20, 4.8f };
constexpr CvStyle heading_style { Font::Bold, 11.5f, 20, 5 };
constexpr CvStyle line_a_style { Font::Bold, 10, 20, 4.8f };
constexpr CvStyle line_b_style { Font::Oblique, 9, 20, 4.6f };
constexpr CvStyle bullet_style { Font::Regular, 9.5f, 25, 4.6f };
constexpr CvStyle running_style { Font::Regular, 9.5f, 20, 4.8f };

// An entry's lines in the order they are written, and the height it takes with the space
// after it.
struct CvEntryLines {
    struct Line {
        CvStyle const* style;
        std::string text;
        // The first line of a bullet, which gets the mark.
        bool bullet = false;
    };
    std::vector<Line> lines;
    float height = 0;

    // The height of its first `count` lines.
    float lead(std::size_t count) const
    {
        float height = 0;
        for (std::size_t index = 0; index < std::min(count, lines.size()); ++index)
            height += lines[index].style->step;
        return height;
    }
};

// A CV on its pages: y runs down from the top, and whatever is written first wraps to the
// width that is left right of its edge.
class CvLayout {
public:
    explicit CvLayout(PdfWriter& document)
        : m_document(document)
    {
    }

    std::vector<std::string> wrap(std::string_view text, std::size_t limit, CvStyle const& style)
    {
        return wrap_text(text, limit, right_edge - style.x,
            [&](std::string_view line) { return m_document.text_width(style.font, style.size, line); });
    }

    CvEntryLines entry_lines(CvEintrag const& entry)
    {
        CvEntryLines prepared;
        auto add = [&](CvStyle const& style, std::vector<std::string> lines, bool bullet = false) {
            for (std::size_t index = 0; index < lines.size(); ++index) {
                prepared.lines.push_back({ &style, std::move(lines[index]), bullet && index == 0 });
                prepared.height += style.step;
            }
        };
        std::string const date(unicode::trim(entry.datum));
        std::string const company(unicode::trim(entry.firma));
        std::string line_b;
        if (!date.empty() && !company.empty())
            line_b = date + "  ·  " + company;
        else
            line_b = !date.empty() ? date : company;
        if (auto const titel = unicode::trim(entry.titel); !titel.empty())
            add(line_a_style, wrap(titel, no_limit, line_a_style));
        if (!line_b.empty())
            add(line_b_style, wrap(line_b, no_limit, line_b_style));
        for (auto const& bullet : entry.bullets)
            add(bullet_style, wrap(bullet, 90, bullet_style), true);
        if (!unicode::trim(entry.text).empty())
            add(running_style, wrap(entry.text, 100, running_style));
        prepared.height += 2.6f;
        return prepared;
    }

    void write(CvStyle const& style, float x, float y, std::string_view line)
    {
        auto missing = m_document.write_text(style.font, style.size, x, y, line);
        if (!missing.empty() && !m_missing) {
            constexpr std::size_t shown = 40;
            std::string excerpt(unicode::prefix_code_points(unicode::trim(line), shown));
            m_missing = MissingGlyph { missing.front(), "in „" + excerpt + "“" };
        }
    }

    std::optional<MissingGlyph> const& missing() const { return m_missing; }

private:
    PdfWriter& m_document;
    std::optional<MissingGlyph> m_missing;
};

}

std::vector<std::string> wrap_text(std::string_view text, std::size_t limit, double available, LineWidth const& width)
{
    if (unicode::trim(text).empty())
        return { std::string() };
    auto const words = unbreakable_words(text);
    std::optional<std::pair<std::size_t, double>> measured; // the last word measured alone
    auto word_width = [&](std::size_t index) {
        if (!measured || measured->first != index)
            measured = { index, words[index].text.empty() ? 0.0 : width(words[index].text) };
        return measured->second;
    };
    std::map<std::string, double, std::less<>> space_widths;
    auto space_width = [&](std::string const& space) {
        auto known = space_widths.find(space);
        if (known == space_widths.end())
            known = space_widths.emplace(space, space.empty() ? 0.0 : width(space)).first;
        return known->second;
    };
    auto length_of = [&](std::size_t index) {
        return unicode::code_point_count(words[index].space) + unicode::code_point_count(words[index].text);
    };

    std::vector<std::string> lines;
    std::string line; // begun with its first word, or the last piece of it
    double line_width = 0;
    std::size_t line_length = 0;
    std::size_t next = 0;
    auto begin_line = [&] {
        // Empty words at the start of a line vanish, and the line starts with the next real
        // word.
        while (next < words.size() && words[next].text.empty())
            ++next;
        if (next == words.size())
            return;
        auto pieces = cut_to_fit(words[next].text, word_width(next), available, width);
        for (std::size_t index = 0; index + 1 < pieces.size(); ++index)
            lines.push_back(std::move(pieces[index].text));
        line = std::move(pieces.back().text);
        line_width = pieces.back().width;
        line_length = unicode::code_point_count(line);
        ++next;
    };
    // The line with the words from `next` up to `end`.
    auto longer = [&](std::size_t end) {
        std::string joined = line;
        for (auto index = next; index < end; ++index) {
            joined += words[index].space;
            joined += words[index].text;
        }
        return joined;
    };

    for (begin_line(); !line.empty(); begin_line()) {
        if (limit <= guessed_characters) {
            // A line of a few characters at most: the words the character count allows are
            // measured together, and where they do not fit, the count that does is found by
            // halving, a few measurements of a short line each.
            auto allowed = next;
            for (auto length = line_length; allowed < words.size(); ++allowed) {
                length += length_of(allowed);
                if (length > limit)
                    break;
            }
            auto fitting = next;
            if (allowed > next && width(longer(allowed)) <= available) {
                fitting = allowed;
            } else {
                for (auto too_many = allowed; fitting + 1 < too_many;) {
                    auto const middle = fitting + (too_many - fitting) / 2;
                    if (width(longer(middle)) <= available)
                        fitting = middle;
                    else
                        too_many = middle;
                }
            }
            line = longer(fitting);
            next = fitting;
        } else {
            // A line without a useful character limit (a field that is never wrapped while it
            // fits): each word is measured once, alone, and the line's width is the sum of
            // its words' and spaces' widths, so the time grows with the text however long it
            // is. The line is then measured once as it is drawn; where the sum fell short of
            // that (a space kerned with its neighbour), its last words go on to the next.
            std::vector<std::size_t> ends; // the line's length in bytes before each word it took
            for (; next < words.size(); ++next) {
                auto const length = line_length + length_of(next);
                auto const wider = line_width + space_width(words[next].space) + word_width(next);
                if (length > limit || wider > available)
                    break;
                ends.push_back(line.size());
                line += words[next].space;
                line += words[next].text;
                line_width = wider;
                line_length = length;
            }
            while (!ends.empty() && width(line) > available) {
                line.resize(ends.back());
                ends.pop_back();
                --next;
            }
        }
        lines.push_back(std::move(line));
        line.clear();
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::vector<std::string> wrap_text_by_chars(std::string_view text, std::size_t width)
{
    return wrap_text(text, width, 0, [](std::string_view) { return 0.0; });
}

std::expected<void, std::string> export_text_pdf(
    std::filesystem::path const& path, std::string_view title, std::string_view text, std::string_view author)
{
    constexpr std::string_view font_failed = "Font-Fehler: ";
    auto document = PdfWriter::create(title, author);
    if (!document)
        return std::unexpected("PDF-Erstellung fehlgeschlagen: " + document.error());
    if (auto font = document->add_font(Font::Regular); !font)
        return std::unexpected(std::string(font_failed) + font.error());
    // The title is shown wherever the document is named (a viewer's window, a print's
    // head), so it holds no character that no font can draw either.
    if (auto unknown = document->characters_without_font(Font::Regular, title); !unknown.empty())
        return std::unexpected(std::string(font_failed) + missing_glyph_text({ unknown.front(), "Titel" }));
    auto const width = [&](std::string_view line) { return document->text_width(Font::Regular, text_font_size, line); };
    // The whole text is laid out in lines first, so that a page break can see what follows.
    struct Line {
        std::string text;
        std::size_t number; // of the text's line it is part of, from 1
    };
    std::vector<Line> lines;
    auto const pieces = split_lines(text);
    std::vector<std::size_t> line_counts;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        auto wrapped = wrap_text(pieces[index], text_wrap, right_edge - text_left, width);
        line_counts.push_back(wrapped.size());
        for (auto& line : wrapped)
            lines.push_back({ std::move(line), index + 1 });
    }
    auto const kept = kept_with(pieces, line_counts, text_page_lines);
    std::optional<MissingGlyph> missing;
    float y = text_top;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // A heading or a closing formula goes to the next page with the lines it keeps, when
        // they do not all fit on this one.
        bool const full = y < text_bottom;
        auto const room = full ? 0 : static_cast<std::size_t>((y - text_bottom) / text_line_step) + 1;
        if (full || kept[index] - index + 1 > room) {
            document->new_page();
            y = text_top;
        }
        auto unknown = document->write_text(Font::Regular, text_font_size, text_left, y, lines[index].text);
        if (!unknown.empty() && !missing)
            missing = MissingGlyph { unknown.front(), "Zeile " + std::to_string(lines[index].number) };
        y -= text_line_step;
    }
    // A box in place of a letter would change what the user wrote.
    if (missing)
        return std::unexpected(std::string(font_failed) + missing_glyph_text(*missing));
    return write_pdf_file(path, *document);
}

std::expected<void, std::string> export_docx_text(std::filesystem::path const& path, std::string_view text)
{
    DocxWriter document;
    for (auto piece : split_lines(text))
        document.add_paragraph(piece);
    auto package = document.build();
    if (!package)
        return std::unexpected("DOCX-Erstellung fehlgeschlagen: " + package.error());
    auto written = replace_file(path, *package);
    if (!written) {
        if (written.error().step == ReplaceStep::Create)
            return std::unexpected("Datei nicht erstellbar: " + written.error().text);
        return std::unexpected("DOCX-Erstellung fehlgeschlagen: " + written.error().text);
    }
    return {};
}

std::expected<void, std::string> export_cv_pdf_document(
    std::filesystem::path const& path, CvStruktur const& cv, std::string_view author)
{
    constexpr std::string_view font_failed = "Font: ";
    auto document = PdfWriter::create("Lebenslauf", author.empty() ? unicode::trim(cv.name) : author);
    if (!document)
        return std::unexpected("PDF-Erstellung fehlgeschlagen: " + document.error());
    for (auto font : { Font::Regular, Font::Bold, Font::Oblique }) {
        if (auto added = document->add_font(font); !added)
            return std::unexpected(std::string(font_failed) + added.error());
    }
    CvLayout layout(*document);
    float y = cv_top;
    // Writes one line at y, on a new page when it would reach below the bottom margin: only
    // an entry taller than a page, or an element wider and taller than a page, has such a
    // line; the layout's own breaks keep every other line above it.
    auto write_line = [&](CvStyle const& style, float x, std::string_view line) {
        if (y - style.step < cv_bottom) {
            document->new_page();
            y = cv_top;
        }
        layout.write(style, x, y, line);
    };
    // An element that the layout never wraps while it fits; its further lines each a step
    // below the one before. Leaves y at its last line.
    auto write_element = [&](CvStyle const& style, std::vector<std::string> const& lines) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index > 0)
                y -= style.step;
            write_line(style, style.x, lines[index]);
        }
    };

    // A name wider than the page pushes the contact block down by its further lines.
    document->set_fill_colour(dark);
    write_element(name_style, layout.wrap(cv.name, no_limit, name_style));
    y -= cv_top - 273;

    document->set_fill_colour(grey);
    std::string contact;
    for (std::size_t index = 0; index < cv.kontakt.size(); ++index) {
        if (index > 0)
            contact += "   ·   ";
        contact += cv.kontakt[index];
    }
    for (auto const& line : layout.wrap(contact, 110, contact_style)) {
        write_line(contact_style, contact_style.x, line);
        y -= contact_style.step;
    }
    y -= 3;

    for (auto const& section : cv.abschnitte) {
        std::vector<CvEntryLines> entries;
        for (auto const& entry : section.eintraege)
            entries.push_back(layout.entry_lines(entry));
        auto const heading_lines = layout.wrap(section.titel, no_limit, heading_style);
        auto const heading_extra = heading_style.step * static_cast<float>(heading_lines.size() - 1);
        auto const heading_height = 3.5f + heading_extra + 6.2f;
        // A heading never ends a page without two lines of its section after it: it goes
        // onto the page of its first entries, up to the one that brings the second line,
        // each kept whole with it where they fit a page together; an entry that does not
        // fit starts below them and flows on, with the lines still wanting on their page.
        float following = 0;
        std::optional<std::size_t> flows_on;
        std::size_t wanted = 2;
        for (std::size_t index = 0; index < entries.size() && wanted > 0; ++index) {
            auto const& entry = entries[index];
            if (heading_height + following + entry.height < 264) {
                following += entry.height;
                wanted -= std::min(wanted, entry.lines.size());
            } else {
                following += entry.lead(wanted);
                flows_on = index;
                wanted = 0;
            }
        }
        if (y - std::max(16 + heading_extra, heading_height + following) < cv_bottom) {
            document->new_page();
            y = cv_top;
        }
        y -= 3.5f;
        document->set_fill_colour(accent);
        write_element(heading_style, heading_lines);
        y -= 6.2f;

        for (std::size_t index = 0; index < entries.size(); ++index) {
            auto const& entry = entries[index];
            // An entry is kept on one page unless it is taller than a fresh page can hold;
            // such an entry starts where it is and goes on at the top of the next page.
            if (entry.height < 264 && y - entry.height < cv_bottom && flows_on != index) {
                document->new_page();
                y = cv_top;
            }
            for (auto const& line : entry.lines) {
                document->set_fill_colour(line.style == &line_b_style ? grey : dark);
                write_line(*line.style, line.style->x, line.text);
                // Further lines of the same bullet get no mark.
                if (line.bullet)
                    layout.write(bullet_style, 21, y, "•");
                y -= line.style->step;
            }
            y -= 2.6f;
        }
    }
    if (layout.missing())
        return std::unexpected(std::string(font_failed) + missing_glyph_text(*layout.missing()));
    return write_pdf_file(path, *document);
}

}
