#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace merovant::files {

namespace {

struct GermanCause {
    int error_number;
    char const* text;
};

// The usual causes of a failed file operation, as a German system would name them; the
// system's own text is in the language the process happens to run in, mostly English.
constexpr GermanCause german_causes[] {
    { EPERM, "Vorgang nicht erlaubt" },
    { ENOENT, "Datei nicht gefunden" },
    { EIO, "Ein-/Ausgabefehler" },
    { ENXIO, "Gerät oder Adresse nicht vorhanden" },
    { EAGAIN, "Vorübergehend nicht verfügbar" },
    { ENOMEM, "Nicht genug Arbeitsspeicher" },
    { EACCES, "Keine Berechtigung" },
    { EBUSY, "Datei oder Gerät ist belegt" },
    { EEXIST, "Datei existiert bereits" },
    { EXDEV, "Verschieben auf einen anderen Datenträger nicht möglich" },
    { ENODEV, "Gerät nicht vorhanden" },
    { ENOTDIR, "Ein Teil des Pfads ist kein Ordner" },
    { EISDIR, "Pfad ist ein Ordner" },
    { EINVAL, "Ungültiges Argument" },
    { ENFILE, "Zu viele offene Dateien im System" },
    { EMFILE, "Zu viele offene Dateien" },
    { ETXTBSY, "Programmdatei wird gerade ausgeführt" },
    { EFBIG, "Datei zu gross" },
    { ENOSPC, "Kein Speicherplatz mehr frei" },
    { EROFS, "Datenträger schreibgeschützt" },
    { EMLINK, "Zu viele Verknüpfungen" },
    { ENAMETOOLONG, "Dateiname zu lang" },
    { ENOTEMPTY, "Ordner nicht leer" },
    { ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen" },
    { EOVERFLOW, "Datei zu gross für diesen Zugriff" },
    { EILSEQ, "Ungültige Zeichenfolge im Namen" },
    { EOPNOTSUPP, "Vorgang nicht unterstützt" },
    { ETIMEDOUT, "Zeitüberschreitung" },
    { ESTALE, "Verbindung zur Netzwerkdatei verloren" },
    { EDQUOT, "Speicherkontingent überschritten" },
    { ECANCELED, "Vorgang abgebrochen" },
};

char const* german_cause(int error_number)
{
    for (auto const& cause : german_causes) {
        if (cause.error_number == error_number)
            return cause.text;
    }
    return nullptr;
}

std::string code_suffix(int error_number) { return " (os error " + std::to_string(error_number) + ")"; }

// The C library's own English text, whatever language the process runs in: the form in
// which libraries put a cause into their messages when the process runs without a locale.
std::string english_cause(int error_number)
{
    static locale_t const plain = ::newlocale(LC_ALL_MASK, "C", locale_t {});
    if (plain == locale_t {})
        return {};
    return ::strerror_l(error_number, plain);
}

// A cause stands alone where a library puts it: at the start, after ": ", "(" or a line
// break, and up to the end, a line break, a bracket or a punctuation mark. "Invalid argument"
// inside a longer English sentence is left as it is.
bool stands_alone(std::string_view before, std::string_view after)
{
    bool const opens = before.empty() || before.ends_with(": ") || before.ends_with('(') || before.ends_with('\n');
    bool const closes = after.empty() || after.starts_with(" (") || after.starts_with(" [")
        || std::string_view("\n.,;)]\"'").find(after.front()) != std::string_view::npos;
    return opens && closes;
}

}

std::string system_message(int error_number)
{
    if (auto const german = german_cause(error_number))
        return german + code_suffix(error_number);
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    char const* text = strerror_r(error_number, buffer, sizeof buffer);
    return std::string(text) + code_suffix(error_number);
}

std::string system_message(std::error_code const& error)
{
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return system_message(error.value());
    return error.message();
}

std::string with_german_causes(std::string_view text)
{
    struct Known {
        std::string english;
        GermanCause cause;
    };
    static std::vector<Known> const known = [] {
        std::vector<Known> causes;
        for (auto const& cause : german_causes) {
            if (auto english = english_cause(cause.error_number); !english.empty())
                causes.push_back({ std::move(english), cause });
        }
        // "Too many open files in system" is found before "Too many open files".
        std::ranges::stable_sort(
            causes, std::ranges::greater {}, [](Known const& entry) { return entry.english.size(); });
        return causes;
    }();
    std::string result(text);
    for (auto const& [english, cause] : known) {
        for (auto found = result.find(english); found != std::string::npos; found = result.find(english, found)) {
            std::string_view const before = std::string_view(result).substr(0, found);
            std::string_view const after = std::string_view(result).substr(found + english.size());
            if (!stands_alone(before, after)) {
                found += english.size();
                continue;
            }
            std::string replacement = cause.text;
            if (!after.starts_with(" (os error "))
                replacement += code_suffix(cause.error_number);
            result.replace(found, english.size(), replacement);
            found += replacement.size();
        }
    }
    return result;
}

FileDescriptor::~FileDescriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

namespace {

std::expected<std::string, std::string> read_descriptor(
    int descriptor, std::uintmax_t limit, std::string_view too_large)
{
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return std::unexpected(system_message(errno));
    if (S_ISDIR(status.st_mode))
        return std::unexpected(system_message(EISDIR));
    // A pipe or a device has no size to check against the limit and may never end.
    if (!S_ISREG(status.st_mode))
        return std::unexpected(std::string(not_a_regular_file));
    if (static_cast<std::uintmax_t>(status.st_size) > limit)
        return std::unexpected(std::string(too_large));
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(system_message(errno));
        }
        if (count == 0)
            break;
        if (content.size() + static_cast<std::size_t>(count) > limit)
            return std::unexpected(std::string(too_large));
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

}

std::expected<std::string, std::string> read_all_limited(
    std::filesystem::path const& path, std::uintmax_t limit, std::string_view too_large_message)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
    FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.get() < 0)
        return std::unexpected(system_message(errno));
    return read_descriptor(descriptor.get(), limit, too_large_message);
}

