#include "convert/docx_writer.h"
#include "convert/export.h"
#include "convert/pdf_writer.h"
#include "core/unicode.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <zip.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovant::convert {
namespace {

using merovant::testing::run_program;
using merovant::testing::TemporaryFolder;
namespace fs = std::filesystem;

constexpr double points_per_millimetre = 72.0 / 25.4;
// Liberation Sans, like Helvetica, reaches 0.212 of its size below the baseline; poppler
// puts the foot of a word's box there.
constexpr double descent = 0.212;

// One word on a page, as poppler reads it: millimetres from the lower left corner.
struct Word {
    std::string text;
    std::string font; // without the subset's prefix
    double size = 0;
    double x = 0;
    double right = 0;
    double baseline = 0;
    double top = 0;
    // The box in points from the upper left corner, for looking at its pixels.
    poppler::rectf box;
};

struct FontRow {
    std::string name;
    std::string type;
    bool embedded = false;
    bool subset = false;
    bool unicode = false;
};

struct ReadPdf {
    std::string title;
    std::string author;
    std::vector<std::vector<Word>> pages;
    std::vector<std::string> page_texts; // as pdftotext writes them
    std::vector<std::vector<std::string>> page_lines; // the words of each line, as pdftotext -bbox-layout groups them
    std::vector<FontRow> fonts; // as pdffonts lists them
};

std::string without_subset_prefix(std::string name)
{
    if (name.size() > 7 && name[6] == '+')
        name.erase(0, 7);
    return name;
}

std::string unescaped(std::string text)
{
    for (auto [from, to] : std::initializer_list<std::pair<char const*, char const*>> { { "&lt;", "<" },
             { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&#39;", "'" }, { "&amp;", "&" } }) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::strlen(from), to);
    }
    return text;
}

// The words of each page as poppler reads them, with their fonts and positions.
std::vector<std::vector<Word>> read_words(fs::path const& path)
{
    std::vector<std::vector<Word>> pages;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
    EXPECT_TRUE(document);
    if (!document)
        return pages;
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        double const height = page->page_rect().height();
        std::vector<Word> words;
        for (auto const& box : page->text_list(poppler::page::text_list_include_font)) {
            auto bytes = box.text().to_utf8();
            Word word;
            word.text.assign(bytes.begin(), bytes.end());
            word.font = without_subset_prefix(box.get_font_name());
            word.size = box.get_font_size();
            auto const rect = box.bbox();
            word.box = rect;
            word.x = rect.left() / points_per_millimetre;
            word.right = rect.right() / points_per_millimetre;
            word.baseline = (height - rect.bottom() + descent * word.size) / points_per_millimetre;
            word.top = (height - rect.top()) / points_per_millimetre;
            words.push_back(std::move(word));
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// Reads a written PDF back as the readers do: qpdf checks it, pdftotext and
// pdffonts read its text and fonts, poppler its words with their fonts and positions, and
// qpdf its document information, page size and layers.
ReadPdf read_pdf(fs::path const& path)
{
    ReadPdf result;
    auto checked = run_program({ "qpdf", "--check", path.string() });
    EXPECT_EQ(checked.exit_code, 0) << checked.standard_output << checked.standard_error;

    QPDF pdf;
    pdf.processFile(path.c_str());
    auto information = pdf.getTrailer().getKey("/Info");
    result.title = information.getKey("/Title").getUTF8Value();
    if (information.hasKey("/Author"))
        result.author = information.getKey("/Author").getUTF8Value();
    auto optional_content = pdf.getRoot().getKey("/OCProperties").getKey("/OCGs");
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    EXPECT_EQ(optional_content.getArrayNItems(), static_cast<int>(pages.size()));
    for (auto& page : pages) {
        auto object = page.getObjectHandle();
        auto box = object.getKey("/MediaBox");
        EXPECT_NEAR(box.getArrayItem(2).getNumericValue(), 595.2756, 0.01);
        EXPECT_NEAR(box.getArrayItem(3).getNumericValue(), 841.8898, 0.01);
        auto layer = object.getKey("/Resources").getKey("/Properties").getKey("/L1");
        EXPECT_EQ(layer.getKey("/Type").getName(), "/OCG");
        EXPECT_EQ(layer.getKey("/Name").getUTF8Value(), "Ebene 1");
        // The page's whole content lies in that layer.
        auto contents = page.getPageContents();
        EXPECT_FALSE(contents.empty());
        if (contents.empty())
            continue;
        auto first = contents.front().getStreamData();
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(first->getBuffer()), first->getSize()), "/OC /L1 BDC\n");
        auto last = contents.back().getStreamData();
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(last->getBuffer()), last->getSize()), "\nEMC\n");
    }

    result.pages = read_words(path);
    EXPECT_EQ(result.pages.size(), pages.size());

    auto text = run_program({ "pdftotext", "-enc", "UTF-8", path.string(), "-" });
    EXPECT_EQ(text.exit_code, 0) << text.standard_error;
    std::string_view rest = text.standard_output;
    for (auto feed = rest.find('\f'); feed != std::string_view::npos; feed = rest.find('\f')) {
        result.page_texts.emplace_back(rest.substr(0, feed));
        rest.remove_prefix(feed + 1);
    }

    auto layout = run_program({ "pdftotext", "-bbox-layout", "-enc", "UTF-8", path.string(), "-" });
    std::regex const page_pattern("<page ");
    std::regex const line_pattern("<line [^>]*>([\\s\\S]*?)</line>");
    std::regex const word_pattern("<word [^>]*>([^<]*)</word>");
    auto const& xml = layout.standard_output;
    std::vector<std::size_t> page_starts;
    for (auto at = xml.find("<page "); at != std::string::npos; at = xml.find("<page ", at + 1))
        page_starts.push_back(at);
    page_starts.push_back(xml.size());
    for (std::size_t index = 0; index + 1 < page_starts.size(); ++index) {
        std::string const page_xml = xml.substr(page_starts[index], page_starts[index + 1] - page_starts[index]);
        std::vector<std::string> lines;
        for (std::sregex_iterator line(page_xml.begin(), page_xml.end(), line_pattern), end; line != end; ++line) {
            std::string const inner = (*line)[1];
            std::string joined;
            for (std::sregex_iterator word(inner.begin(), inner.end(), word_pattern); word != end; ++word)
                joined += (joined.empty() ? "" : " ") + unescaped((*word)[1]);
            lines.push_back(joined);
        }
        result.page_lines.push_back(std::move(lines));
    }

    auto fonts = run_program({ "pdffonts", path.string() });
    EXPECT_EQ(fonts.exit_code, 0) << fonts.standard_error;
    std::istringstream rows(fonts.standard_output);
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    std::regex const font_row("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$");
    while (std::getline(rows, row)) {
        std::smatch match;
        if (!std::regex_match(row, match, font_row)) {
            ADD_FAILURE() << "pdffonts row: " << row;
            continue;
        }
        result.fonts.push_back({ match[1], match[2], match[4] == "yes", match[5] == "yes", match[6] == "yes" });
    }
    return result;
}

// Every font is a subset embedded in the file, with the Unicode map that text extraction
// reads.
void expect_fonts_embedded(ReadPdf const& pdf, std::string const& what)
{
    EXPECT_FALSE(pdf.fonts.empty()) << what;
    for (auto const& font : pdf.fonts)
        EXPECT_TRUE(font.embedded && font.subset && font.unicode) << what << ": " << font.name << " " << font.type;
}

// Every word stands between the left margin and the right one, and inside the page.
void expect_within_margins(std::vector<std::vector<Word>> const& pages, double left, std::string const& what)
{
    constexpr double tolerance = 0.05;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (auto const& word : pages[page]) {
            EXPECT_GE(word.x, left - tolerance) << what << ": page " << page + 1 << " " << word.text;
            EXPECT_LE(word.right, page_width - 20 + tolerance) << what << ": page " << page + 1 << " " << word.text;
            EXPECT_GE(word.baseline - descent * word.size / points_per_millimetre, 17.9)
                << what << ": page " << page + 1 << " " << word.text;
            EXPECT_LE(word.top, page_height - 9) << what << ": page " << page + 1 << " " << word.text;
        }
    }
}

