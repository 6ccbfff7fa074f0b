#include "ats/diplomas.h"

#include "ats/diploma_words.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <optional>

namespace merovant::ats {

namespace {

// A list of phrases and the group each belongs to.
struct GroupedPhrases {
    PhraseSet phrases;
    std::vector<std::size_t> groups;
};

GroupedPhrases grouped(std::span<std::span<std::string_view const> const> groups)
{
    std::vector<std::vector<std::string_view>> phrases;
    GroupedPhrases result;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (auto entry : groups[group]) {
            std::vector<std::string_view> words;
            std::size_t start = 0;
            while (start < entry.size()) {
                auto const blank = std::min(entry.find(' ', start), entry.size());
                words.push_back(entry.substr(start, blank - start));
                start = blank + 1;
            }
            phrases.push_back(std::move(words));
            result.groups.push_back(group);
        }
    }
    result.phrases = PhraseSet(std::move(phrases));
    return result;
}

GroupedPhrases const& levels()
{
    static GroupedPhrases const phrases = grouped(word_lists::diploma_levels());
    return phrases;
}

GroupedPhrases const& trades()
{
    static GroupedPhrases const phrases = grouped(word_lists::trade_groups());
    return phrases;
}

bool in_list(std::span<std::string_view const> list, std::string_view key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

bool has_digit(std::string_view key)
{
    return std::any_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class Reader {
public:
    Reader(std::string_view text, std::span<LineRun const> runs)
        : m_text(text)
        , m_runs(runs)
    {
    }

    std::string_view gap(std::size_t index) const
    {
        if (index == 0)
            return m_text.substr(0, m_runs[0].start);
        return m_text.substr(m_runs[index - 1].end, m_runs[index].start - m_runs[index - 1].end);
    }
    std::string_view key(std::size_t index) const { return m_runs[index].key; }
    std::string_view word(std::size_t index) const
    {
        return m_text.substr(m_runs[index].start, m_runs[index].end - m_runs[index].start);
    }

    // Punctuation between the run and the one before it ends the diploma's words; the point of
    // an abbreviation inside a level ("eidg. Fachausweis") is the level's own.
    bool parted(std::size_t index) const
    {
        auto const between = unicode::trim(gap(index));
        return between.find_first_of(",;:()!?") != std::string_view::npos || between.ends_with('.');
    }

    // The piece of a gender form written onto the word before it: the "in" of "Logistiker/in",
    // the "ère" of "cuisinier·ère", the "mann" of "Fachfrau/-mann".
    bool is_piece(std::size_t index) const
    {
        if (index == 0)
            return false;
        auto const between = unicode::trim(gap(index));
        if (between == "/-" || between == "\xC2\xB7-")
            return true;
        return (between == "/" || between == "\xC2\xB7") && is_gender_ending(key(index));
    }

    // The trade of the group list that ends at run `end`, the longest.
    std::optional<RunSpan> known_trade_ending_at(std::size_t end, std::size_t& group) const
    {
        constexpr std::size_t longest_trade = 7;
        for (std::size_t start = end > longest_trade ? end - longest_trade : 0; start <= end; ++start) {
            auto const match = trades().phrases.first_match(m_runs, start, start);
            if (match && match->span.first == start && match->span.last == end) {
                group = trades().groups[match->id];
                return match->span;
            }
        }
        return std::nullopt;
    }

    std::optional<RunSpan> known_trade_at(std::size_t start, std::size_t& group) const
    {
        auto const match = trades().phrases.first_match(m_runs, start, start);
        if (!match || match->span.first != start)
            return std::nullopt;
        group = trades().groups[match->id];
        return match->span;
    }

    // A word that may name a trade the lists do not know.
    bool may_name_trade(std::size_t index) const
    {
        auto const k = key(index);
        return k.size() >= 3 && !is_filler(k) && !has_digit(k) && !in_list(word_lists::schooling_words(), k)
            && !in_list(word_lists::trade_joints(), k) && !levels().phrases.may_start_at(k);
    }

private:
    std::string_view m_text;
    std::span<LineRun const> m_runs;
};

// The words that may stand between a trade and its level after it: "Treuhänder mit eidg.
// Fachausweis", "cuisinier avec CFC".
constexpr std::string_view before_connectors[] = { "mit", "avec", "con", "with" };

}

std::vector<DiplomaMention> diplomas_in(std::string_view text, std::span<LineRun const> all_runs, Capitals capitals)
{
    std::vector<DiplomaMention> mentions;
    if (all_runs.empty())
        return mentions;
    // The pieces of gender forms are read as part of the word before them, so that a trade's
    // name is found in "employé·e de commerce" and "Fachfrau/-mann Gesundheit": the runs without
    // them, and where each stands among all.
    std::vector<LineRun> runs;
    std::vector<std::size_t> position;
    {
        Reader const all(text, all_runs);
        for (std::size_t index = 0; index < all_runs.size(); ++index) {
            if (all.is_piece(index) && !runs.empty())
                continue;
            runs.push_back(all_runs[index]);
            position.push_back(index);
        }
    }
    Reader const reader(text, runs);
    constexpr std::size_t longest_abbreviation = 3;
    for (std::size_t from = 0; from < runs.size();) {
        auto const level = levels().phrases.first_match(runs, from);
        if (!level)
            break;
        std::size_t const a = level->span.first;
        std::size_t const b = level->span.last;
        from = b + 1;
        bool const abbreviation = a == b && runs[a].key.size() <= longest_abbreviation;
        if (abbreviation && capitals == Capitals::Required && !is_capitals(reader.word(a)))
            continue;
        DiplomaMention mention { a, b, levels().groups[level->id], {}, {} };
        for (std::size_t index = a; index <= b; ++index)
            mention.level_words += (index > a ? " " : "") + runs[index].key;

        // The trade before the level: "Koch EFZ", "Logistiker/in EFZ", "Treuhänder/in mit eidg.
        // Fachausweis", "cuisinier CFC".
        std::optional<std::size_t> before;
        bool connected = false;
        if (a > 0 && !reader.parted(a)) {
            std::size_t end = a - 1;
            if (end > 0 && in_list(before_connectors, runs[end].key) && !reader.parted(end)) {
                --end;
                connected = true;
            }
            before = end;
        }
        // The trade after it, past the words that lead to it: "CFC de cuisinier", "AFC di
        // impiegato di commercio", "CFC en tant que polymécanicien", "eidg. Fachausweis Treuhand".
        std::optional<std::size_t> after;
        bool joined = false;
        if (b + 1 < runs.size() && !reader.parted(b + 1)) {
            std::size_t start = b + 1;
            while (start + 1 < runs.size() && start - b <= 3 && in_list(word_lists::trade_joints(), runs[start].key)
                && !reader.parted(start + 1)) {
                ++start;
                joined = true;
            }
            after = start;
        }

        std::size_t group = 0;
        std::optional<RunSpan> trade;
        if (before) {
            if (auto known = reader.known_trade_ending_at(*before, group))
                trade = known;
        }
        if (after) {
            std::size_t after_group = 0;
            if (auto known = reader.known_trade_at(*after, after_group)) {
                if (!trade) {
                    trade = known;
                    group = after_group;
                } else if (after_group != group) {
                    mention.other_trade = "#" + std::to_string(after_group);
                }
            }
        }
        if (trade) {
            mention.trade = "#" + std::to_string(group);
        } else if (after && joined && reader.may_name_trade(*after)) {
            // A trade the lists do not know runs on over the adjectives and the words of a
            // preposition after it: "SSS in radiologia medica", "brevet fédéral de spécialiste en
            // finance".
            std::size_t last = *after;
            while (last + 1 < runs.size() && last - *after < 4 && !reader.parted(last + 1)) {
                if (reader.may_name_trade(last + 1) && !starts_upper_case(reader.word(last + 1)))
                    ++last;
                else if (last + 2 < runs.size() && in_list(word_lists::trade_joints(), runs[last + 1].key)
                    && reader.may_name_trade(last + 2) && !reader.parted(last + 2))
                    last += 2;
                else
                    break;
            }
            trade = RunSpan { *after, last };
            for (std::size_t index = *after; index <= last; ++index)
                mention.trade += (index > *after ? " " : "") + runs[index].key;
        } else if (before && !connected && reader.may_name_trade(*before)) {
            trade = RunSpan { *before, *before };
            mention.trade = runs[*before].key;
        }
        if (trade && trade->last < a) {
            // The compound and the other form before it: "Bäckerin-Konditorin EFZ", "Koch/Köchin
            // EFZ", "Fachfrau/Fachmann Gesundheit EFZ".
            while (trade->first > 0 && !reader.parted(trade->first)) {
                auto const between = unicode::trim(reader.gap(trade->first));
                bool const compound = reader.gap(trade->first) == "-";
                std::size_t other_group = 0;
                bool const other_form = between == "/" && mention.trade.starts_with('#')
                    && reader.known_trade_ending_at(trade->first - 1, other_group)
                    && "#" + std::to_string(other_group) == mention.trade;
                if (!compound && !other_form)
                    break;
                --trade->first;
            }
        }
        if (trade) {
            mention.first = std::min(a, trade->first);
            mention.last = std::max(b, trade->last);
        }
        // Back to the places among all the runs; the pieces of a gender form at the end belong
        // to the trade: "CFC de cuisinier·ère".
        mention.first = position[mention.first];
        mention.last = position[mention.last];
        {
            Reader const all(text, all_runs);
            while (mention.last + 1 < all_runs.size() && all.is_piece(mention.last + 1))
                ++mention.last;
        }
        mentions.push_back(std::move(mention));
    }
    return mentions;
}

std::string diploma_identity(DiplomaMention const& mention) { return std::to_string(mention.level) + mention.trade; }

DiplomaTerm diploma_term(std::string_view text, std::span<LineRun const> runs, DiplomaMention const& mention)
{
    auto const shown = text.substr(runs[mention.first].start, runs[mention.last].end - runs[mention.first].start);
    std::string display;
    for (auto piece : text::split_at_white_space(shown)) {
        if (!display.empty())
            display += ' ';
        display += piece;
    }
    display = unicode::repair_utf8(display);
    return { display, text::fold_umlauts(display) };
}

CvDiplomas::CvDiplomas(std::string_view cv)
{
    std::size_t start = 0;
    while (start <= cv.size()) {
        auto const end = std::min(cv.find('\n', start), cv.size());
        auto const line = cv.substr(start, end - start);
        start = end + 1;
        auto const runs = runs_of(line);
        auto const mentions = diplomas_in(line, runs);
        if (mentions.empty())
            continue;
        // A line of one level that names its trade elsewhere in it: "Lehre als Koch, 2012–2015, EFZ".
        std::optional<std::string> line_trade;
        if (mentions.size() == 1 && mentions.front().trade.empty()) {
            for (std::size_t from = 0; from < runs.size();) {
                auto const match = trades().phrases.first_match(runs, from);
                if (!match)
                    break;
                auto const trade = "#" + std::to_string(trades().groups[match->id]);
                if (line_trade && *line_trade != trade) {
                    line_trade.reset();
                    break;
                }
                line_trade = trade;
                from = match->span.last + 1;
            }
        }
        for (auto const& mention : mentions) {
            auto trade = mention.trade.empty() && line_trade ? *line_trade : mention.trade;
            if (!trade.empty())
                m_held.push_back({ mention.level, mention.level_words, std::move(trade) });
            if (!mention.other_trade.empty())
                m_held.push_back({ mention.level, mention.level_words, mention.other_trade });
        }
        if (end == cv.size())
            break;
    }
}

std::optional<DiplomaCoverage> CvDiplomas::coverage_of(std::string_view norm) const
{
    auto const runs = runs_of(norm);
    auto const mentions = diplomas_in(norm, runs, Capitals::Ignored);
    auto const named = std::find_if(
        mentions.begin(), mentions.end(), [](DiplomaMention const& mention) { return !mention.trade.empty(); });
    if (named == mentions.end())
        return std::nullopt;
    auto coverage = DiplomaCoverage::None;
    for (auto const& held : m_held) {
        if (held.level != named->level || held.trade != named->trade)
            continue;
        if (held.level_words == named->level_words)
            return DiplomaCoverage::Same;
        coverage = DiplomaCoverage::Translated;
    }
    return coverage;
}

}
