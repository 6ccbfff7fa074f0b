#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace merovant::files {

// The reason given when a path names a pipe, a device or a socket instead of a file.
inline constexpr char not_a_regular_file[] = "Keine reguläre Datei";
// The answer to a path that cannot name the file it was meant for.
inline constexpr char invalid_path[] = "Ungültiger Pfad";

// An open file descriptor, closed when it goes (-1 holds none).
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~FileDescriptor();
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// Reads a whole regular file. The error is the system's text (for "Datei nicht lesbar: "
// and the like), or `not_a_regular_file` for a pipe, a device or a socket, which are never
// read: they have no size to check and may never end.
[[nodiscard]] std::expected<std::string, std::string> read_all(std::filesystem::path const&);
// Same, but refuses files larger than `limit` bytes with the German `too_large_message`.
[[nodiscard]] std::expected<std::string, std::string> read_all_limited(
    std::filesystem::path const&, std::uintmax_t limit, std::string_view too_large_message);

// Replaces the whole file at `path` with `content`: writes a temporary file in the same
// folder, flushes it to disk and renames it over the target, so a crash or a full disk
// leaves either the old or the new file, never half of one. The temporary file is made
// without a name and named only when complete, so a killed write leaves nothing behind;
// where the file system cannot do that, temporaries that killed writes left are removed
// by the next write of the same file. A replaced file keeps its permissions, with read and
// write for its owner added; `mode` is the permission of a newly made file. A symlink at
// `path` is replaced itself, never its target. The error is the system's text.
[[nodiscard]] std::expected<void, std::string> write_atomically(std::filesystem::path const& path,
    std::string_view content, std::filesystem::perms mode = std::filesystem::perms(0644));

// A named temporary file of `write_atomically`, ".<file>.<process>.<random>.tmp": the file
// it was to become and the process that wrote it.
struct AtomicWriteTemporary {
    std::string_view file;
    int writer = 0;
};
[[nodiscard]] std::optional<AtomicWriteTemporary> atomic_write_temporary(std::string_view name);
// True when the process that named a temporary file has ended, so the file is left over:
// no process of that number runs, and it is not this one. A process that another user runs
// counts as running.
[[nodiscard]] bool writer_has_ended(int process);

// Read-only marking with POSIX mode bits: clearing every write bit, or granting the owner's.
// A symlink is never followed: marking one fails, and it never counts as read-only.
[[nodiscard]] std::expected<void, std::string> set_read_only(std::filesystem::path const&);
[[nodiscard]] std::expected<void, std::string> make_writable(std::filesystem::path const&);
[[nodiscard]] bool is_read_only(std::filesystem::path const&);

struct DirectoryEntry {
    std::string name;
    std::filesystem::file_type type; // of the entry itself: a symlink is reported as a symlink
};

// The entries of a folder in the order the file system yields them, without following
// symlinks. The error is the system's text.
[[nodiscard]] std::expected<std::vector<DirectoryEntry>, std::string> list_directory(std::filesystem::path const&);

// The text of a failed system call for an errno value or an error code, as the failure
// messages end: the usual causes in German ("Kein Speicherplatz mehr frei", "Keine
// Berechtigung", …), any other in the system's own words, then " (os error <number>)".
// Every failure that names the system's cause takes it from here.
[[nodiscard]] std::string system_message(int error_number);
[[nodiscard]] std::string system_message(std::error_code const&);
// A library's message with every usual cause that it spells in the system's English words
// (as `strerror` gives them without a locale) put in German as `system_message` does, the
// code added where the message has none. Other words of the message stay.
[[nodiscard]] std::string with_german_causes(std::string_view text);

}
