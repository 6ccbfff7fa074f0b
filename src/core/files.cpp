#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace merovant::files {

std::string system_message(int error_number)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    char const* text = strerror_r(error_number, buffer, sizeof buffer);
    return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

std::string system_message(std::error_code const& error)
{
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return system_message(error.value());
    return error.message();
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

std::expected<std::string, std::string> read_descriptor(int descriptor, std::uintmax_t limit, std::string_view too_large)
{
    struct stat status {};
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

std::expected<void, std::string> write_atomically(
    std::filesystem::path const& path, std::string_view content, std::filesystem::perms mode)
{
    auto folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    // A replaced file keeps its permissions; `mode` is for a file that is new.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = std::filesystem::perms(existing.st_mode & 07777);
    static thread_local std::mt19937_64 generator { std::random_device {}() };
    std::filesystem::path temporary;
    int raw_descriptor = -1;
    for (int attempt = 0; attempt < 16 && raw_descriptor < 0; ++attempt) {
        std::string name = ".";
        name.append(path.filename().string()).append(".").append(std::to_string(generator() % 1000000000)).append(".tmp");
        temporary = folder / name;
        raw_descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (raw_descriptor < 0 && errno != EEXIST)
            return std::unexpected(system_message(errno));
    }
    if (raw_descriptor < 0)
        return std::unexpected(system_message(EEXIST));
    FileDescriptor descriptor(raw_descriptor);
    auto fail = [&](int error_number) -> std::expected<void, std::string> {
        ::unlink(temporary.c_str());
        return std::unexpected(system_message(error_number));
    };
    std::size_t written = 0;
    while (written < content.size()) {
        ssize_t count = ::write(descriptor.get(), content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    // open() applied the umask; the file gets exactly the intended mode.
    if (::fchmod(descriptor.get(), static_cast<mode_t>(mode)) != 0)
        return fail(errno);
    if (::fsync(descriptor.get()) != 0)
        return fail(errno);
    if (::close(descriptor.release()) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

std::expected<void, std::string> set_read_only(std::filesystem::path const& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::unexpected(system_message(errno));
    if (::chmod(path.c_str(), status.st_mode & 07777 & ~0222) != 0)
        return std::unexpected(system_message(errno));
    return {};
}

std::expected<void, std::string> make_writable(std::filesystem::path const& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::unexpected(system_message(errno));
    if (::chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0)
        return std::unexpected(system_message(errno));
    return {};
}

bool is_read_only(std::filesystem::path const& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & 0222) == 0;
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
