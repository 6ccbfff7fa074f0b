#include "platform/gtk/secrets.h"

#include "app/arguments.h"
#include "core/files.h"
#include "platform/app_handle.h"
#include "platform/folders.h"
#include "platform/gtk/glib_errors.h"

#include <libsecret/secret.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace merovant::platform::gtk {

namespace {

// The call's name, passed to decode_arguments for its messages.
constexpr char store_function[] = "plugin:secrets|store";
constexpr char unreadable_prefix[] = "Geheime Einstellungen nicht lesbar: ";
constexpr char not_stored_prefix[] = "Geheime Einstellungen nicht gespeichert: ";
constexpr char file_too_large[] = "Die Datei ist zu gross.";
constexpr char value_too_long[] = "Der Wert ist länger als 64 KiB.";
// Six values of the longest length, each character written as a six-character escape,
// stay below this, so a file the store wrote is always read again.
constexpr std::uintmax_t largest_secret_file = 4 * 1024 * 1024;

// Built once on first use. Every item carries a single string attribute "key" holding the secret's
// name, and the entry with a null name ends the attribute list.
SecretSchema const* schema()
{
    static SecretSchema const schema = [] {
        SecretSchema value {};
        value.name = "com.stellwynworks.merovant-beta.Setting";
        value.flags = SECRET_SCHEMA_NONE;
        value.attributes[0] = { "key", SECRET_SCHEMA_ATTRIBUTE_STRING };
        value.attributes[1] = { nullptr, SecretSchemaAttributeType(0) };
        return value;
    }();
    return &schema;
}

// A bus address from the environment or the per-user bus socket; without either, GLib
// would try to start a bus of its own.
bool session_bus_known()
{
    // A non-empty address counts without being tried.
    if (char const* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    char const* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat status { };
    auto socket = std::filesystem::path(runtime) / "bus";
    // Only an actual socket counts; a plain file named "bus" does not.
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Asks the bus daemon whether `name` has an owner, and if not, whether it can be started on
// demand. A failed or timed-out call (5000 ms each) counts as not offered.
bool bus_offers(GDBusConnection* bus, char const* name)
{
    GError* error = nullptr;
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!owned) {
        g_clear_error(&error);
        return false;
    }
    gboolean has_owner = FALSE;
    g_variant_get(owned, "(b)", &has_owner);
    g_variant_unref(owned);
    if (has_owner)
        return true;
    GVariant* activatable
        = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!activatable) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    GVariantIter* names = nullptr;
    g_variant_get(activatable, "(as)", &names);
    gchar const* entry = nullptr;
    // Iteration continues after a match so that every entry is consumed; "&s" borrows each string
    // from the variant instead of copying it.
    while (g_variant_iter_next(names, "&s", &entry))
        found = found || g_strcmp0(entry, name) == 0;
    g_variant_iter_free(names);
    g_variant_unref(activatable);
    return found;
}

// Stands in when the program has no data folder: every call names the reason.
class UnavailableSecrets final : public SecretBackend {
public:
    explicit UnavailableSecrets(std::string reason)
        : m_reason(std::move(reason))
    {
    }
    std::expected<Secrets, std::string> load() override { return std::unexpected(unreadable_prefix + m_reason); }
    std::expected<void, std::string> store(std::string const&, std::string const&) override
    {
        return std::unexpected(not_stored_prefix + m_reason);
    }

private:
    std::string m_reason;
};

// Mode 0600 for a file of the program's own; a link is left as it is, so that the file it
// leads to, which is no file of the program's, keeps its mode.
void make_owners_alone(std::filesystem::path const& path, std::error_code& error)
{
    // lstat examines the entry itself. Only a regular file whose mode bits, setuid and sticky
    // included, differ from 0600 is changed. A missing file is left alone, and `error` is then
    // untouched.
    struct stat existing { };
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && (existing.st_mode & 07777) != 0600)
        std::filesystem::permissions(path, std::filesystem::perms(0600), error);
}

std::string unknown_key_message(std::string_view key) { return "Unbekannte geheime Einstellung: " + std::string(key); }

}

bool is_secret_key(std::string_view key)
{
    return std::find(secret_keys.begin(), secret_keys.end(), key) != secret_keys.end();
}

// A value of 65536 bytes passes; one of 65537 bytes does not.
bool is_storable_secret(std::string_view value) { return !value.empty() && value.size() <= longest_secret; }

std::expected<Secrets, std::string> SecretFile::load()
{
    auto secrets = read();
    if (!secrets)
        return std::unexpected(unreadable_prefix + secrets.error().reason);
    return std::move(*secrets);
}