void expect_within_margins(ReadPdf const& pdf, double left, std::string const& what)
{
    expect_within_margins(pdf.pages, left, what);
}

std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream in { std::string(text) };
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The words of the expected text that the PDF's text lacks, each counted as often as it is
// missing.
std::vector<std::string> missing_words(std::vector<std::string> const& expected, std::string_view printed)
{
    // pdftotext marks a right-to-left run with the embedding controls U+202A to U+202E.
    std::string text(printed);
    for (std::string_view mark : { "\u202A", "\u202B", "\u202C", "\u202D", "\u202E" }) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.erase(at, mark.size());
    }
    std::map<std::string, int> have;
    for (auto const& word : words_of(text))
        ++have[word];
    std::vector<std::string> missing;
    for (auto const& word : expected) {
        if (have[word]-- <= 0)
            missing.push_back(word);
    }
    return missing;
}

std::string all_text(ReadPdf const& pdf)
{
    std::string text;
    for (auto const& page : pdf.page_texts)
        text += page + "\n";
    return text;
}

Word const* find_word(std::vector<Word> const& words, std::string_view text)
{
    for (auto const& word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// The colour of the darkest pixel inside a word, as poppler draws the page: a glyph's stems
// are wide enough at this resolution to show its fill colour unmixed.
std::array<double, 3> colour_of(fs::path const& path, int page_index, Word const& word)
{
    constexpr double resolution = 432;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
    std::unique_ptr<poppler::page> page(document->create_page(page_index));
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    double const scale = resolution / 72;
    auto const image = renderer.render_page(page.get(), resolution, resolution,
        static_cast<int>(word.box.left() * scale), static_cast<int>(word.box.top() * scale),
        static_cast<int>(word.box.width() * scale) + 1, static_cast<int>(word.box.height() * scale) + 1);
    std::array<double, 3> darkest { 1, 1, 1 };
    double lowest = 4;
    for (int row = 0; row < image.height(); ++row) {
        auto const* pixels = reinterpret_cast<std::uint32_t const*>(image.const_data() + row * image.bytes_per_row());
        for (int column = 0; column < image.width(); ++column) {
            std::uint32_t const pixel = pixels[column];
            std::array<double, 3> const rgb { ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                (pixel & 0xFF) / 255.0 };
            double const sum = rgb[0] + rgb[1] + rgb[2];
            if (sum < lowest) {
                lowest = sum;
                darkest = rgb;
            }
        }
    }
    return darkest;
}

TEST(WrapTextByChars, Cases)
{
    std::string const word95 = std::string(95, 'a');
    std::string const long_word(120, 'b');
    struct Case {
        std::string text;
        std::size_t limit;
        std::vector<std::string> lines;
    };
    std::vector<Case> const cases {
        { "", 95, { "" } },
        { "   \t ", 95, { "" } },
        { word95, 95, { word95 } },
        { word95 + " x", 95, { word95, "x" } },
        { long_word + " c", 95, { long_word, "c" } },
        { "   drei  zwei", 95, { "drei  zwei" } },
        { "eins zwei drei", 9, { "eins zwei", "drei" } },
        { "eins zwei drei", 8, { "eins", "zwei", "drei" } },
        { "ab cd ", 5, { "ab cd" } },
        { "ab cd  ", 5, { "ab cd" } },
        { "ab  cd", 9, { "ab  cd" } },
        { "äöü ßé", 7, { "äöü ßé" } },
        { "äöü ßé", 5, { "äöü", "ßé" } },
        { "a\tb c", 5, { "a\tb c" } },
        // A tab and the other spaces are spaces to break at, kept where the line goes on;
        // the no-break spaces hold their neighbours together.
        { "eins\tzwei\tdrei", 9, { "eins\tzwei", "drei" } },
        { "eins\u2003zwei\u2028drei\u3000vier", 9, { "eins\u2003zwei", "drei\u3000vier" } },
        { "5\u00A0000 Fr.\u202Fx 1\u20072", 3, { "5\u00A0000", "Fr.\u202Fx", "1\u20072" } },
        { "mot\t; suite", 4, { "mot\t;", "suite" } },
        { "ab cd\r", 5, { "ab cd" } },
        // A space before a closing mark of French, or after «, never breaks the line.
        { "taux 38 % ; ces", 10, { "taux 38", "% ; ces" } },
        { "Pourquoi ? Parce", 10, { "Pourquoi ?", "Parce" } },
        { "dit « Bonjour » ici", 10, { "dit", "« Bonjour »", "ici" } },
        { "Note : bien ! Oui", 7, { "Note :", "bien !", "Oui" } },
        { "ab  ; cd", 3, { "ab  ;", "cd" } },
        { "«  mot", 2, { "«  mot" } },
        { "ok ;", 2, { "ok ;" } },
        { "a;b c", 4, { "a;b", "c" } },
    };
    for (auto const& test : cases)
        EXPECT_EQ(wrap_text_by_chars(test.text, test.limit), test.lines) << test.text;
}

TEST(WrapText, BreaksWhereTheWidthEnds)
{
    // Widths by a rule: a code point is one unit wide, an "M" three, and a space after a
    // "K" three (as a font may kern a pair), so that a line is wider than its words and
    // spaces measured alone.
    auto width_of = [](std::string_view line) {
        std::size_t width = 0;
        for (std::size_t offset = 0; offset < line.size();) {
            width += line[offset] == 'M' || (line[offset] == ' ' && offset > 0 && line[offset - 1] == 'K') ? 3 : 1;
            offset += (static_cast<unsigned char>(line[offset]) & 0xC0) == 0xC0
                ? ((static_cast<unsigned char>(line[offset]) & 0xE0) == 0xC0 ? 2 : 3)
                : 1;
        }
        return width;
    };
    struct Case {
        std::string text;
        std::size_t limit;
        std::size_t width;
        std::vector<std::string> lines;
    };
    std::vector<Case> const cases {
        // The character count is the first guess where the line fits ...
        { "aa bb cc dd", 5, 100, { "aa bb", "cc dd" } },
        // ... and the last space that fits ends a line that it would let overflow.
        { "MM MM aa", 95, 13, { "MM MM", "aa" } },
        { "aa MMMM bb", 95, 12, { "aa", "MMMM", "bb" } },
        // A word wider than a line is cut where it fits, after a hyphen or slash in it.
        { "abcdefghij", 95, 4, { "abcd", "efgh", "ij" } },
        { "ab-cdefg", 95, 5, { "ab-", "cdefg" } },
        { "x https://ex.ch/pfad/seite", 95, 12, { "x", "https://", "ex.ch/pfad/", "seite" } },
        // Both limits on one line: the characters end the first, the width the second.
        { "aa bb cc dd ee ff", 8, 100, { "aa bb cc", "dd ee ff" } },
        { "MM aa bb cc dd ee", 95, 9, { "MM aa", "bb cc dd", "ee" } },
        { "MMMM", 95, 2, { "M", "M", "M", "M" } },
        // Never inside a character: an accent stays with its letter.
        { "e\u0301e\u0301e\u0301", 95, 2, { "e\u0301", "e\u0301", "e\u0301" } },
        // French marks stay with their word however narrow the line.
        { "aa bb ; cc", 95, 6, { "aa", "bb ;", "cc" } },
        // A line that its words' widths would let fit, but not as it is drawn.
        { "aK b c", 95, 5, { "aK", "b c" } },
        { "aK bK c d", 95, 9, { "aK bK", "c d" } },
        // Runs of blanks between words, as a broken text extraction pastes them.
        { "a" + std::string(200, ' ') + "b", 95, 1000, { "a" + std::string(94, ' '), "b" } },
        { "a" + std::string(300, '\t') + "b", 95, 1000, { "a" + std::string(94, '\t'), "b" } },
        { "a\u3000\u3000\u3000b", 2, 1000, { "a\u3000", "b" } },
    };
    auto const width = [&](std::string_view line) { return static_cast<double>(width_of(line)); };
    for (auto const& test : cases) {
        EXPECT_EQ(wrap_text(test.text, test.limit, static_cast<double>(test.width), width), test.lines) << test.text;
        // A field without a character limit breaks by the width alone, word by word; where
        // the character count never ends a line, the lines are the same.
        if (test.limit == 95 && unicode::code_point_count(test.text) <= 95) {
            EXPECT_EQ(
                wrap_text(test.text, std::numeric_limits<std::size_t>::max(), static_cast<double>(test.width), width),
                test.lines)
                << test.text << " without a limit";
        }
    }
}

TEST(ExportTextPdf, LayoutOfLinesAndPages)
{
    TemporaryFolder folder;
    std::string text;
    for (int line = 1; line <= 47; ++line)
        text += "Zeile" + std::to_string(line) + "\n";
    // The final line feed gives a 48th, empty line, which starts page 2.
    ASSERT_TRUE(export_text_pdf(folder / "brief.pdf", "Anschreiben", text));
    auto pdf = read_pdf(folder / "brief.pdf");
    EXPECT_EQ(pdf.title, "Anschreiben");
    EXPECT_EQ(pdf.author, "");
    ASSERT_EQ(pdf.pages.size(), 2u);
    ASSERT_EQ(pdf.pages[0].size(), 47u);
    for (std::size_t index = 0; index < 47; ++index) {
        auto const* line = find_word(pdf.pages[0], "Zeile" + std::to_string(index + 1));
        ASSERT_TRUE(line) << index;
        EXPECT_EQ(line->font, "LiberationSans");
        EXPECT_NEAR(line->size, 11, 1e-3);
        EXPECT_NEAR(line->x, 20, 0.01);
        EXPECT_NEAR(line->baseline, 277 - 5.5 * static_cast<double>(index), 0.05);
    }
    EXPECT_TRUE(pdf.pages[1].empty());
    EXPECT_EQ(pdf.page_texts[0].find("Anschreiben"), std::string::npos);
    expect_fonts_embedded(pdf, "brief");
}

// A page never ends with a heading before the first two lines of what it heads, nor with a
// closing formula before its signature: the heading or the formula goes to the next page
// with them when they do not all fit. Lines that no page could hold together stay.
TEST(ExportTextPdf, HeadingsAndClosingsKeepTheirLines)
{
    std::string const wrapped(150, 'x');
    struct Case {
        std::string what;
        // Lines before the block on the first page, which holds 47.
        int filler;
        std::string block;
        // The block's first word, and the last word that must stand on its page.
        std::string first;
        std::string last;
        std::size_t page;
        // The first word's line on its page, from 0.
        int line;
    };
    std::vector<Case> const cases {
        { "heading with three lines, room for three", 44, "SPRACHEN\nDeutsch Muttersprache\nEnglisch C1\nItalienisch",
            "SPRACHEN", "Englisch", 0, 44 },
        { "heading with three lines, room for two", 45, "SPRACHEN\nDeutsch Muttersprache\nEnglisch C1\nItalienisch",
            "SPRACHEN", "Englisch", 1, 0 },
        { "heading on the last line", 46, "SPRACHEN\nDeutsch Muttersprache\nEnglisch C1", "SPRACHEN", "Englisch", 1,
            0 },
        { "heading of the table with a colon and a blank line", 43, "Berufserfahrung:\n\nKöchin\nHotel Adler",
            "Berufserfahrung:", "Hotel", 0, 43 },
        { "heading of the table, no room", 44, "Berufserfahrung:\n\nKöchin\nHotel Adler", "Berufserfahrung:", "Hotel",
            1, 0 },
        { "French heading", 45, "Expérience professionnelle\nCuisinière\nHôtel", "Expérience", "Hôtel", 1, 0 },
        { "heading with one line, the text's last", 45, "SPRACHEN\nDeutsch", "SPRACHEN", "Deutsch", 0, 45 },
        { "heading on a heading", 44, "AUSBILDUNG\nLEHRE\nKoch EFZ\n2015 bis 2018", "AUSBILDUNG", "2015", 1, 0 },
        { "heading on a heading, room", 43, "AUSBILDUNG\nLEHRE\nKoch EFZ\n2015 bis 2018", "AUSBILDUNG", "2015", 0, 43 },
        { "heading over a line wrapped in two", 45, "PROFIL\n" + wrapped + " Schluss", "PROFIL", "Schluss", 1, 0 },
        { "heading over a line wrapped in two, room", 44, "PROFIL\n" + wrapped + " Schluss", "PROFIL", "Schluss", 0,
            44 },
        { "no heading", 46, "Deutsch Muttersprache\nEnglisch C1", "Deutsch", "Deutsch", 0, 46 },
        { "heading whose lines no page holds with it", 46, "SPRACHEN" + std::string(60, '\n') + "Deutsch\nEnglisch",
            "SPRACHEN", "SPRACHEN", 0, 46 },
        { "closing, blank line and name, room", 44, "Freundliche Grüsse\n\nAnna Muster", "Freundliche", "Anna", 0, 44 },
        { "closing, blank line and name", 45, "Freundliche Grüsse\n\nAnna Muster", "Freundliche", "Anna", 1, 0 },
        { "closing, two blank lines, name and address, room", 42,
            "Freundliche Grüsse\n\n\nAnna Muster\nBahnhofstrasse 1", "Freundliche", "Bahnhofstrasse", 0, 42 },
        { "closing, two blank lines, name and address", 43, "Freundliche Grüsse\n\n\nAnna Muster\nBahnhofstrasse 1",
            "Freundliche", "Bahnhofstrasse", 1, 0 },
        { "closing right above the name, room", 45, "Mit freundlichen Grüssen\nAnna Muster", "Mit", "Anna", 0, 45 },
        { "closing right above the name", 46, "Mit freundlichen Grüssen\nAnna Muster", "Mit", "Anna", 1, 0 },
        { "French closing", 45, "Meilleures salutations\n\nAnne Dupont", "Meilleures", "Anne", 1, 0 },
        { "Italian closing", 45, "Cordiali saluti\n\nAnna Rossi", "Cordiali", "Rossi", 1, 0 },
        { "English closing with a comma", 45, "Kind regards,\n\nAnna Smith", "Kind", "Smith", 1, 0 },
        { "closing with words after it", 45, "Freundliche Grüsse aus Bern\n\nAnna Muster", "Freundliche", "Anna", 1,
            0 },
        { "closing, the text's last line", 46, "Freundliche Grüsse", "Freundliche", "Freundliche", 0, 46 },
    };
    for (auto const& test : cases) {
        TemporaryFolder folder;
        std::string text;
        for (int line = 0; line < test.filler; ++line)
            text += "Zeile" + std::to_string(line) + "\n";
        text += test.block;
        ASSERT_TRUE(export_text_pdf(folder / "brief.pdf", "Brief", text)) << test.what;
        auto const pages = read_words(folder / "brief.pdf");
        ASSERT_GT(pages.size(), test.page) << test.what;
        auto const* first = find_word(pages[test.page], test.first);
        ASSERT_TRUE(first) << test.what << ": " << test.first << " on page " << test.page + 1;
        EXPECT_NEAR(first->baseline, 277 - 5.5 * test.line, 0.05) << test.what;
        EXPECT_TRUE(find_word(pages[test.page], test.last)) << test.what << ": " << test.last << " on its page";
        // Every filler line stays on the first page, in its place.
        auto const* filler = find_word(pages[0], "Zeile" + std::to_string(test.filler - 1));
        ASSERT_TRUE(filler) << test.what;
        EXPECT_NEAR(filler->baseline, 277 - 5.5 * (test.filler - 1), 0.05) << test.what;
    }
}

TEST(ExportTextPdf, EmptyTextAndCharacters)
{
    TemporaryFolder folder;
    ASSERT_TRUE(export_text_pdf(folder / "leer.pdf", "Leer", ""));
    auto empty = read_pdf(folder / "leer.pdf");
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_TRUE(empty.pages[0].empty());

    // Control characters are left out, a tab and a no-break space keep the words apart.
    ASSERT_TRUE(export_text_pdf(folder / "zeichen.pdf", "Zeichen",
        "Grüsse aus Zürich – 5 € • ß\r\nTab\tgetrennt 5\u00A0000 Trenn\u00ADung\x01!"));
    auto pdf = read_pdf(folder / "zeichen.pdf");
    EXPECT_NE(pdf.page_texts[0].find("Grüsse aus Zürich – 5 € • ß"), std::string::npos) << pdf.page_texts[0];
    EXPECT_NE(pdf.page_texts[0].find("Tab getrennt 5"), std::string::npos) << pdf.page_texts[0];
    // A soft hyphen shows only where a word is broken, which these lines never do.
    EXPECT_NE(pdf.page_texts[0].find("000 Trennung!"), std::string::npos) << pdf.page_texts[0];

    // What ends a line or a page elsewhere keeps the words apart within one: a vertical tab
    // (a word processor's line break), a form feed, a lone carriage return, the separators.
    ASSERT_TRUE(export_text_pdf(folder / "trenner.pdf", "Trenner",
        "eins\x0B"
        "zwei\x0C"
        "drei\rvier\u2028fünf\u2029sechs\u0085sieben\r\nacht"));
    auto separated = read_pdf(folder / "trenner.pdf");
    EXPECT_EQ(missing_words(words_of("eins zwei drei vier fünf sechs sieben acht"), all_text(separated)),
        std::vector<std::string> {});
}

TEST(ExportTextPdf, ReplacesAnExistingFile)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "alt.pdf", "alt");
    ASSERT_TRUE(export_text_pdf(folder / "alt.pdf", "Neu", "Neu", "Anna Muster"));
    auto pdf = read_pdf(folder / "alt.pdf");
    EXPECT_EQ(pdf.title, "Neu");
    EXPECT_EQ(pdf.author, "Anna Muster");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A character that no installed font holds would be drawn as a box: the export names it
// and its line, and writes nothing. The title names the document wherever it is shown, so
// it holds none either.
TEST(ExportTextPdf, RefusesACharacterThatNoFontHolds)
{
    TemporaryFolder folder;
    struct Case {
        std::string title;
        std::string text;
        std::string message;
    };
    std::vector<Case> const cases {
        { "Brief", "Sehr geehrte\nFrau \U0010FFFD Muster",
            "Font-Fehler: Keine installierte Schrift enthält „\U0010FFFD“ (U+10FFFD) (Zeile 2)" },
        { "Brief \U0010FFFD", "Text",
            "Font-Fehler: Keine installierte Schrift enthält „\U0010FFFD“ (U+10FFFD) (Titel)" },
    };
    for (auto const& test : cases) {
        auto result = export_text_pdf(folder / "brief.pdf", test.title, test.text);
        ASSERT_FALSE(result) << test.title;
        EXPECT_EQ(result.error(), test.message);
        EXPECT_FALSE(fs::exists(folder / "brief.pdf"));
    }

    CvStruktur cv;
    cv.name = "Anna \U0010FFFD";
    auto cv_result = export_cv_pdf_document(folder / "cv.pdf", cv);
    ASSERT_FALSE(cv_result);
    EXPECT_EQ(
        cv_result.error(), "Font: Keine installierte Schrift enthält „\U0010FFFD“ (U+10FFFD) (in „Anna \U0010FFFD“)");
    EXPECT_FALSE(fs::exists(folder / "cv.pdf"));
}

struct ExportCall {
    char const* name;
    std::function<std::expected<void, std::string>(fs::path const&)> run;
    std::string write_failure;
};

std::vector<ExportCall> export_calls()
{
    return {
        { "export_text_pdf",
            [](fs::path const& path) { return export_text_pdf(path, "Titel", std::string(20000, 'x')); },
            "PDF-Erstellung fehlgeschlagen: " },
        { "export_docx_text", [](fs::path const& path) { return export_docx_text(path, std::string(20000, 'x')); },
            "DOCX-Erstellung fehlgeschlagen: " },
        { "export_cv_pdf_document",
            [](fs::path const& path) {
                CvStruktur cv;
                cv.name = std::string(20000, 'x');
                return export_cv_pdf_document(path, cv);
            },
            "PDF-Erstellung fehlgeschlagen: " },
    };
}

TEST(Exports, PathsThatCannotBeCreated)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "ordner");
    for (auto const& call : export_calls()) {
        auto missing = call.run(folder / "fehlt" / "datei");
        ASSERT_FALSE(missing) << call.name;
        EXPECT_EQ(missing.error(), "Datei nicht erstellbar: Datei nicht gefunden (os error 2)") << call.name;
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
        auto directory = call.run(folder / "ordner");
        ASSERT_FALSE(directory) << call.name;
        EXPECT_EQ(directory.error(), "Datei nicht erstellbar: Pfad ist ein Ordner (os error 21)") << call.name;
    }
}

