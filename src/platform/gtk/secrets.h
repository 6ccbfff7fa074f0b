#pragma once

#include "app/call.h"
#include "core/json.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace merovant::platform::gtk {

// The page's secret settings: the AI key, the endpoint token, the job services' keys and
// the Zefix password. They are kept by the shell, never in the web view's local storage,
// which lies on disk in clear.
inline constexpr std::array<std::string_view, 6> secret_keys {
    "merovant_anthropic_key",
    "merovant_ki_token",
    "merovant_adzuna_key",
    "merovant_jooble_key",
    "merovant_rapidapi_key",
    "merovant_zefix_pass",
};

[[nodiscard]] bool is_secret_key(std::string_view key);

// The longest value a secret may have, in bytes. Keys and tokens are far shorter; a longer
// value is a mistake, such as a whole document pasted into a key's field.
inline constexpr std::size_t longest_secret = 64 * 1024;

// A value that can be kept: not empty, and no longer than `longest_secret`. Longer values
// kept before there was a limit are left out when the secrets are loaded.
[[nodiscard]] bool is_storable_secret(std::string_view value);

using Secrets = std::map<std::string, std::string, std::less<>>;

// Where the secrets are kept. Every call may block.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;
    // The stored secrets of the known keys.
    [[nodiscard]] virtual std::expected<Secrets, std::string> load() = 0;
    // Keeps `value` under `key`; an empty value removes the key.
    [[nodiscard]] virtual std::expected<void, std::string> store(std::string const& key, std::string const& value) = 0;
};

// A JSON file {key: value} of mode 0600, replaced whole on every change, so a crash leaves
// the old or the new file and never a part of one. A missing file holds no secrets. A file
// that is too large or holds no JSON object fails to load; a store then puts it aside as
// "<name>.unlesbar.json" (replacing an earlier one) and starts anew with the stored key.
class SecretFile final : public SecretBackend {
public:
    explicit SecretFile(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }

    [[nodiscard]] std::expected<Secrets, std::string> load() override;
    [[nodiscard]] std::expected<void, std::string> store(std::string const& key, std::string const& value) override;

    std::filesystem::path const& path() const { return m_path; }
    [[nodiscard]] std::filesystem::path set_aside_path() const;

private:
    struct Problem {
        enum class Fault {
            // The system could not read the file; it may be readable later.
            Unreadable,
            // The file was read but holds nothing the store can use.
            Unusable,
        };
        Fault fault;
        std::string reason;
    };
    [[nodiscard]] std::expected<Secrets, Problem> read() const;

    std::filesystem::path m_path;
};

// The file's name in the program's data folder, and what a file put aside adds to its stem.
inline constexpr char secret_file_name[] = "merovant_secrets.json";
inline constexpr char set_aside_suffix[] = ".unlesbar";

// The desktop's Secret Service (GNOME Keyring, KWallet …) through libsecret.
class SecretService final : public SecretBackend {
public:
    // A session bus on which a Secret Service runs or can be started, else null. Never
    // starts a session bus of its own.
    [[nodiscard]] static std::unique_ptr<SecretService> connect();

    [[nodiscard]] std::expected<Secrets, std::string> load() override;
    [[nodiscard]] std::expected<void, std::string> store(std::string const& key, std::string const& value) override;

private:
    SecretService() = default;
};

// The Secret Service when one answers, else the file. Secrets still in the file move into
// the Secret Service, and the file goes once all of them are there.
[[nodiscard]] std::unique_ptr<SecretBackend> choose_secret_backend(
    std::unique_ptr<SecretBackend> service, std::filesystem::path const& file);

// "plugin:secrets|load" {} → {key: value, …} and "plugin:secrets|store" {key, value}.
// The calls run one after another, in the order they came, on a thread of the store's own,
// so a slow or prompting Secret Service never blocks the window; the backend is chosen at
// the first call. `done` runs on that thread.
class SecretStore {
public:
    using Chooser = std::function<std::unique_ptr<SecretBackend>()>;
    using Done = std::function<void(app::Answer)>;

    explicit SecretStore(Chooser);
    ~SecretStore();
    SecretStore(SecretStore const&) = delete;
    SecretStore& operator=(SecretStore const&) = delete;

    void load(Done);
    void store(Json const& args, Done);

    // The same, on the caller's thread.
    [[nodiscard]] app::Answer load_now();
    [[nodiscard]] app::Answer store_now(Json const& args);

private:
    void run(std::function<void()>);
    SecretBackend& backend();

    Chooser m_chooser;
    std::unique_ptr<SecretBackend> m_backend;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

// The store as the program uses it: the Secret Service, else the file in the data folder.
[[nodiscard]] SecretStore::Chooser platform_secret_backend();

}