std::expected<std::string, std::string> read_all(std::filesystem::path const& path)
{
    return read_all_limited(path, std::numeric_limits<std::uintmax_t>::max(), "");
}

namespace {

// Temporary files are named ".<file>.<process id>.<random>.tmp", so that a later write can
// tell what a killed writer left behind from the file of a writer that is still at work.
std::string temporary_name(std::string const& file_name, std::uint64_t random)
{
    return "." + file_name + "." + std::to_string(::getpid()) + "." + std::to_string(random % 1000000000) + ".tmp";
}

bool is_number(std::string_view text)
{
    return !text.empty() && text.size() <= 18 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the temporary files of earlier writes of `file_name` whose writer has ended
// without finishing: those of a process that no longer runs, and those of older builds,
// which named them ".<file>.<random>.tmp" without the process.
void remove_stale_temporaries(std::filesystem::path const& folder, std::string const& file_name)
{
    auto entries = list_directory(folder);
    if (!entries)
        return;
    std::string const prefix = "." + file_name + ".";
    for (auto const& entry : *entries) {
        std::string_view name = entry.name;
        if (entry.type != std::filesystem::file_type::regular || !name.starts_with(prefix) || !name.ends_with(".tmp"))
            continue;
        auto const middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        auto const temporary = atomic_write_temporary(name);
        bool const stale
            = temporary && temporary->file == file_name ? writer_has_ended(temporary->writer) : is_number(middle);
        if (stale)
            ::unlink((folder / entry.name).c_str());
    }
}

// Writes the whole content, gives the file exactly `mode` (open() applied the umask) and
// flushes it to disk. The result is an errno value on failure.
std::expected<void, int> fill(int descriptor, std::string_view content, mode_t mode)
{
    std::size_t written = 0;
    while (written < content.size()) {
        ssize_t count = ::write(descriptor, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fchmod(descriptor, mode) != 0 || ::fsync(descriptor) != 0)
        return std::unexpected(errno);
    return {};
}

std::mt19937_64& random_generator()
{
    static thread_local std::mt19937_64 generator { std::random_device {}() };
    return generator;
}

// The complete content under a temporary name beside the target. The file is written
// unnamed and gets its name only once it is complete, so a write that is killed leaves
// nothing behind. Nothing when the folder's file system cannot make unnamed files, or
// they cannot be linked in (no /proc); the error is an errno value otherwise.
std::expected<std::optional<std::filesystem::path>, int> write_unnamed_then_link(
    std::filesystem::path const& folder, std::string const& file_name, std::string_view content, mode_t mode)
{
    FileDescriptor descriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (descriptor.get() < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return std::nullopt;
        return std::unexpected(errno);
    }
    if (auto filled = fill(descriptor.get(), content, mode); !filled)
        return std::unexpected(filled.error());
    auto const self = "/proc/self/fd/" + std::to_string(descriptor.get());
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto temporary = folder / temporary_name(file_name, random_generator()());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return temporary;
        if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            return std::nullopt;
        if (errno != EEXIST)
            return std::unexpected(errno);
    }
    return std::unexpected(EEXIST);
}

// The same with a named temporary file, for file systems without unnamed ones. A write
// that is killed leaves the file, which the next write of the target removes.
std::expected<std::filesystem::path, int> write_named(
    std::filesystem::path const& folder, std::string const& file_name, std::string_view content, mode_t mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto temporary = folder / temporary_name(file_name, random_generator()());
        FileDescriptor descriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (descriptor.get() < 0) {
            if (errno == EEXIST)
                continue;
            return std::unexpected(errno);
        }
        auto filled = fill(descriptor.get(), content, mode);
        if (filled && ::close(descriptor.release()) != 0)
            filled = std::unexpected(errno);
        if (!filled) {
            ::unlink(temporary.c_str());
            return std::unexpected(filled.error());
        }
        return temporary;
    }
    return std::unexpected(EEXIST);
}

}

