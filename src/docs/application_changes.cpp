#include "docs/application_changes.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/app_data.h"

#include <condition_variable>
#include <vector>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include <sys/stat.h>

namespace merovant::docs {

namespace {

constexpr std::string_view applications_name = "Bewerbungen";
constexpr char unreadable_list[] = "keine Liste von Bewerbungen";

Json id_of(Json const& record)
{
    if (!record.is_object())
        return Json();
    auto found = record.find("id");
    return found == record.end() ? Json() : *found;
}

// A record as the list holds it: its id, and its text as the file holds it (a record the
// store did not change is written back as it was read, byte for byte).
struct StoredRecord {
    Json id;
    std::string text;
};

StoredRecord stored(Json const& record) { return { id_of(record), json::dump_compact(record) }; }

// What a file is on disk. A write of the store, as most programs' saves, puts a new file in
// the old one's place, so a file written since is another entry even within the clock tick
// that its times are counted in.
struct FileState {
    bool exists = false;
    dev_t device = 0;
    ino_t entry = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(FileState const& other) const
    {
        auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return exists == other.exists && device == other.device && entry == other.entry && size == other.size
            && same(modified, other.modified) && same(changed, other.changed);
    }
};

FileState state_of(std::filesystem::path const& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return { true, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim };
}

// The records of the file as last written or read, with what the file was then, so a file
// changed since (another account's, a whole-list save) is read anew.
struct KnownList {
    std::filesystem::path path;
    FileState file;
    std::vector<StoredRecord> records;
};

// A list of thousands of records is split into its records without building each one: only
// a record that a change names is read whole, when the change is applied.
class ListReader {
public:
    explicit ListReader(std::string_view text)
        : m_text(text)
    {
    }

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
                if (key == "\"id\"") {
                    auto id = json::parse(m_text.substr(value_begin, m_at - value_begin));
                    if (!id)
                        return std::nullopt;
                    record.id = std::move(*id);
                }
                skip_space();
                if (take('}'))
                    break;
                if (!take(','))
                    return std::nullopt;
                skip_space();
            }
        }
        record.text = std::string(m_text.substr(begin, m_at - begin));
        return record;
    }

    // Any value, its nesting matched bracket by bracket; what lies inside is checked when
    // a change reads the record.
    bool value()
    {
        if (m_at >= m_text.size())
            return false;
        char const first = m_text[m_at];
        if (first == '"')
            return string();
        if (first != '{' && first != '[') {
            auto const begin = m_at;
            while (m_at < m_text.size() && std::string_view(",]} \t\r\n").find(m_text[m_at]) == std::string_view::npos)
                ++m_at;
            return m_at > begin;
        }
        std::string closing;
        while (m_at < m_text.size()) {
            char const c = m_text[m_at];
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
            if (c == '\\')
                ++m_at;
            else if (static_cast<unsigned char>(c) < 0x20)
                return false;
        }
        return false;
    }

    void skip_space()
    {
        while (m_at < m_text.size() && std::string_view(" \t\r\n").find(m_text[m_at]) != std::string_view::npos)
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
};

// The records of the file, or why it does not read as a list of records.
std::expected<std::vector<StoredRecord>, std::string> read_list(std::filesystem::path const& path)
{
    auto content = read_record(path, applications_name);
    if (!content)
        return std::unexpected(std::move(content.error().cause));
    if (!*content)
        return std::vector<StoredRecord>();
    std::string_view text = **content;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (unicode::is_blank(text))
        return std::vector<StoredRecord>();
    auto records = ListReader(text).records();
    if (!records)
        return std::unexpected(std::string(unreadable_list));
    return std::move(*records);
}

// Whether the stored record is the one the page saw: same id, then same content.
bool holds(StoredRecord const& record, Json const& id, Json const& seen)
{
    if (record.id != id)
        return false;
    auto parsed = json::parse(record.text);
    return parsed && *parsed == seen;
}

