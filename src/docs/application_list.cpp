/*
 * Reads, salvages, writes and changes the stored applications list without building every record.
 * ListReader walks the text by its brackets and keeps each record as the exact text it was read
 * as, parsing only its id. read_list runs the full JSON check first and then lets ListReader split
 * the list. salvage_list tries each opening brace as the start of a record and counts what lies
 * between the ones that read. apply edits the records in place, and list_text joins them back
 * together.
 */
#include "docs/application_list.h"

#include "core/unicode.h"

namespace merovant::docs {

namespace {

// Gives null for a value that is not an object or has no "id", so all records without an id share
// the null id when apply and holds compare them.
Json id_of(Json const& record)
{
    if (!record.is_object())
        return Json();
    auto found = record.find("id");
    return found == record.end() ? Json() : *found;
}

constexpr std::string_view blanks = " \t\r\n";

// Finds the records of a list by their brackets, without building them: what lies inside a
// record is checked by the JSON reader, once for the whole list or, in a damaged one, record
// by record.
class ListReader {
public:
    explicit ListReader(std::string_view text)
        : m_text(text)
    {
    }

    // By this point read_list has already checked the JSON, so this only checks the shape: one
    // list, each element an object, nothing after the closing bracket. "[1]" fails at object().
    std::optional<std::vector<StoredRecord>> records()
    {
        skip_space();
        if (!take('['))
            return std::nullopt;
        std::vector<StoredRecord> records;
        skip_space();
        if (take(']'))
            return finished(std::move(records));
        for (;;) {
            auto record = object();
            if (!record)
                return std::nullopt;
            records.push_back(std::move(*record));
            skip_space();
            if (take(']'))
                return finished(std::move(records));
            if (!take(','))
                return std::nullopt;
            skip_space();
        }
    }

    // The record whose opening bracket stands at `at`, and where it ends; nothing when no
    // whole object begins there.
    std::optional<StoredRecord> object_at(std::size_t at, bool& has_id)
    {
        // Resets the flag, because object() sets it only for an "id" key at the record's own
        // level; nested objects pass through value() and never set it.
        m_at = at;
        m_has_id = false;
        auto record = object();
        has_id = m_has_id;
        return record;
    }

    std::size_t position() const { return m_at; }

private:
    std::optional<std::vector<StoredRecord>> finished(std::vector<StoredRecord> records)
    {
        skip_space();
        if (m_at != m_text.size())
            return std::nullopt;
        return records;
    }

    // One record: an object whose keys are read at its own level, the id's value parsed.
    std::optional<StoredRecord> object()
    {
        auto const begin = m_at;
        if (!take('{'))
            return std::nullopt;
        StoredRecord record;
        skip_space();
        if (!take('}')) {
            for (;;) {
                auto const key_begin = m_at;
                if (!string())
                    return std::nullopt;
                auto const key = m_text.substr(key_begin, m_at - key_begin);
                skip_space();
                if (!take(':'))
                    return std::nullopt;
                skip_space();
                auto const value_begin = m_at;
                if (!value())
                    return std::nullopt;
                // The key is compared as raw text with its quotes, so only an unescaped "id"
                // counts. Only the id's value is parsed, not the whole record.
                if (key == "\"id\"") {
                    auto id = json::parse(m_text.substr(value_begin, m_at - value_begin));
                    if (!id)
                        return std::nullopt;
                    record.id = std::move(*id);
                    m_has_id = true;
                }
                skip_space();
                if (take('}'))
                    break;
                if (!take(','))
                    return std::nullopt;
                skip_space();
            }
        }
        // The text runs from the opening brace to the closing one, without the blanks around it;
        // list_text joins these texts with bare commas.
        record.text = std::string(m_text.substr(begin, m_at - begin));
        return record;
    }

