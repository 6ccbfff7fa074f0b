#pragma once

#include "ats/ad_part.h"
#include "ats/ad_reading.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A job ad read once into its lines and parts. Every reading of the ad (title, employer,
// keywords and their required marks, requested documents) walks these lines and asks these
// parts, so that a heading, a paragraph or a sentence means the same to all of them.
namespace merovant::ats {

class AdText {
public:
    // E-mail and web addresses are taken out (the marks an address swallows at its end stay);
    // lines that a line break cut in the middle of a sentence, as a PDF sets them, are joined;
    // runs of blank lines become one blank line.
    explicit AdText(std::string_view job);

    AdText(AdText const&) = delete;
    AdText& operator=(AdText const&) = delete;

    [[nodiscard]] std::size_t line_count() const { return m_lines.size(); }
    [[nodiscard]] std::string_view line(std::size_t index) const;
    [[nodiscard]] bool is_blank(std::size_t index) const { return m_lines[index].blank; }
    // The line's last piece reaches near the width of the text's longest line, where a PDF's
    // column ends.
    [[nodiscard]] bool ends_full(std::size_t index) const { return m_lines[index].ends_full; }
    // The line heads a part and names nothing itself: "Ihr Profil", "Nos conditions",
    // "So einfach geht's", "Stelle 2: Koch/Köchin".
    [[nodiscard]] bool is_heading(std::size_t index) const { return m_lines[index].heading; }
    // The part at the start of the line, and at a byte of it: an inline label ("Ihr Profil: …",
    // "Qui sommes-nous ? …") changes the part within a line.
    [[nodiscard]] AdPart part(std::size_t index) const { return m_lines[index].part; }
    [[nodiscard]] AdPart part_at(std::size_t index, std::size_t offset) const;
    // The byte stands in a label that heads what follows it on the line ("Ihr Profil:").
    [[nodiscard]] bool in_label(std::size_t index, std::size_t offset) const;
    // What the ad requires: the requirements part, what follows a requirement label, and a
    // sentence that says what the candidate has, knows, brings, speaks or masters.
    [[nodiscard]] bool is_requirement(std::size_t index, std::size_t offset) const;
    // A must-have marker ("zwingend", "requis") makes a requirement here: not in what the
    // employer offers, says of itself, or asks for the application.
    [[nodiscard]] bool takes_markers(std::size_t index, std::size_t offset) const;
    // The words here name no requirement and are no keywords: the employer about itself, the
    // application and the contact.
    [[nodiscard]] bool is_silent(std::size_t index, std::size_t offset) const;
    // The lines before the first heading of a part, where the employer and the title stand.
    [[nodiscard]] std::size_t head_end() const { return m_head_end; }
    // The lines where a position of the ad begins: the head, and each "Stelle 2: …".
    [[nodiscard]] std::vector<std::size_t> const& position_lines() const { return m_position_lines; }

    // The position the ad names and the employer that offers it, each read once.
    [[nodiscard]] std::string const& title() const;
    // The line that names the title by its form ("Koch (m/w) 80 %"); none of it is required.
    [[nodiscard]] std::optional<std::size_t> title_line() const;
    [[nodiscard]] std::string const& employer() const;
    // The domains of the e-mail addresses the ad gives ("velohaus-aarau.ch"), in the order of
    // the text; the address the application goes to names the firm where no line does.
    [[nodiscard]] std::vector<std::string> const& mail_domains() const { return m_mail_domains; }

private:
    struct Line {
        std::size_t begin;
        std::size_t length;
        AdPart part;
        bool heading;
        bool blank;
        // Its last piece reaches near the width of the text's longest line, where a column
        // ends: the next line may be the rest of it.
        bool ends_full = false;
    };
    // A part within a line, from an inline label or a sentence about the candidate on.
    struct Span {
        std::size_t line;
        std::size_t begin;
        std::size_t end;
        AdPart part;
        // The label's own words.
        bool label;
    };

    void join_lines(std::string_view prepared);
    void read_parts();
    [[nodiscard]] Span const* span_at(std::size_t index, std::size_t offset) const;

    std::string m_text;
    std::vector<Line> m_lines;
    // Sorted by line and begin, apart from each other.
    std::vector<Span> m_spans;
    std::size_t m_head_end = 0;
    std::vector<std::size_t> m_position_lines;
    std::vector<std::string> m_mail_domains;

    mutable std::optional<std::string> m_title;
    mutable std::optional<std::optional<std::size_t>> m_title_line;
    mutable std::optional<std::string> m_employer;
};

}
