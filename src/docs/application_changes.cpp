#include "docs/application_changes.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/account_lock.h"
#include "docs/app_data.h"
#include "docs/store.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace merovant::docs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view applications_name = "Bewerbungen";
// The journal is folded into the list once it holds half as much as the list, and never
// before it holds this much: reading it from scratch then costs about what the list costs.
constexpr std::uint64_t fold_at_least = 256 * 1024;

std::string with_count(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " Bewerbung" : " Bewerbungen");
}

// What a file is on disk. A write of the store, as most programs' saves, puts a new file in
// the old one's place, so a file written since is another entry even within the clock tick
// that its times are counted in.
struct FileState {
    bool exists = false;
    // A folder or a pipe in a file's place is no file any save made.
    bool regular = false;
    dev_t device = 0;
    ino_t entry = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(FileState const& other) const
    {
        auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return exists == other.exists && regular == other.regular && device == other.device && entry == other.entry
            && size == other.size && same(modified, other.modified) && same(changed, other.changed);
    }

    bool same_entry(FileState const& other) const
    {
        return exists == other.exists && device == other.device && entry == other.entry;
    }
};

FileState state_of(fs::path const& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return { true, S_ISREG(status.st_mode), status.st_dev, status.st_ino, status.st_size, status.st_mtim,
        status.st_ctim };
}

mode_t mode_of(fs::path const& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

struct Paths {
    fs::path folder;
    fs::path list;
    fs::path journal;
    fs::path previous;
    fs::path note;

    explicit Paths(fs::path account)
        : folder(std::move(account))
        , list(folder / app_data_file_name(applications_name))
        , journal(folder / applications_journal_file_name)
        , previous(folder / applications_previous_file_name)
        , note(folder / applications_note_file_name)
    {
    }
};

// The list as the store read or wrote it last, with what its files were then, so that a
// list written since by another program is read anew (and a journal that grew, from where
// the store left it).
struct KnownList {
    fs::path folder;
    FileState list;
    FileState journal;
    // The bytes of the journal's whole lines read; a line cut off by a killed write is
    // no change that was answered.
    std::uint64_t journal_length = 0;
    // A whole line of the journal that does not read: the journal is kept aside at the fold.
    bool journal_damaged = false;
    std::vector<StoredRecord> records;
};

std::string saving(std::string_view cause) { return std::string(saving_failed) + std::string(cause); }

std::string changes_line(std::vector<ApplicationChange> const& changes)
{
    Json list = Json::array();
    for (auto const& change : changes) {
        list.push_back(Json { { "before", change.before ? *change.before : Json() },
            { "after", change.after ? *change.after : Json() } });
    }
    return json::dump_compact(list) + "\n";
}

// Applies the whole lines of `text` (the journal from some offset on); the bytes they take.
std::uint64_t apply_lines(std::string_view text, std::vector<StoredRecord>& records, bool& damaged)
{
    std::uint64_t length = 0;
    for (;;) {
        auto const end = text.find('\n', length);
        if (end == std::string_view::npos)
            return length;
        auto line = text.substr(length, end - length);
        length = end + 1;
        if (unicode::is_blank(line))
            continue;
        auto changes = parse_application_changes(line);
        if (!changes) {
            damaged = true;
            continue;
        }
        for (auto const& change : *changes)
            apply(records, change);
    }
}

std::expected<std::string, std::string> read_from(fs::path const& path, std::uint64_t offset)
{
    files::FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.get() < 0)
        return std::unexpected(files::system_message(errno));
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::pread(descriptor.get(), buffer, sizeof buffer, static_cast<off_t>(offset + text.size()));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(files::system_message(errno));
        }
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Where the list does not read: why, in the words of every damaged record file.
std::string damage_cause(std::string_view text)
{
    if (auto undecodable = undecodable_text(text))
        return *undecodable;
    return "kein gültiges JSON";
}