    // Any value, its nesting matched bracket by bracket.
    bool value()
    {
        if (m_at >= m_text.size())
            return false;
        char const first = m_text[m_at];
        if (first == '"')
            return string();
        // Scalars are not checked here. The scan takes everything up to a separator or a blank,
        // and json::is_valid judges it later. An empty one, as in {"a":}, fails.
        if (first != '{' && first != '[') {
            auto const begin = m_at;
            while (m_at < m_text.size() && std::string_view(",]} \t\r\n").find(m_text[m_at]) == std::string_view::npos)
                ++m_at;
            return m_at > begin;
        }
        // A stack of the brackets still owed. For "[{]" it holds "]}" when the ']' arrives, which
        // fails to match '}'.
        std::string closing;
        while (m_at < m_text.size()) {
            char const c = m_text[m_at];
            // Strings are skipped whole, so brackets inside them are not counted.
            if (c == '"') {
                if (!string())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                closing.push_back(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                if (closing.empty() || closing.back() != c)
                    return false;
                closing.pop_back();
                if (closing.empty())
                    return true;
            }
        }
        return false;
    }

    bool string()
    {
        if (!take('"'))
            return false;
        while (m_at < m_text.size()) {
            char const c = m_text[m_at++];
            if (c == '"')
                return true;
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++m_at;
            else if (static_cast<unsigned char>(c) < 0x20)
                return false;
        }
        return false;
    }

    void skip_space()
    {
        while (m_at < m_text.size() && blanks.find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
    }

    bool take(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_has_id = false;
};

std::string_view without_mark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// How many records a stretch between two readable ones held: each record the page or the
// store writes begins with its id; a stretch of anything but separators is one at least.
std::size_t records_in(std::string_view stretch)
{
    bool damaged = false;
    for (char c : stretch) {
        if (std::string_view(" \t\r\n,[]").find(c) == std::string_view::npos) {
            damaged = true;
            break;
        }
    }
    // A stretch of nothing but separators, between two records or at the list's ends, lost no
    // record.
    if (!damaged)
        return 0;
    std::size_t count = 0;
    // For ",{\"id\":3,\"x\":[" this counts 1; "garbage" holds no id and still counts 1.
    for (auto at = stretch.find("{\"id\""); at != std::string_view::npos; at = stretch.find("{\"id\"", at + 1))
        ++count;
    return std::max<std::size_t>(count, 1);
}

bool holds(StoredRecord const& record, Json const& id, Json const& seen)
{
    // The ids are compared first, so only records with the same id have their text parsed. The
    // match is then made on JSON values, not on text.
    if (record.id != id)
        return false;
    auto parsed = json::parse(record.text);
    return parsed && *parsed == seen;
}

}

std::optional<std::vector<StoredRecord>> read_list(std::string_view text)
{
    text = without_mark(text);
    if (unicode::is_blank(text))
        return std::vector<StoredRecord>();
    // Only text that the full JSON check accepts reaches ListReader, which checks no more than
    // brackets and keys.
    if (!json::is_valid(text))
        return std::nullopt;
    return ListReader(text).records();
}

SalvagedList salvage_list(std::string_view text)
{
    text = without_mark(text);
    SalvagedList salvaged;
    ListReader reader(text);
    std::size_t done = 0;
    // Every '{' is a possible record start. When one fails or has no id of its own, the search
    // moves on to the next '{', which may lie inside it.
    for (auto at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        bool has_id = false;
        auto record = reader.object_at(at, has_id);
        if (!record || !has_id || !json::is_valid(record->text))
            continue;
        // The stretch since the end of the last readable record.
        salvaged.unreadable += records_in(text.substr(done, at - done));
        salvaged.records.push_back(std::move(*record));
        done = reader.position();
        // The next find starts at `done`, so no brace inside a record already taken is tried
        // again.
        at = done - 1;
    }
    // The tail after the last record; a lone "]" adds 0.
    salvaged.unreadable += records_in(text.substr(done));
    return salvaged;
}

std::string list_text(std::vector<StoredRecord> const& list)
{
    // Two for the brackets, plus one per record for its comma, which is one more than needed.
    std::size_t size = 2;
    for (auto const& record : list)
        size += record.text.size() + 1;
    std::string text;
    text.reserve(size);
    text += '[';
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (index > 0)
            text += ',';
        text += list[index].text;
    }
    text += ']';
    return text;
}

StoredRecord stored(Json const& record) { return { id_of(record), json::dump_compact(record) }; }

void apply(std::vector<StoredRecord>& list, ApplicationChange const& change)
{
    if (!change.before) {
        if (!change.after)
            return;
        // A creation sent again is left out because its id is already in the list.
        auto id = id_of(*change.after);
        for (auto const& record : list) {
            if (record.id == id)
                return;
        }
        list.insert(list.begin(), stored(*change.after));
        return;
    }
    auto const id = id_of(*change.before);
    for (auto record = list.begin(); record != list.end(); ++record) {
        if (!holds(*record, id, *change.before))
            continue;
        if (change.after)
            *record = stored(*change.after);
        else
            list.erase(record);
        return;
    }
}

}