TEST(Exports, TargetsThatAreNoRegularFilesAreRefusedAndKept)
{
    // Before the mend a pipe or a device at the path was replaced by a plain file and the
    // export answered as written.
    TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe", folder / "verweis");
    for (auto const& call : export_calls()) {
        for (auto const* name : { "pipe", "verweis" }) {
            auto result = call.run(folder / name);
            ASSERT_FALSE(result) << call.name << " " << name;
            EXPECT_EQ(result.error(), "Datei nicht erstellbar: Keine reguläre Datei") << call.name << " " << name;
        }
        EXPECT_TRUE(fs::is_fifo(folder / "pipe")) << call.name;
        EXPECT_TRUE(fs::is_symlink(folder / "verweis")) << call.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2) << call.name;
    }
}

// What `run` answers in a child process, after `prepare` has set the child up: a failure
// that the test makes happen (a file size limit, a machine without the fonts) stays there.
std::string answer_in_child(
    std::function<void()> const& prepare, std::function<std::expected<void, std::string>()> const& run)
{
    int pipe_ends[2];
    EXPECT_EQ(::pipe(pipe_ends), 0);
    pid_t const child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        prepare();
        auto outcome = run();
        std::string message = outcome ? std::string("ok") : outcome.error();
        [[maybe_unused]] auto written = ::write(pipe_ends[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string message;
    char buffer[512];
    for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}

// A failed write leaves the old file as it was. The write is made to fail in a child
// process whose file size limit is smaller than the export.
TEST(Exports, FailedWriteKeepsTheOldFile)
{
    for (auto const& call : export_calls()) {
        TemporaryFolder folder;
        auto const target = folder / "ziel";
        merovant::testing::write_file(target, "die alte Fassung");
        auto message = answer_in_child(
            [] {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit { 1000, 1000 };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            },
            [&] { return call.run(target); });
        EXPECT_EQ(message, call.write_failure + "Datei zu gross (os error 27)") << call.name;
        EXPECT_EQ(merovant::testing::read_file(target), "die alte Fassung") << call.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << call.name;
    }
}

// On a machine without Liberation Sans the PDF exports say so and write nothing, instead of
// setting the text in whatever font fontconfig offers, whose widths would break the layout.
TEST(Exports, AMissingFontIsNamed)
{
    TemporaryFolder folder;
    // A machine whose only font is DejaVu Sans.
    fs::create_directory(folder / "fonts");
    fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "fonts" / "DejaVuSans.ttf");
    merovant::testing::write_file(folder / "fonts.conf",
        "<?xml version=\"1.0\"?><fontconfig><dir>" + (folder / "fonts").string() + "</dir><cachedir>"
            + (folder / "cache").string() + "</cachedir></fontconfig>");
    auto const without_liberation = [&] {
        ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
        FcInitReinitialize();
    };
    auto text
        = answer_in_child(without_liberation, [&] { return export_text_pdf(folder / "brief.pdf", "Brief", "Text"); });
    EXPECT_EQ(text,
        "Font-Fehler: Die Schrift Liberation Sans ist nicht installiert (Debian-Paket fonts-liberation2), an ihrer "
        "Stelle stünde DejaVu Sans Book");
    auto cv
        = answer_in_child(without_liberation, [&] { return export_cv_pdf_document(folder / "cv.pdf", CvStruktur {}); });
    EXPECT_EQ(cv,
        "Font: Die Schrift Liberation Sans ist nicht installiert (Debian-Paket fonts-liberation2), an ihrer Stelle "
        "stünde DejaVu Sans Book");
    EXPECT_FALSE(fs::exists(folder / "brief.pdf"));
    EXPECT_FALSE(fs::exists(folder / "cv.pdf"));
}

// The paragraphs of a DOCX package, read with libzip and libxml2.
std::vector<std::string> docx_paragraphs(fs::path const& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    EXPECT_TRUE(archive);
    if (!archive)
        return {};
    for (char const* part : { "[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml" })
        EXPECT_GE(zip_name_locate(archive, part, 0), 0) << part;
    zip_stat_t stat;
    zip_stat(archive, "word/document.xml", 0, &stat);
    std::string xml(stat.size, '\0');
    zip_file_t* file = zip_fopen(archive, "word/document.xml", 0);
    zip_fread(file, xml.data(), xml.size());
    zip_fclose(file);
    zip_close(archive);
    xmlDocPtr document
        = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "document.xml", nullptr, XML_PARSE_NONET);
    EXPECT_TRUE(document) << xml;
    std::vector<std::string> paragraphs;
    if (!document)
        return paragraphs;
    auto named = [](xmlNodePtr node, char const* name) {
        return node->type == XML_ELEMENT_NODE && std::string_view(reinterpret_cast<char const*>(node->name)) == name;
    };
    xmlNodePtr body = xmlDocGetRootElement(document)->children;
    for (xmlNodePtr paragraph = body->children; paragraph; paragraph = paragraph->next) {
        if (!named(paragraph, "p"))
            continue;
        int runs = 0;
        std::string text;
        for (xmlNodePtr run = paragraph->children; run; run = run->next) {
            if (!named(run, "r"))
                continue;
            ++runs;
            // A tab is the run's own element, never a character of its text.
            for (xmlNodePtr part = run->children; part; part = part->next) {
                if (named(part, "tab")) {
                    text += '\t';
                    continue;
                }
                if (named(part, "br")) {
                    text += '\n';
                    continue;
                }
                EXPECT_TRUE(named(part, "t"));
                xmlChar* content = xmlNodeGetContent(part);
                std::string piece = reinterpret_cast<char const*>(content);
                xmlFree(content);
                EXPECT_EQ(piece.find('\t'), std::string::npos) << piece;
                text += piece;
            }
        }
        EXPECT_EQ(runs, 1);
        paragraphs.push_back(text);
    }
    xmlFreeDoc(document);
    return paragraphs;
}