std::expected<Secrets, SecretFile::Problem> SecretFile::read() const
{
    std::error_code error;
    // The file counts as holding no secrets only when nothing stands at the path, not even a
    // dangling link.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_path, error)))
        return Secrets {};
    auto text = files::read_all_limited(m_path, largest_secret_file, file_too_large);
    if (!text) {
        // read_all_limited reports an oversized file with the very text passed to it, so comparing
        // against that text tells "too large" (Unusable) from a read error (Unreadable).
        auto fault = text.error() == file_too_large ? Problem::Fault::Unusable : Problem::Fault::Unreadable;
        return std::unexpected(Problem { fault, text.error() });
    }
    auto parsed = json::parse(*text, json::ByteOrderMark::Skip);
    if (!parsed || !parsed->is_object())
        return std::unexpected(
            Problem { Problem::Fault::Unusable, parsed ? std::string("kein JSON-Objekt") : parsed.error() });
    Secrets secrets;
    // Unknown keys, non-string values and empty or oversized values are dropped. Because store
    // writes back only what read returned, the next store removes them from the file.
    for (auto const& [key, value] : parsed->items()) {
        if (is_secret_key(key) && value.is_string() && is_storable_secret(value.get<std::string>()))
            secrets.emplace(key, value.get<std::string>());
    }
    return secrets;
}

std::expected<void, std::string> SecretFile::store(std::string const& key, std::string const& value)
{
    auto failed = [](std::string const& reason) { return std::unexpected(not_stored_prefix + reason); };
    auto secrets = read();
    // A read error ends the store without writing, so a file that may become readable later is not
    // overwritten.
    if (!secrets && secrets.error().fault == Problem::Fault::Unreadable)
        return std::unexpected(unreadable_prefix + secrets.error().reason);
    if (!secrets) {
        // A file that can be read but holds no usable secrets would refuse every change
        // for ever. It is put aside whole, so whatever is in it can still be rescued by
        // hand, and the secrets start anew.
        auto const aside = set_aside_path();
        std::error_code error;
        // rename replaces any earlier set-aside file; if it fails, nothing is changed.
        std::filesystem::rename(m_path, aside, error);
        if (error)
            return failed(files::system_message(error));
        // The file was 0600 already unless written by hand; a failure here loses nothing.
        make_owners_alone(aside, error);
        secrets = Secrets {};
    }
    // An empty value removes the key; removing a key that is absent changes nothing.
    if (value.empty())
        secrets->erase(key);
    else
        (*secrets)[key] = value;

    std::error_code error;
    std::filesystem::create_directories(m_path.parent_path(), error);
    if (error)
        return failed(files::system_message(error));
    // A file that someone made readable for others becomes the owner's alone before the
    // secrets go into it; the replacement keeps the file's mode. A link in the file's place
    // is replaced by a file of 0600, and what it leads to keeps its mode.
    make_owners_alone(m_path, error);
    if (error)
        return failed(files::system_message(error));
    // The file is rebuilt from the known keys only, in the order of secret_keys.
    Json document = Json::object();
    for (auto name : secret_keys) {
        if (auto found = secrets->find(name); found != secrets->end())
            document[std::string(name)] = found->second;
    }
    auto written = files::write_atomically(m_path, json::dump_compact(document), std::filesystem::perms(0600));
    if (!written)
        return failed(written.error());
    return {};
}

std::filesystem::path SecretFile::set_aside_path() const
{
    // For example, "merovant_secrets.json" becomes "merovant_secrets.unlesbar.json" in the same
    // folder.
    auto name = m_path.stem().string() + set_aside_suffix + m_path.extension().string();
    return m_path.parent_path() / name;
}

std::unique_ptr<SecretService> SecretService::connect()
{
    // Returns null before any bus call when no bus can be found.
    if (!session_bus_known())
        return nullptr;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return nullptr;
    }
    bool offered = bus_offers(bus, "org.freedesktop.secrets");
    // The connection serves only for the probe; the returned object keeps no state.
    g_object_unref(bus);
    if (!offered)
        return nullptr;
    return std::unique_ptr<SecretService>(new SecretService());
}

std::expected<Secrets, std::string> SecretService::load()
{
    Secrets secrets;
    // Each key is looked up on its own, and the first error fails the whole load with no partial
    // result. A key without an item yields null and is left out.
    for (auto key : secret_keys) {
        std::string name(key);
        GError* error = nullptr;
        gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "key", name.c_str(), nullptr);
        if (error)
            return std::unexpected("Schlüsselbund nicht erreichbar: " + take_glib_error_text(error));
        if (value) {
            if (is_storable_secret(value))
                secrets.emplace(name, value);
            secret_password_free(value);
        }
    }
    return secrets;
}