class Store {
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
            auto results = write_all(taken);
            lock.lock();
            // Set with the mutex held: a waiter reads its result under it.
            for (std::size_t index = 0; index < taken.size(); ++index)
                taken[index]->result = std::move(results[index]);
            m_done.notify_all();
        }
        m_writing = false;
        m_done.notify_all();
        return *waiting->result;
    }

    // Takes the writer's turn for `body`; calls that queue meanwhile write next.
    template<typename Body>
    auto alone(Body&& body)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_writing; });
        m_writing = true;
        lock.unlock();
        struct EndTurn {
            Store& store;
            ~EndTurn()
            {
                std::lock_guard lock(store.m_mutex);
                store.m_writing = false;
                store.m_done.notify_all();
            }
        } end_turn { *this };
        return body();
    }

    void forget()
    {
        alone([this] { m_known.reset(); });
    }

    // What follows runs in the writer's turn, under the account's lock.

    // The account's list as it is on disk now: the one kept, when its files are as the store
    // left them (with what another program appended to the journal since), else read anew.
    // A list that does not read is kept aside, its readable records (or the previous
    // version) take its place, and the note says so.
    std::expected<std::optional<std::string>, std::string> bring_up_to_date(Paths const& paths)
    {
        auto const list = state_of(paths.list);
        auto const journal = state_of(paths.journal);
        // Nothing is written beside a list that no write can replace: the changes would be
        // answered while the list's place holds something else.
        if (list.exists && !list.regular)
            return std::unexpected(saving(files::system_message(S_ISDIR(mode_of(paths.list)) ? EISDIR : EINVAL)));
        if (m_known && m_known->folder == paths.folder && m_known->list == list) {
            if (!journal.exists && !m_known->journal.exists)
                return std::nullopt;
            if (journal.same_entry(m_known->journal)
                && static_cast<std::uint64_t>(journal.size) >= m_known->journal_length) {
                if (static_cast<std::uint64_t>(journal.size) == m_known->journal_length)
                    return std::nullopt;
                auto added = read_from(paths.journal, m_known->journal_length);
                if (added) {
                    m_known->journal_length += apply_lines(*added, m_known->records, m_known->journal_damaged);
                    m_known->journal = journal;
                    return std::nullopt;
                }
            }
        }
        m_known.reset();
        return read_anew(paths);
    }

    std::expected<std::optional<std::string>, std::string> read_anew(Paths const& paths)
    {
        KnownList known { paths.folder, {}, {}, 0, false, {} };
        std::optional<std::string> note;
        known.list = state_of(paths.list);
        std::optional<std::vector<StoredRecord>> records;
        std::string cause;
        std::optional<std::string> text;
        if (!known.list.exists) {
            records = std::vector<StoredRecord>();
        } else if (auto content = files::read_all(paths.list); !content) {
            cause = content.error();
        } else {
            text = std::move(*content);
            records = read_list(*text);
            if (!records)
                cause = damage_cause(*text);
            else if (records->empty() && unicode::is_blank(*text) && previous_records(paths)) {
                // An emptied file where the store had a list: a sync tool's or a crash's
                // doing, as the store writes "[]" for an empty list.
                records.reset();
                cause = "leere Datei";
            }
        }
        if (!records) {
            auto mended = mend(paths, text ? std::string_view(*text) : std::string_view(), cause);
            if (!mended)
                return std::unexpected(std::move(mended.error()));
            note = std::move(mended->note);
            records = std::move(mended->records);
            known.list = state_of(paths.list);
        }
        known.records = std::move(*records);
        known.journal = state_of(paths.journal);
        if (known.journal.exists) {
            auto journal = read_from(paths.journal, 0);
            if (!journal)
                return std::unexpected(saving(journal.error()));
            known.journal_length = apply_lines(*journal, known.records, known.journal_damaged);
        }
        m_known = std::move(known);
        return note;
    }

    // Puts the changes into the journal, flushed to disk and read back; the list kept then
    // holds them. The journal is folded into the list once it has grown enough.
    std::expected<void, std::string> append(Paths const& paths, std::vector<ApplicationChange> const& changes)
    {
        auto records = m_known->records;
        for (auto const& change : changes)
            apply(records, change);
        auto const line = changes_line(changes);
        files::FileDescriptor descriptor(
            ::open(paths.journal.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (descriptor.get() < 0)
            return std::unexpected(saving(files::system_message(errno)));
        auto const offset = static_cast<off_t>(m_known->journal_length);
        auto failed = [&](int error_number) {
            // What a full disk let through is no change: the journal ends where it ended.
            (void)::ftruncate(descriptor.get(), offset);
            return std::unexpected(saving(files::system_message(error_number)));
        };
        // A line that a killed write cut off is cut away before the next one follows it.
        if (::ftruncate(descriptor.get(), offset) != 0)
            return failed(errno);
        std::size_t written = 0;
        while (written < line.size()) {
            ssize_t count = ::pwrite(descriptor.get(), line.data() + written, line.size() - written,
                offset + static_cast<off_t>(written));
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return failed(errno);
            }
            written += static_cast<std::size_t>(count);
        }
        if (::fdatasync(descriptor.get()) != 0)
            return failed(errno);
        // A change is answered only when the store can give it back.
        auto back = read_from(paths.journal, static_cast<std::uint64_t>(offset));
        if (!back)
            return std::unexpected(saving(not_read_back + back.error()));
        if (*back != line)
            return std::unexpected(saving(read_back_differs));
        m_known->records = std::move(records);
        m_known->journal_length += line.size();
        m_known->journal = state_of(paths.journal);
        if (m_known->journal_length >= std::max<std::uint64_t>(fold_at_least, m_known->list.size / 2))
            (void)fold(paths);
        return {};
    }

    // Writes the list with the journal's changes in it, and lets the journal go. The list it
    // replaces becomes the previous version. A failure leaves the journal, which holds the
    // changes, in its place. The note of a journal line that did not read, when it was kept.
    std::expected<std::optional<std::string>, std::string> fold(Paths const& paths)
    {
        auto text = list_text(m_known->records);
        keep_previous(paths, m_known->list);
        if (auto written = write_record(paths.list, text); !written) {
            m_known.reset();
            return std::unexpected(std::move(written.error()));
        }
        std::optional<std::string> note;
        if (m_known->journal_damaged) {
            auto kept = keep_damaged_record(paths.journal, "Bewerbungen.journal");
            if (kept)
                note = damaged_record_message(*kept, "Änderungen, die sich nicht lesen liessen");
        }
        std::error_code ignored;
        fs::remove(paths.journal, ignored);
        m_known->list = state_of(paths.list);
        m_known->journal = {};
        m_known->journal_length = 0;
        m_known->journal_damaged = false;
        return note;
    }

    std::optional<KnownList>& known() { return m_known; }

    void keep_previous_of(Paths const& paths)
    {
        if (m_known)
            keep_previous(paths, m_known->list);
    }

private:
    struct Waiting {
        AppHandle app;
        std::vector<ApplicationChange> changes;
        std::optional<std::expected<std::optional<std::string>, std::string>> result;
    };
    using Result = std::expected<std::optional<std::string>, std::string>;

    struct Mended {
        std::vector<StoredRecord> records;
        std::string note;
    };

    std::optional<std::vector<StoredRecord>> previous_records(Paths const& paths)
    {
        auto previous = read_record(paths.previous, applications_name, RecordReading::Text);
        if (!previous || !*previous)
            return std::nullopt;
        auto records = read_list(**previous);
        if (!records || records->empty())
            return std::nullopt;
        return records;
    }

    // A list that does not read is never written over: it is kept aside, and a sound list
    // takes its place with every record it still holds, or the previous version when none
    // reads.
    std::expected<Mended, std::string> mend(Paths const& paths, std::string_view text, std::string const& cause)
    {
        auto salvaged = salvage_list(text);
        std::optional<std::vector<StoredRecord>> previous;
        if (salvaged.records.empty())
            previous = previous_records(paths);
        auto kept = keep_damaged_record(paths.list, applications_name);
        if (!kept)
            return std::unexpected(saving(damaged_record_not_kept + kept.error()));
        std::string summary;
        std::vector<StoredRecord> records;
        if (previous) {
            summary = "; keine Bewerbung darin lesbar, es gilt der letzte lesbare Stand „" + paths.previous.string()
                + "“ mit " + with_count(previous->size());
            records = std::move(*previous);
        } else {
            summary = "; " + with_count(salvaged.records.size()) + " übernommen, "
                + std::to_string(salvaged.unreadable) + " nicht lesbar";
            records = std::move(salvaged.records);
        }
        if (auto written = write_record(paths.list, list_text(records)); !written)
            return std::unexpected(std::move(written.error()));
        return Mended { std::move(records), damaged_record_message(*kept, cause) + summary };
    }

    // The list as it stands becomes the previous version, linked and not copied; a list
    // that did not read never does, and a file system without links keeps none.
    void keep_previous(Paths const& paths, FileState const& list)
    {
        if (!list.exists || list.size <= 2 || state_of(paths.list) != list)
            return;
        auto const linked = paths.folder / (std::string(".") + applications_previous_file_name + ".neu");
        std::error_code ignored;
        fs::remove(linked, ignored);
        if (::link(paths.list.c_str(), linked.c_str()) != 0)
            return;
        if (::rename(linked.c_str(), paths.previous.c_str()) != 0)
            fs::remove(linked, ignored);
    }

    std::vector<Result> write_all(std::vector<std::shared_ptr<Waiting>> const& taken)
    {
        std::vector<Result> results(taken.size());
        std::size_t start = 0;
        while (start < taken.size()) {
            auto folder = active_user_dir(taken[start]->app);
            if (!folder) {
                results[start] = std::unexpected(folder.error());
                ++start;
                continue;
            }
            // Consecutive calls for the same account are written together.
            std::size_t end = start + 1;
            while (end < taken.size()) {
                auto next = active_user_dir(taken[end]->app);
                if (!next || *next != *folder)
                    break;
                ++end;
            }
            std::vector<ApplicationChange> changes;
            for (std::size_t index = start; index < end; ++index)
                changes.insert(changes.end(), taken[index]->changes.begin(), taken[index]->changes.end());
            auto result = write_group(Paths(*folder), changes);
            for (std::size_t index = start; index < end; ++index)
                results[index] = result;
            start = end;
        }
        return results;
    }

    Result write_group(Paths const& paths, std::vector<ApplicationChange> const& changes)
    {
        auto lock = AccountLock::take(paths.folder);
        if (!lock)
            return std::unexpected(saving(lock.error()));
        auto note = bring_up_to_date(paths);
        if (!note)
            return note;
        if (changes.empty())
            return note;
        if (auto appended = append(paths, changes); !appended)
            return std::unexpected(std::move(appended.error()));
        return note;
    }

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::shared_ptr<Waiting>> m_queue;
    bool m_writing = false;
    // Touched only in the writer's turn.
    std::optional<KnownList> m_known;
};