TEST(ExportDocx, OneParagraphPerLine)
{
    TemporaryFolder folder;
    struct Case {
        std::string text;
        std::vector<std::string> paragraphs;
    };
    std::vector<Case> const cases {
        { "", { "" } },
        { "Eins\nZwei\n", { "Eins", "Zwei", "" } },
        { "  Anfang  & <Tag> \"x\"", { "  Anfang  & <Tag> \"x\"" } },
        { "Windows\r\nZeile", { "Windows\r", "Zeile" } },
        // A break of the line within the paragraph keeps the words apart where the text
        // held a character that breaks lines elsewhere; other controls are left out.
        { "Seite\f2 \x01\x1F ok\tTab", { "Seite\n2  ok\tTab" } },
        { "eins\x0B"
          "zwei\u2028drei\u0085vier\u2029fünf",
            { "eins\nzwei\ndrei\nvier\nfünf" } },
        { "Grüsse 😀", { "Grüsse 😀" } },
        { "\tName:\tAnna\t\tMuster\t", { "\tName:\tAnna\t\tMuster\t" } },
    };
    for (auto const& test : cases) {
        ASSERT_TRUE(export_docx_text(folder / "text.docx", test.text));
        EXPECT_EQ(docx_paragraphs(folder / "text.docx"), test.paragraphs) << test.text;
    }
}