std::expected<void, std::string> SecretService::store(std::string const& key, std::string const& value)
{
    GError* error = nullptr;
    if (value.empty()) {
        // An empty value clears the items whose "key" attribute matches, instead of storing an
        // empty password.
        secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
    } else {
        auto label = "Kestrune Beta: " + key;
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
            "key", key.c_str(), nullptr);
    }
    if (error)
        return std::unexpected("Schlüsselbund nicht erreichbar: " + take_glib_error_text(error));
    return {};
}

std::unique_ptr<SecretBackend> choose_secret_backend(
    std::unique_ptr<SecretBackend> service, std::filesystem::path const& file)
{
    // The file backend is always made: it is read for the move and returned when there is no
    // service.
    auto fallback = std::make_unique<SecretFile>(file);
    if (!service)
        return fallback;
    // Secrets kept in the file while no Secret Service answered move over; the file stays
    // until every one of them is in the Secret Service, so a failure loses none.
    auto kept = fallback->load();
    auto present = service->load();
    // The move happens only when both loads succeed and the file holds something. A key that is
    // already in the service keeps the service's value.
    if (kept && present && !kept->empty()) {
        bool moved = true;
        for (auto const& [key, value] : *kept) {
            if (!present->contains(key))
                moved = service->store(key, value).has_value() && moved;
        }
        if (moved) {
            std::error_code error;
            // A failed removal is ignored; on a later start the keys are found present and the
            // removal is tried again.
            std::filesystem::remove(file, error);
        }
    }
    // The service is used even when some secrets could not be moved.
    return service;
}

SecretStore::SecretStore(Chooser chooser)
    : m_chooser(std::move(chooser))
{
}

SecretStore::~SecretStore()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that the worker's wait sees it. The worker leaves only once the
        // queue is empty, so jobs already queued still run before the join.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

SecretBackend& SecretStore::backend()
{
    // The chooser runs at the first call, which for load and store is on the worker thread; a
    // chooser that yields null is not handled here.
    if (!m_backend)
        m_backend = m_chooser();
    return *m_backend;
}

app::Answer SecretStore::load_now()
{
    auto secrets = backend().load();
    if (!secrets)
        return std::unexpected(secrets.error());
    Json answer = Json::object();
    // Only the known keys are answered.
    for (auto key : secret_keys) {
        if (auto found = secrets->find(key); found != secrets->end())
            answer[std::string(key)] = found->second;
    }
    return answer;
}

app::Answer SecretStore::store_now(Json const& args)
{
    // The arguments are wrapped as a payload so decode_arguments can require text for both "key"
    // and "value".
    app::CallPayload payload;
    payload.value = args;
    auto decoded = app::decode_arguments(store_function,
        { { "key", app::ParameterKind::Text }, { "value", app::ParameterKind::Text } }, payload,
        AppHandle::from_platform());
    if (!decoded)
        return std::unexpected(decoded.error());
    auto const& key = decoded->text("key");
    if (!is_secret_key(key))
        return std::unexpected(unknown_key_message(key));
    auto const& value = decoded->text("value");
    // The length is counted in bytes. An empty value passes and means removal.
    if (value.size() > longest_secret)
        return std::unexpected(std::string(not_stored_prefix) + value_too_long);
    auto stored = backend().store(key, value);
    if (!stored)
        return std::unexpected(stored.error());
    // A null Json is the answer on success.
    return Json();
}

void SecretStore::load(Done done)
{
    // The job captures `this`; the destructor joins the worker, so queued jobs finish while the
    // store still exists.
    run([this, done = std::move(done)] { done(load_now()); });
}

void SecretStore::store(Json const& args, Done done)
{
    run([this, args, done = std::move(done)] { done(store_now(args)); });
}

void SecretStore::run(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // The worker is started by the first job, under the same lock that guards the queue; later
    // jobs are only queued.
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] {
            for (;;) {
                std::function<void()> next;
                {
                    std::unique_lock lock(m_mutex);
                    // The predicate is checked under the lock, so a job queued before the wait
                    // begins is not missed.
                    m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                    if (m_jobs.empty())
                        return;
                    next = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                // The job runs outside the lock, so new calls can be queued while a slow backend
                // blocks.
                next();
            }
        });
    }
    m_wake.notify_one();
}

SecretStore::Chooser platform_secret_backend()
{
    // Runs when the store first needs a backend. Without a data folder the Secret Service is used
    // alone, with nothing moved. With neither, every call fails with the folder's error.
    return []() -> std::unique_ptr<SecretBackend> {
        auto service = SecretService::connect();
        auto folder = roaming_app_data_folder();
        if (!folder) {
            if (service)
                return service;
            return std::make_unique<UnavailableSecrets>(folder.error());
        }
        return choose_secret_backend(std::move(service), *folder / secret_file_name);
    };
}

}