std::optional<AtomicWriteTemporary> atomic_write_temporary(std::string_view name)
{
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return std::nullopt;
    auto rest = name.substr(1, name.size() - 5);
    auto const random_dot = rest.rfind('.');
    if (random_dot == std::string_view::npos || !is_number(rest.substr(random_dot + 1)))
        return std::nullopt;
    rest = rest.substr(0, random_dot);
    auto const process_dot = rest.rfind('.');
    if (process_dot == std::string_view::npos || process_dot == 0 || !is_number(rest.substr(process_dot + 1)))
        return std::nullopt;
    auto const process = std::stoll(std::string(rest.substr(process_dot + 1)));
    if (process <= 0 || process > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return AtomicWriteTemporary { rest.substr(0, process_dot), static_cast<int>(process) };
}

bool writer_has_ended(int process)
{
    return process > 0 && process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
}

std::expected<void, std::string> write_atomically(
    std::filesystem::path const& path, std::string_view content, std::filesystem::perms mode)
{
    auto folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    auto const file_name = path.filename().string();
    // A replaced file keeps its permissions, but never ones that shut its owner out (a
    // restore may leave a file of mode 000): a file the program writes is one it reads back.
    // `mode` is for a file that is new. A symlink in the way is replaced itself, and its
    // target is neither looked at nor written.
    struct stat existing { };
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = std::filesystem::perms((existing.st_mode & 07777) | S_IRUSR | S_IWUSR);
    auto const mode_bits = static_cast<mode_t>(mode);
    remove_stale_temporaries(folder, file_name);

    auto linked = write_unnamed_then_link(folder, file_name, content, mode_bits);
    if (!linked)
        return std::unexpected(system_message(linked.error()));
    std::filesystem::path temporary;
    if (*linked) {
        temporary = std::move(**linked);
    } else {
        auto written = write_named(folder, file_name, content, mode_bits);
        if (!written)
            return std::unexpected(system_message(written.error()));
        temporary = std::move(*written);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int const error_number = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(system_message(error_number));
    }
    return {};
}

namespace {

// The mode of the entry itself; a symlink is refused, so that no mode change ever reaches
// the file it points to.
std::expected<mode_t, int> own_mode(std::filesystem::path const& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::unexpected(errno);
    if (S_ISLNK(status.st_mode))
        return std::unexpected(ELOOP);
    return status.st_mode & 07777;
}

std::expected<void, std::string> change_own_mode(std::filesystem::path const& path, mode_t (*change)(mode_t))
{
    auto mode = own_mode(path);
    if (!mode)
        return std::unexpected(system_message(mode.error()));
    if (::chmod(path.c_str(), change(*mode)) != 0)
        return std::unexpected(system_message(errno));
    return {};
}

}

std::expected<void, std::string> set_read_only(std::filesystem::path const& path)
{
    return change_own_mode(path, [](mode_t mode) -> mode_t { return mode & ~0222; });
}

std::expected<void, std::string> make_writable(std::filesystem::path const& path)
{
    return change_own_mode(path, [](mode_t mode) -> mode_t { return mode | S_IWUSR; });
}

bool is_read_only(std::filesystem::path const& path)
{
    auto mode = own_mode(path);
    return mode && (*mode & 0222) == 0;
}

std::expected<std::vector<DirectoryEntry>, std::string> list_directory(std::filesystem::path const& path)
{
    std::error_code error;
    std::filesystem::directory_iterator iterator(path, error);
    if (error)
        return std::unexpected(system_message(error));
    std::vector<DirectoryEntry> entries;
    for (auto end = std::filesystem::directory_iterator(); iterator != end; iterator.increment(error)) {
        if (error)
            return std::unexpected(system_message(error));
        auto type = iterator->symlink_status(error).type();
        if (error)
            type = std::filesystem::file_type::unknown;
        entries.push_back({ iterator->path().filename().string(), type });
    }
    if (error)
        return std::unexpected(system_message(error));
    return entries;
}

}