TEST(ExportDocx, OpensInLibreOffice)
{
    if (merovant::testing::run_program({ "sh", "-c", "command -v libreoffice" }).exit_code != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    TemporaryFolder folder;
    ASSERT_TRUE(export_docx_text(folder / "brief.docx", "Sehr geehrte Damen und Herren\fSeite zwei"));
    auto converted = merovant::testing::run_program({ "libreoffice", "--headless", "--convert-to", "pdf", "--outdir",
        folder.path().string(), (folder / "brief.docx").string() });
    ASSERT_EQ(converted.exit_code, 0) << converted.standard_error;
    EXPECT_TRUE(fs::exists(folder / "brief.pdf"));
}

CvEintrag entry(
    std::string titel, std::string datum, std::string firma, std::vector<std::string> bullets, std::string text)
{
    return { std::move(datum), std::move(titel), std::move(firma), std::move(bullets), std::move(text) };
}

TEST(ExportCvPdf, EmptyStructure)
{
    TemporaryFolder folder;
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", CvStruktur {}));
    auto pdf = read_pdf(folder / "cv.pdf");
    EXPECT_EQ(pdf.title, "Lebenslauf");
    EXPECT_EQ(pdf.author, "");
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_TRUE(pdf.pages[0].empty());
}

TEST(ExportCvPdf, ElementsInOrder)
{
    TemporaryFolder folder;
    CvStruktur cv;
    cv.name = "Anna Muster";
    cv.kontakt = { "Bern", "", "anna@example.ch" };
    cv.abschnitte = { { "Berufserfahrung",
        { entry("  Projektleiterin ", " 2019 – 2024", "Firma AG ", { "Budget", "" }, "Leitete Projekte."),
            entry("", "", "", {}, "   "), entry("", "2018", "", {}, ""), entry("", "", "Nur Firma", {}, "") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    // Without a profile's name the CV's own is its author.
    EXPECT_EQ(pdf.author, "Anna Muster");
    ASSERT_EQ(pdf.pages.size(), 1u);
    struct Expected {
        std::string word;
        char const* font;
        double size;
        double x;
        double y;
        std::array<double, 3> colour;
    };
    std::array<double, 3> const dark { 0.1, 0.1, 0.1 };
    std::array<double, 3> const grey { 0.27, 0.27, 0.27 };
    std::array<double, 3> const accent { 0.06, 0.32, 0.19 };
    float y = 273 - 4.8f - 3;
    float const heading = y - 3.5f;
    float const line_a = heading - 6.2f;
    float const line_b = line_a - 4.8f;
    float const bullet_one = line_b - 4.6f;
    float const bullet_two = bullet_one - 4.6f;
    float const running = bullet_two - 4.6f;
    float const second_entry_end = running - 4.8f - 2.6f - 2.6f;
    float const date_only = second_entry_end;
    float const company_only = date_only - 4.6f - 2.6f;
    std::vector<Expected> const expected {
        { "Anna", "LiberationSans-Bold", 18, 20, 282, dark },
        { "Bern", "LiberationSans", 9.5, 20, 273, grey },
        { "anna@example.ch", "LiberationSans", 9.5, -1, 273, grey },
        { "Berufserfahrung", "LiberationSans-Bold", 11.5, 20, heading, accent },
        { "Projektleiterin", "LiberationSans-Bold", 10, 20, line_a, dark },
        { "2019", "LiberationSans-Italic", 9, 20, line_b, grey },
        { "Budget", "LiberationSans", 9.5, 25, bullet_one, dark },
        { "Leitete", "LiberationSans", 9.5, 20, running, dark },
        { "2018", "LiberationSans-Italic", 9, 20, date_only, grey },
        { "Nur", "LiberationSans-Italic", 9, 20, company_only, grey },
    };
    for (auto const& item : expected) {
        auto const* word = find_word(pdf.pages[0], item.word);
        ASSERT_TRUE(word) << item.word;
        EXPECT_EQ(word->font, item.font) << item.word;
        EXPECT_NEAR(word->size, item.size, 1e-3) << item.word;
        if (item.x >= 0) {
            EXPECT_NEAR(word->x, item.x, 0.01) << item.word;
        }
        EXPECT_NEAR(word->baseline, item.y, 0.05) << item.word;
        auto const colour = colour_of(folder / "cv.pdf", 0, *word);
        for (std::size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(colour[channel], item.colour[channel], 0.02) << item.word << " " << channel;
    }
    // The two bullets, the second one empty, each with its mark.
    std::vector<double> marks;
    for (auto const& word : pdf.pages[0]) {
        if (word.text == "•") {
            EXPECT_NEAR(word.x, 21, 0.01);
            marks.push_back(word.baseline);
        }
    }
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], bullet_one, 0.05);
    EXPECT_NEAR(marks[1], bullet_two, 0.05);
    // The contact entries with their separators, the empty one between two of them.
    std::vector<Word> contact;
    for (auto const& word : pdf.pages[0]) {
        if (std::abs(word.baseline - 273) < 0.05)
            contact.push_back(word);
    }
    std::sort(contact.begin(), contact.end(), [](Word const& a, Word const& b) { return a.x < b.x; });
    std::vector<std::string> contact_words;
    for (auto const& word : contact)
        contact_words.push_back(word.text);
    EXPECT_EQ(contact_words, (std::vector<std::string> { "Bern", "·", "·", "anna@example.ch" }));
    EXPECT_NE(pdf.page_texts[0].find("2019 – 2024 · Firma AG"), std::string::npos) << pdf.page_texts[0];
    expect_fonts_embedded(pdf, "cv");
}

// Sections and entries that do not fit move to a new page at 282; an entry taller than a
// page goes on at the top of the next.
TEST(ExportCvPdf, PageBreaks)
{
    // Each running-text line is 4.8 high; n lines make an entry of 4.8 n + 2.6. Every line
    // is one word of its own, narrow enough to fit.
    auto filler = [](char letter, int lines) {
        std::string text;
        for (int line = 0; line < lines; ++line)
            text += std::string(1, letter) + std::string(90, 'i') + std::to_string(1000 + line) + " ";
        return text;
    };
    auto line_word = [](char letter, int line) {
        return std::string(1, letter) + std::string(90, 'i') + std::to_string(1000 + line);
    };
    TemporaryFolder folder;
    CvStruktur cv;
    cv.abschnitte = { { "Eins", { entry("", "", "", {}, filler('a', 48)) } },
        { "Zwei", { entry("", "", "", {}, filler('b', 60)) } },
        { "Drei", { entry("", "", "", {}, filler('c', 40)), entry("Kurz", "", "", {}, filler('d', 10)) } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    ASSERT_EQ(pdf.pages.size(), 4u);
    auto at = [&](std::size_t page, std::string const& text, float y) {
        auto const* word = find_word(pdf.pages.at(page), text);
        ASSERT_TRUE(word) << text << " on page " << page + 1;
        EXPECT_NEAR(word->baseline, y, 0.05) << text;
    };
    // After the head y is 265.2; the heading takes 9.7 and leaves 255.5. A first entry of
    // 48 lines (233) leaves 22.5, so the next heading moves to page 2 and is written at 278.5.
    at(0, line_word('a', 47), 255.5f - 47 * 4.8f);
    at(1, "Zwei", 278.5f);
    // 60 lines (290.6) are taller than any page: the entry starts below its heading and its
    // 53rd line, which would reach below the bottom margin, starts page 3.
    at(1, line_word('b', 0), 272.3f);
    at(1, line_word('b', 51), 272.3f - 51 * 4.8f);
    at(2, line_word('b', 52), 282);
    at(2, "Drei", 282 - 7 * 4.8f - 4.8f - 2.6f - 3.5f);
    // The 40-line entry ends at 36.7, so the next one (55.4) moves to page 4 whole.
    at(3, "Kurz", 282);
    at(3, line_word('d', 9), 282 - 4.8f - 9 * 4.8f);
    expect_within_margins(pdf, 20, "page breaks");
}

// A heading goes onto the page of its section's first two lines: with the entries that
// bring them where they fit a page together, else with those lines, the rest flowing on; a
// heading without entries needs only its own room, as ever.
TEST(ExportCvPdf, AHeadingGoesWithItsFirstLines)
{
    auto line_word = [](char letter, int line) {
        return std::string(1, letter) + std::string(90, 'i') + std::to_string(1000 + line);
    };
    auto filler = [&](char letter, int lines) {
        std::string text;
        for (int line = 0; line < lines; ++line)
            text += line_word(letter, line) + " ";
        return text;
    };
    struct Case {
        // Lines of the first section's entry (y after it: 255.5 − 4.8 n − 2.6), of the
        // second section's first entry (none: a section without entries) and the number of
        // one-line entries after that.
        int before;
        int first;
        int single;
        std::size_t heading_page;
        float heading_y;
    };
    std::vector<Case> const cases {
        // y 36.9: the heading would fit above the foot, but its 5-line entry would not.
        { 45, 5, 0, 1, 278.5f },
        { 45, 0, 0, 0, 36.9f - 3.5f },
        // y 41.7: a 56-line entry flows on; the heading keeps its first two lines on page 1.
        { 44, 56, 0, 0, 41.7f - 3.5f },
        // An entry that a page would hold, but not below its heading: it starts below it.
        { 45, 53, 0, 1, 278.5f },
        // Entries of one line each: the heading takes the first two with it, which fit
        // below it at y 46.5 but not at 36.9, where the first alone would.
        { 43, 0, 3, 0, 46.5f - 3.5f },
        { 45, 0, 3, 1, 278.5f },
        { 45, 1, 3, 1, 278.5f },
    };
    for (auto const& test : cases) {
        TemporaryFolder folder;
        CvStruktur cv;
        cv.abschnitte = { { "Eins", { entry("", "", "", {}, filler('a', test.before)) } }, { "Zwei", {} } };
        std::vector<std::string> following;
        if (test.first > 0) {
            cv.abschnitte[1].eintraege.push_back(entry("", "", "", {}, filler('b', test.first)));
            for (int line = 0; line < test.first; ++line)
                following.push_back(line_word('b', line));
        }
        for (int single = 0; single < test.single; ++single) {
            cv.abschnitte[1].eintraege.push_back(entry(line_word('c', single), "", "", {}, ""));
            following.push_back(line_word('c', single));
        }
        ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
        auto pdf = read_pdf(folder / "cv.pdf");
        std::string const what
            = std::to_string(test.before) + "/" + std::to_string(test.first) + "/" + std::to_string(test.single);
        ASSERT_GT(pdf.pages.size(), test.heading_page) << what;
        auto const* heading = find_word(pdf.pages[test.heading_page], "Zwei");
        ASSERT_TRUE(heading) << what;
        EXPECT_NEAR(heading->baseline, test.heading_y, 0.05) << what;
        for (int line = 0; line < std::min(test.first, 2); ++line) {
            auto const* word = find_word(pdf.pages[test.heading_page], line_word('b', line));
            ASSERT_TRUE(word) << what << ": line " << line << " on the heading's page";
            EXPECT_NEAR(word->baseline, test.heading_y - 6.2f - 4.8f * static_cast<float>(line), 0.05) << what;
        }
        for (std::size_t line = 0; line < std::min<std::size_t>(following.size(), 2); ++line)
            EXPECT_TRUE(find_word(pdf.pages[test.heading_page], following[line])) << what << ": " << following[line];
        expect_within_margins(pdf, 20, what);
    }
}

// The names and texts of the people who write and who are written to, in the scripts a
// Swiss applicant's or addressee's name is written in, and lines that a count of characters
// would let run off the page.
std::vector<std::string> const names_and_texts {
    "Herr Dragan Đorđević",
    "Kovačević Jelena",
    "Şahin Öztürk aus Iğdır, ılık",
    "Łukasiewicz Żaneta Gęś",
    "Ștefan Țăran și Ioana Brătianu",
    "Dvořák Šťastný Růžička",
    "Nguyễn Văn Đức, Trường Hồ Chí Minh",
    "Παπαδόπουλος Ελένη",
    "Пётр Жуков, Ольга Щербакова",
    "✓ Führerausweis Kat. B",
    "Les résultats du trimestre : 38 % ; ces chiffres « très bons » ! Pourquoi ? Parce que l’équipe a travaillé.",
    "SEHR GEEHRTE DAMEN UND HERREN MIT GROSSER FREUDE BEWERBE ICH MICH UM DIE STELLE ALS MAURER EFZ",
    std::string(120, 'W'),
    "Dritë Çeku, Mirëlinda Hoxha",
    "Kőszegi Űrhajó Zsófia",
    "Guðrún Þórsdóttir, Ægir Sæmundsson",
    "Máret Ánde Sárá Ŋuolla, Čuđet Ŧuomas",
    "Muhammad al-Ḥasan ibn ʿAlī, Murugan Thirunavukkarasu",
    "Nguye\u0302\u0303n e\u0301cole",
    "محمد الحسن, Bahnhofstrasse 1",
    // Chinese, Japanese and Korean names, in the CJK font that the set-up installs.
    "王小明, 北京",
    "山田 太郎 (やまだ たろう), 東京",
    "김민준, 서울",
    "שרה לוי, Tel. 044 123 45 67",
};

std::vector<std::string> expected_words()
{
    std::vector<std::string> words;
    for (auto const& text : names_and_texts) {
        if (text == std::string(120, 'W'))
            continue;
        for (auto& word : words_of(text))
            words.push_back(std::move(word));
    }
    return words;
}

// No line begins with a closing mark of French nor ends with "«".
void expect_french_marks_held(ReadPdf const& pdf, std::string const& what)
{
    for (auto const& page : pdf.page_lines) {
        for (auto const& line : page) {
            for (std::string_view mark : { ";", ":", "!", "?", "»" })
                EXPECT_FALSE(line.starts_with(mark)) << what << ": " << line;
            EXPECT_FALSE(line.ends_with("«")) << what << ": " << line;
        }
    }
}

// The long word in as many pieces as the lines need, every letter kept.
void expect_long_word_kept(ReadPdf const& pdf, std::string const& what)
{
    std::size_t letters = 0;
    for (auto const& page : pdf.pages) {
        for (auto const& word : page) {
            if (word.text.find_first_not_of('W') == std::string::npos)
                letters += word.text.size();
        }
    }
    EXPECT_EQ(letters, 120u) << what;
}

TEST(Exports, EveryNameKeepsItsLettersAndEveryLineItsPage)
{
    TemporaryFolder folder;
    std::string text;
    for (auto const& line : names_and_texts)
        text += line + "\n";
    // Long paragraphs, so lines break at many places.
    for (int round = 0; round < 6; ++round)
        text += names_and_texts[10] + " " + names_and_texts[11] + " " + names_and_texts[6] + " ";
    // A line of columns parted by tabs breaks at a tab, as at a space.
    std::string columns = "\nName:";
    for (int column = 0; column < 12; ++column)
        columns += "\tSPALTE" + std::to_string(column) + "\tWERT";
    text += columns;
    ASSERT_TRUE(export_text_pdf(folder / "brief.pdf", "Anschreiben", text, "Đorđe Petrović"));
    auto letter = read_pdf(folder / "brief.pdf");
    EXPECT_EQ(letter.author, "Đorđe Petrović");
    // A line that begins with a name in Arabic or Hebrew script still reads left to right:
    // the name first, the address and the number after it.
    for (std::string_view after : { "Bahnhofstrasse", "Tel." }) {
        auto const* word = find_word(letter.pages[0], after);
        ASSERT_TRUE(word) << after;
        EXPECT_GT(word->x, 30) << after << " stands after the name";
    }
    EXPECT_EQ(missing_words(expected_words(), all_text(letter)), std::vector<std::string> {});
    EXPECT_EQ(missing_words(words_of(columns), all_text(letter)), std::vector<std::string> {});
    expect_fonts_embedded(letter, "text");
    expect_within_margins(letter, 20, "text");
    expect_french_marks_held(letter, "text");
    expect_long_word_kept(letter, "text");

    CvStruktur cv;
    cv.name = names_and_texts[0];
    cv.kontakt = { names_and_texts[6], names_and_texts[7], names_and_texts[8], names_and_texts[20], names_and_texts[21],
        names_and_texts[22] };
    cv.abschnitte = { { names_and_texts[11],
                          { entry(names_and_texts[2], "2019 – heute", names_and_texts[3] + " " + names_and_texts[4],
                              { names_and_texts[10], names_and_texts[12], names_and_texts[9] },
                              names_and_texts[1] + " " + names_and_texts[5]) } },
        { names_and_texts.back(),
            { entry(names_and_texts[19], "", names_and_texts[18],
                std::vector<std::string>(names_and_texts.begin() + 13, names_and_texts.begin() + 18), "") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv, "Jelena Kovačević"));
    auto printed = read_pdf(folder / "cv.pdf");
    EXPECT_EQ(printed.author, "Jelena Kovačević");
    EXPECT_EQ(missing_words(expected_words(), all_text(printed)), std::vector<std::string> {});
    expect_fonts_embedded(printed, "cv");
    expect_within_margins(printed, 20, "cv");
    expect_french_marks_held(printed, "cv");
    expect_long_word_kept(printed, "cv");

    // A name in the CV's head, in bold, and as the author.
    CvStruktur japanese;
    japanese.name = "山田 太郎";
    japanese.abschnitte = { { "経歴", { entry("エンジニア", "2020", "株式会社", { "中文" }, "") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", japanese));
    auto head = read_pdf(folder / "cv.pdf");
    EXPECT_EQ(head.author, "山田 太郎");
    EXPECT_EQ(missing_words(words_of("山田 太郎 経歴 エンジニア 2020 · 株式会社 中文"), all_text(head)),
        std::vector<std::string> {});
    expect_fonts_embedded(head, "cjk");
}

// Elements that the layout never wraps while they fit (the name, headings, position, period
// and company) wrap once they are wider than the page, and push what follows down.
TEST(ExportCvPdf, ElementsWiderThanThePageWrap)
{
    TemporaryFolder folder;
    std::string const wide = "Anna-Maria Beatrix Charlotte Dorothea Elisabeth Franziska von Grünenfelden-Hohenstein";
    CvStruktur cv;
    cv.name = wide;
    cv.kontakt = { "Bern" };
    cv.abschnitte = { { wide, { entry(wide + " Projektleiterin", "2019", wide, {}, "") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    expect_within_margins(pdf, 20, "wide");
    EXPECT_EQ(missing_words(words_of(wide + " " + wide + " " + wide + " Projektleiterin 2019 " + wide), all_text(pdf)),
        std::vector<std::string> {});
    // The name's second line pushes the contact block down by its step.
    auto const* contact = find_word(pdf.pages[0], "Bern");
    ASSERT_TRUE(contact);
    EXPECT_NEAR(contact->baseline, 273 - 7.6, 0.05);
}

// A field written on several lines (as a structure made by an AI service may hold it)
// keeps the words on either side of each line end apart.
TEST(ExportCvPdf, FieldsOnSeveralLinesKeepTheirWordsApart)
{
    TemporaryFolder folder;
    CvStruktur cv;
    cv.name = "Anna\nMuster";
    cv.kontakt = { "Bahnhofstrasse 1\r\n8000 Zürich" };
    cv.abschnitte = { { "BERUFS\nERFAHRUNG",
        { entry("Köchin\nChefin", "2019\n2024", "Hotel\rAdler", { "Menüs\ngeplant" }, "Gäste\r\nbetreut\n") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    EXPECT_EQ(
        missing_words(words_of("Anna Muster Bahnhofstrasse 1 8000 Zürich BERUFS ERFAHRUNG Köchin Chefin 2019 2024 "
                               "Hotel Adler Menüs geplant Gäste betreut"),
            all_text(pdf)),
        std::vector<std::string> {});
}

// Fields far longer than a page is wide, one long word or many words, in every element of a
// CV and in a titled text: every character stands on the pages, within the margins. Pango
// measures in 1/1024 pt in an int, which such a line once overflowed, so that it "fitted"
// and ran off the page with most of the field.
TEST(Exports, LongFieldsKeepEveryCharacterWithinTheMargins)
{
    // A line of "W" (0.944 of its size wide) a tenth wider than two million points in each
    // element's type, and words that fill a name's line as wide; many words in the other
    // fields.
    auto const ws = [](double size) { return std::string(static_cast<std::size_t>(2.2e6 / (0.944 * size)), 'W'); };
    auto const words = [](std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += "Anna Muster ";
        return text;
    };
    using Export = std::function<std::expected<void, std::string>(fs::path const&, std::string const&)>;
    auto cv_with = [](std::function<void(CvStruktur&, std::string const&)> place) -> Export {
        return [place](fs::path const& path, std::string const& text) {
            CvStruktur cv;
            // The other fields hold none of the capitals that are counted.
            cv.abschnitte = { { "Erfahrung", { entry("Leiterin", "2019", "Firma GmbH", { "Budget" }, "Leitete.") } } };
            place(cv, text);
            return export_cv_pdf_document(path, cv);
        };
    };
    struct Case {
        std::string what;
        Export run;
        std::string text;
    };
    auto const name = cv_with([](CvStruktur& cv, std::string const& text) { cv.name = text; });
    auto const entry_title
        = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].eintraege[0].titel = text; });
    auto const heading = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].titel = text; });
    auto const date
        = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].eintraege[0].datum = text; });
    auto const company
        = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].eintraege[0].firma = text; });
    auto const contact = cv_with([](CvStruktur& cv, std::string const& text) { cv.kontakt = { "Bern", text }; });
    auto const bullet
        = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].eintraege[0].bullets = { text }; });
    auto const running
        = cv_with([](CvStruktur& cv, std::string const& text) { cv.abschnitte[0].eintraege[0].text = text; });
    Export const titled_text
        = [](fs::path const& path, std::string const& text) { return export_text_pdf(path, "Brief", text); };
    std::vector<Case> const cases {
        { "name, one word", name, ws(18) },
        { "name, words", name, words(260'000) },
        { "entry title, one word", entry_title, ws(10) },
        { "entry title, words", entry_title, words(40'000) },
        { "heading, one word", heading, ws(11.5) },
        { "heading, words", heading, words(40'000) },
        { "date, one word", date, ws(9) },
        { "company, words", company, words(40'000) },
        { "contact, one word", contact, ws(9.5) },
        { "bullet, one word", bullet, ws(9.5) },
        { "running text, one word", running, ws(9.5) },
        { "titled text, one word", titled_text, ws(11) },
    };
    auto letters_of = [](std::string_view text) {
        std::size_t count = 0;
        for (char character : text)
            count += character == 'W' || character == 'A' || character == 'M';
        return count;
    };
    for (auto const& test : cases) {
        TemporaryFolder folder;
        auto written = test.run(folder / "lang.pdf", test.text);
        ASSERT_TRUE(written) << test.what << ": " << written.error();
        auto const pages = read_words(folder / "lang.pdf");
        std::size_t printed = 0;
        for (auto const& page : pages) {
            for (auto const& word : page)
                printed += letters_of(word.text);
        }
        EXPECT_EQ(printed, letters_of(test.text)) << test.what;
        expect_within_margins(pages, 20, test.what);
    }
}

// The noncharacters stand for nothing and a PDF's document information cannot hold them:
// in a title, an author (the profile's name, on every PDF) or a CV's name they once made
// every export fail with "input string not valid UTF-8". They are left out, of the
// information and of the pages, and the export goes on.
TEST(Exports, NoncharactersAreLeftOutAndTheExportGoesOn)
{
    std::vector<std::string> const noncharacters { "\uFFFE", "\uFFFF", "\uFDD0", "\uFDEF", "\U0001FFFE", "\U0001FFFF",
        "\U0010FFFF" };
    for (auto const& odd : noncharacters) {
        TemporaryFolder folder;
        auto const what = describe_character(unicode::to_utf32(odd).front());
        ASSERT_TRUE(export_text_pdf(
            folder / "brief.pdf", "Anschrei" + odd + "ben", "Grüezi " + odd + "Anna", "Anna" + odd + " Muster"))
            << what;
        auto letter = read_pdf(folder / "brief.pdf");
        EXPECT_EQ(letter.title, "Anschreiben") << what;
        EXPECT_EQ(letter.author, "Anna Muster") << what;
        EXPECT_NE(letter.page_texts[0].find("Grüezi Anna"), std::string::npos) << what << letter.page_texts[0];

        CvStruktur cv;
        cv.name = "Anna" + odd + " Muster";
        cv.abschnitte = { { "Spra" + odd + "chen", { entry("Deutsch" + odd, "", "", { odd + "C1" }, "") } } };
        ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv)) << what;
        auto printed = read_pdf(folder / "cv.pdf");
        EXPECT_EQ(printed.author, "Anna Muster") << what;
        EXPECT_EQ(
            missing_words(words_of("Anna Muster Sprachen Deutsch C1"), all_text(printed)), std::vector<std::string> {})
            << what;
        // An author of noncharacters alone is no author.
        ASSERT_TRUE(export_text_pdf(folder / "leer.pdf", "Brief", "Text", odd + odd)) << what;
        EXPECT_EQ(read_pdf(folder / "leer.pdf").author, "") << what;
    }
}

}
}