void apply(std::vector<StoredRecord>& list, ApplicationChange const& change)
{
    if (!change.before) {
        if (!change.after)
            return;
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

std::string list_text(std::vector<StoredRecord> const& list)
{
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

// The calls waiting to be written, and the one thread writing for them.
struct Waiting {
    AppHandle app;
    std::vector<ApplicationChange> changes;
    std::optional<std::expected<std::optional<std::string>, std::string>> result;
};

class Writer {
public:
    std::expected<std::optional<std::string>, std::string> write(
        AppHandle const& app, std::vector<ApplicationChange> changes)
    {
        auto waiting = std::make_shared<Waiting>(Waiting { app, std::move(changes), std::nullopt });
        std::unique_lock lock(m_mutex);
        m_queue.push_back(waiting);
        while (m_writing && !waiting->result)
            m_done.wait(lock);
        if (waiting->result)
            return *waiting->result;
        m_writing = true;
        while (!m_queue.empty()) {
            auto taken = std::move(m_queue);
            m_queue.clear();
            lock.unlock();
            write_all(taken);
            lock.lock();
            m_done.notify_all();
        }
        m_writing = false;
        return *waiting->result;
    }

    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_known.reset();
    }

    // Takes the writer's turn for `body`, which writes the file by other means; the list kept
    // from the last write no longer holds then. A call that queued meanwhile writes next.
    void alone(std::function<void()> const& body)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_writing; });
        m_writing = true;
        lock.unlock();
        try {
            body();
        } catch (...) {
            end_turn(lock);
            throw;
        }
        end_turn(lock);
    }

private:
    void end_turn(std::unique_lock<std::mutex>& lock)
    {
        lock.lock();
        m_known.reset();
        m_writing = false;
        m_done.notify_all();
    }

    // Consecutive calls for the same account's file are written together.
    void write_all(std::vector<std::shared_ptr<Waiting>> const& taken)
    {
        std::size_t start = 0;
        while (start < taken.size()) {
            auto path = app_data_path(taken[start]->app, applications_name);
            if (!path) {
                taken[start]->result = std::unexpected(path.error());
                ++start;
                continue;
            }
            std::size_t end = start + 1;
            while (end < taken.size()) {
                auto next = app_data_path(taken[end]->app, applications_name);
                if (!next || *next != *path)
                    break;
                ++end;
            }
            auto result = write_group(*path, std::span(taken).subspan(start, end - start));
            for (std::size_t index = start; index < end; ++index)
                taken[index]->result = result;
            start = end;
        }
    }

    std::expected<std::optional<std::string>, std::string> write_group(
        std::filesystem::path const& path, std::span<std::shared_ptr<Waiting> const> group)
    {
        auto const before = state_of(path);
        bool const known = m_known && m_known->path == path && before.exists && m_known->file == before;
        std::optional<std::string> note;
        if (!known) {
            m_known.reset();
            auto records = read_list(path);
            if (!records) {
                // A file that does not read as the list is never written over: it is kept
                // under another name, and the list starts anew with the changes.
                auto kept = keep_damaged_record(path, applications_name);
                if (!kept)
                    return std::unexpected(std::string(saving_failed) + damaged_record_not_kept + kept.error());
                note = damaged_record_message(*kept, records.error());
                records = std::vector<StoredRecord>();
            }
            m_known = KnownList { path, {}, std::move(*records) };
        }
        // Changes are applied to a copy: a write that fails leaves the list as the file holds it.
        auto records = m_known->records;
        for (auto const& waiting : group) {
            for (auto const& change : waiting->changes)
                apply(records, change);
        }
        auto written = write_record(path, list_text(records));
        if (!written) {
            m_known.reset();
            return std::unexpected(std::move(written.error()));
        }
        m_known = KnownList { path, state_of(path), std::move(records) };
        return note;
    }

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::shared_ptr<Waiting>> m_queue;
    bool m_writing = false;
    // Touched only by the thread that writes.
    std::optional<KnownList> m_known;
};

Writer& writer()
{
    static Writer instance;
    return instance;
}

}

std::expected<std::vector<ApplicationChange>, std::string> parse_application_changes(std::string_view text)
{
    auto parsed = json::parse(text);
    if (!parsed)
        return std::unexpected(std::string(saving_failed) + parsed.error());
    if (!parsed->is_array())
        return std::unexpected(std::string(saving_failed) + json::invalid_type(*parsed, "a sequence"));
    std::vector<ApplicationChange> changes;
    changes.reserve(parsed->size());
    for (auto& entry : *parsed) {
        if (!entry.is_object())
            return std::unexpected(std::string(saving_failed) + json::invalid_type(entry, "struct Change"));
        ApplicationChange change;
        for (auto [key, side] : { std::pair { "before", &change.before }, std::pair { "after", &change.after } }) {
            auto found = entry.find(key);
            if (found == entry.end() || found->is_null())
                continue;
            if (!found->is_object())
                return std::unexpected(std::string(saving_failed) + json::invalid_type(*found, "a record"));
            *side = std::move(*found);
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::expected<std::optional<std::string>, std::string> save_application_changes(
    AppHandle const& app, std::string_view text)
{
    auto changes = parse_application_changes(text);
    if (!changes)
        return std::unexpected(std::move(changes.error()));
    return writer().write(app, std::move(*changes));
}

void with_no_change_beside(std::function<void()> const& body) { writer().alone(body); }

void forget_saved_applications() { writer().forget(); }

}