Store& store()
{
    static Store instance;
    return instance;
}

// Two notes of kept files as one answer, a line each.
std::optional<std::string> joined_notes(std::optional<std::string> first, std::optional<std::string> second)
{
    if (!first || first->empty())
        return second;
    if (!second || second->empty())
        return first;
    return *first + "\n" + *second;
}

}

std::expected<std::vector<ApplicationChange>, std::string> parse_application_changes(std::string_view text)
{
    auto parsed = json::parse(text);
    if (!parsed)
        return std::unexpected(saving("die Änderungen sind kein gültiges JSON"));
    if (!parsed->is_array())
        return std::unexpected(saving("die Änderungen sind keine Liste"));
    std::vector<ApplicationChange> changes;
    changes.reserve(parsed->size());
    for (auto& entry : *parsed) {
        if (!entry.is_object())
            return std::unexpected(saving("eine Änderung ist kein Objekt mit „before“ und „after“"));
        ApplicationChange change;
        for (auto [key, side] : { std::pair { "before", &change.before }, std::pair { "after", &change.after } }) {
            auto found = entry.find(key);
            if (found == entry.end() || found->is_null())
                continue;
            if (!found->is_object())
                return std::unexpected(saving("eine Bewerbung in den Änderungen ist kein Objekt"));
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
    return store().write(app, std::move(*changes));
}

std::expected<std::string, std::string> load_applications(AppHandle const& app)
{
    auto folder = active_user_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    Paths const paths(*folder);
    auto& writer = store();
    return writer.alone([&]() -> std::expected<std::string, std::string> {
        auto lock = AccountLock::take(paths.folder);
        if (!lock)
            return std::unexpected(lock.error());
        auto note = writer.bring_up_to_date(paths);
        if (!note)
            return std::unexpected(std::move(note.error()));
        auto& known = *writer.known();
        // The changes a page before this one sent and did not see answered (the program
        // was ended): the store puts them in as the page would send them again.
        bool noted = false;
        std::optional<std::string> note_kept;
        if (auto waiting = read_record(paths.note, "Bewerbungen.offen", RecordReading::Text); waiting && *waiting) {
            auto changes = parse_application_changes(**waiting);
            if (changes) {
                for (auto const& change : *changes)
                    apply(known.records, change);
                noted = true;
            } else if (auto kept = keep_damaged_record(paths.note, "Bewerbungen.offen")) {
                note_kept = damaged_record_message(*kept, "kein gültiges JSON");
            }
        }
        std::optional<std::string> text;
        if (known.journal.exists || noted) {
            text = list_text(known.records);
            // Not folded (a full disk): the journal and the note still hold the changes, and
            // the page gets the list with them all the same.
            auto folded = writer.fold(paths);
            if (folded && noted)
                ::unlink(paths.note.c_str());
            if (folded)
                note_kept = joined_notes(note_kept, *folded);
        }
        if (auto notes = joined_notes(*note, note_kept))
            return std::unexpected(std::move(*notes));
        if (text)
            return std::move(*text);
        // As the file holds it, byte for byte; the page's reader takes no byte-order mark.
        auto content = read_record(paths.list, applications_name, RecordReading::Text);
        if (!content)
            return std::unexpected(std::move(content.error().cause));
        std::string given = std::move(*content).value_or(std::string());
        if (given.starts_with("\xEF\xBB\xBF"))
            given.erase(0, 3);
        return given;
    });
}

std::expected<std::optional<std::string>, std::string> save_applications(AppHandle const& app, std::string_view text)
{
    auto folder = active_user_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    Paths const paths(*folder);
    auto& writer = store();
    return writer.alone([&]() -> std::expected<std::optional<std::string>, std::string> {
        auto lock = AccountLock::take(paths.folder);
        if (!lock)
            return std::unexpected(saving(lock.error()));
        auto note = writer.bring_up_to_date(paths);
        if (!note)
            return note;
        // The list as it stood, the journal's changes in it, is the previous version.
        auto& known = writer.known();
        std::error_code ignored;
        if (unicode::is_blank(text)) {
            fs::remove(paths.previous, ignored);
        } else if (known && !known->records.empty()) {
            if (known->journal.exists)
                (void)files::write_atomically(paths.previous, list_text(known->records), fs::perms(0600));
            else
                writer.keep_previous_of(paths);
        }
        known.reset();
        if (auto written = write_record(paths.list, text); !written)
            return std::unexpected(std::move(written.error()));
        fs::remove(paths.journal, ignored);
        return note;
    });
}

std::expected<void, std::string> note_pending_changes(AppHandle const& app, std::string_view text)
{
    auto changes = parse_application_changes(text);
    if (!changes)
        return std::unexpected(std::move(changes.error()));
    auto folder = active_user_dir(app);
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    auto const path = *folder / applications_note_file_name;
    if (changes->empty()) {
        std::error_code error;
        fs::remove(path, error);
        if (error)
            return std::unexpected(saving(files::system_message(error)));
        return {};
    }
    // Not under the account's lock: the note is the page's alone, and it must be written at
    // once even while another program writes the list.
    return write_record(path, changes_line(*changes));
}

void with_whole_applications(AppHandle const& app, std::function<void(fs::path const& folder)> const& body)
{
    auto folder = active_user_dir(app);
    if (!folder)
        return;
    Paths const paths(*folder);
    auto& writer = store();
    writer.alone([&] {
        // Even when the lock is not had in time, the body runs: a reset the user asked for
        // is not refused for another program's write.
        auto lock = AccountLock::take(paths.folder);
        // Only a journal is folded in; the files are moved or removed as they are.
        if (fs::exists(paths.journal) && writer.bring_up_to_date(paths) && writer.known())
            (void)writer.fold(paths);
        writer.known().reset();
        body(paths.folder);
    });
}

void forget_saved_applications() { store().forget(); }

}
