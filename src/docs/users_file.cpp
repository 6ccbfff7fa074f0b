/*
 * Reads, repairs and writes the users file, which lists the accounts and the active one.
 * load_users_file takes the shared recursive lock and parses the existing file. When the file is
 * missing, unreadable or invalid, create_first_account builds a new file with one account. That
 * path moves the older single-user layout into the new account folder and sets a damaged file
 * aside before saving. Parsing is strict about types and slugs but accepts any key order and
 * ignores unknown keys. Saving writes the full text from users_file_text atomically with mode
 * 0600.
 */
#include "docs/users_file.h"

#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
#include "docs/app_data.h"
#include "docs/store.h"

#include <ctime>
#include <filesystem>

namespace merovant::docs {

namespace fs = std::filesystem;

// Linear search that returns the first account with this slug, or null. parse_users_file does not
// reject repeated slugs, so the first one wins.
UserAcct* UsersFile::find(std::string_view slug)
{
    for (auto& user : users) {
        if (user.slug == slug)
            return &user;
    }
    return nullptr;
}

// The const overload reuses the mutable one; the cast is only for sharing code, as find changes
// nothing.
UserAcct const* UsersFile::find(std::string_view slug) const { return const_cast<UsersFile*>(this)->find(slug); }

std::unique_lock<std::recursive_mutex> lock_users_file()
{
    // One function-local mutex shared by every caller, initialised once on first use.
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

std::string users_file_text(UsersFile const& file)
{
    // Keys are set in a fixed order and password fields are written even when empty; the
    // byte-exact tests depend on both.
    Json users = Json::array();
    for (auto const& user : file.users) {
        Json entry = Json::object();
        entry["slug"] = user.slug;
        entry["name"] = user.name;
        entry["pw_salt"] = user.pw_salt;
        entry["pw_hash"] = user.pw_hash;
        users.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["active"] = file.active;
    out["users"] = std::move(users);
    return json::dump_pretty(out);
}

namespace {

// A missing optional key yields an empty string, while a present key must be a string. For
// example, "pw_hash": null fails instead of counting as absent.
std::expected<std::string, std::string> string_field(Json const& object, char const* key, bool required)
{
    auto found = object.find(key);
    if (found == object.end()) {
        if (required)
            return std::unexpected(json::missing_field(key));
        return std::string();
    }
    if (!found->is_string())
        return std::unexpected(json::invalid_type(*found, "a string"));
    return found->get<std::string>();
}

}

std::expected<UsersFile, std::string> parse_users_file(std::string_view text)
{
    // Encoding is checked before parsing, so a stray invalid byte fails here rather than inside
    // the JSON reader.
    if (!unicode::is_valid_utf8(text))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    auto parsed = json::parse(text);
    if (!parsed)
        return std::unexpected(std::move(parsed.error()));
    if (!parsed->is_object())
        return std::unexpected(json::invalid_type(*parsed, "struct UsersFile"));
    UsersFile file;
    auto active = string_field(*parsed, "active", true);
    if (!active)
        return std::unexpected(std::move(active.error()));
    file.active = std::move(*active);
    auto users = parsed->find("users");
    if (users == parsed->end())
        return std::unexpected(json::missing_field("users"));
    if (!users->is_array())
        return std::unexpected(json::invalid_type(*users, "a sequence"));
    for (auto const& entry : *users) {
        if (!entry.is_object())
            return std::unexpected(json::invalid_type(entry, "struct UserAcct"));
        UserAcct user;
        struct Field {
            char const* key;
            std::string* target;
            bool required;
        };
        // slug and name must be present; pw_salt and pw_hash default to empty. Any other key in
        // the entry is ignored.
        for (auto [key, target, required] : { Field { "slug", &user.slug, true }, Field { "name", &user.name, true },
                 Field { "pw_salt", &user.pw_salt, false }, Field { "pw_hash", &user.pw_hash, false } }) {
            auto value = string_field(entry, key, required);
            if (!value)
                return std::unexpected(std::move(value.error()));
            *target = std::move(*value);
        }
        // A slug becomes a folder name that delete_user removes; one edited by hand to
        // "../.." must never get that far.
        if (!is_plain_slug(user.slug))
            return std::unexpected("invalid slug \"" + user.slug + "\"");
        file.users.push_back(std::move(user));
    }
    // An empty list is refused so that load_users_file can always fall back to users.front().
    if (file.users.empty())
        return std::unexpected(std::string("no accounts"));
    return file;
}

std::expected<void, std::string> save_users_file(AppHandle const& app, UsersFile const& file)
{
    auto root = documents_root(app);
    if (!root)
        return std::unexpected(std::move(root.error()));
    // The file is replaced as a whole, so a failed write never leaves half a users file.
    auto written = files::write_atomically(*root / users_file_name, users_file_text(file), fs::perms(0600));
    if (!written)
        return std::unexpected(users_save_failed + written.error());
    return {};
}

namespace {

std::string first_account_name(fs::path const& root)
{
    // An unreadable Profil.json and a profile yielding no name both lead to the fallback name.
    auto content = files::read_all(root / "Profil.json");
    auto name = content ? profile_name(*content) : std::string();
    return name.empty() ? std::string(first_account_fallback_name) : name;
}

// A rename of the older single-user layout into the first account; only when the source
// is there and the target is not, and a failure leaves both where they are.
void move_if_free(fs::path const& source, fs::path const& target)
{
    // Nothing is done when the source is absent or the target already exists, so earlier or newer
    // data is never overwritten.
    if (!entry_exists(source) || entry_exists(target))
        return;
    std::error_code ignored;
    // A failed rename is ignored on purpose, leaving both paths as they were; migration is best
    // effort.
    fs::rename(source, target, ignored);
}

void move_single_user_layout(
    AppHandle const& app, fs::path const& root, fs::path const& account, std::string const& slug)
{
    // The older "Originale" folder wins. "Dokumente" is moved only when there is no "Originale",
    // and neither is moved once the account has its own originals folder.
    if (!entry_exists(account / originals_folder_name)) {
        if (entry_exists(root / originals_folder_name))
            move_if_free(root / originals_folder_name, account / originals_folder_name);
        else
            move_if_free(root / "Dokumente", account / originals_folder_name);
    }
    move_if_free(root / "Bewerbungen.json", account / "Bewerbungen.json");
    move_if_free(root / "Profil.json", account / "Profil.json");
    // The app-data maps are renamed to per-slug names only when an app-data folder is known.
    if (auto folder = app.app_data_folder()) {
        move_if_free(*folder / "merovant_doc_kinds.json", *folder / kinds_map_file_name(slug));
        move_if_free(*folder / "merovant_doc_text.json", *folder / text_cache_file_name(slug));
    }
}

// An unreadable users file may still hold accounts and their password records, so it is
// set aside under a name of its own instead of being overwritten.
std::expected<void, std::string> keep_damaged_file(fs::path const& root)
{
    auto damaged = root / users_file_name;
    // No file means nothing to keep, which happens when the read or parse failed because the file
    // vanished meanwhile.
    if (!entry_exists(damaged))
        return {};
    // The UTC time gives a name of the form "_users.json.defekt-YYYYMMDD-HHMMSS".
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = std::string(users_file_name) + ".defekt-" + stamp;
    // Number 1 gives the bare timestamped name; later numbers append "-<n>", so two failures in
    // one second do not collide.
    auto kept = move_to_free_name(
        damaged, [&](int number) { return number == 1 ? base : base + "-" + std::to_string(number); });
    if (!kept)
        return std::unexpected(users_save_failed + kept.error());
    return {};
}

std::expected<UsersFile, std::string> create_first_account(AppHandle const& app, bool keep_aside)
{
    auto root = documents_root(app);
    if (!root)
        return std::unexpected(std::move(root.error()));
    // The slug comes from the chosen name, so the default name gives the folder "mein-profil".
    auto name = first_account_name(*root);
    auto slug = slugify_user_name(name);
    auto account = *root / accounts_folder_name / slug;
    if (auto made = create_folder(account); !made)
        return std::unexpected(std::move(made.error()));
    // Migration runs before saving, and the damaged file is set aside before save_users_file
    // writes to the same path. Swapping those two steps would overwrite the damaged file.
    move_single_user_layout(app, *root, account, slug);
    UsersFile file;
    file.active = slug;
    file.users.push_back(UserAcct { slug, name, {}, {} });
    if (keep_aside) {
        if (auto kept = keep_damaged_file(*root); !kept)
            return std::unexpected(std::move(kept.error()));
    }
    if (auto saved = save_users_file(app, file); !saved)
        return std::unexpected(std::move(saved.error()));
    return file;
}

}

std::expected<UsersFile, std::string> load_users_file(AppHandle const& app)
{
    // Held across the whole load, including any repair save, so a concurrent load–change–save
    // cannot interleave.
    auto lock = lock_users_file();
    auto root = documents_root(app);
    if (!root)
        return std::unexpected(std::move(root.error()));
    auto path = *root / users_file_name;
    // A missing file is a first start, so there is nothing to set aside.
    if (!entry_exists(path))
        return create_first_account(app, false);
    auto content = files::read_all(path);
    // An unreadable or unparsable file goes through the same path, but with keep_aside set.
    if (!content)
        return create_first_account(app, true);
    auto file = parse_users_file(*content);
    if (!file)
        return create_first_account(app, true);
    // A valid active slug returns without writing, which keeps the file's time stamp unchanged.
    if (file->find(file->active))
        return std::move(*file);
    // users is never empty here, since parse_users_file refuses an empty list.
    file->active = file->users.front().slug;
    if (auto saved = save_users_file(app, *file); !saved)
        return std::unexpected(std::move(saved.error()));
    return std::move(*file);
}

std::string slugify_user_name(std::string_view name)
{
    // Lower-casing comes first so capital umlauts reach the spelled cases. For example, "Büro
    // Nord" becomes "büro nord", then "buero nord", and finally "buero-nord".
    auto lower = unicode::to_lower(name);
    std::string spelled;
    spelled.reserve(lower.size());
    std::size_t offset = 0;
    while (offset < lower.size()) {
        std::size_t start = offset;
        char32_t code_point = unicode::decode_next(lower, offset);
        switch (code_point) {
        case U'ä':
            spelled += "ae";
            break;
        case U'ö':
            spelled += "oe";
            break;
        case U'ü':
            spelled += "ue";
            break;
        case U'ß':
            spelled += "ss";
            break;
        default:
            // Any other code point is copied as its UTF-8 bytes. Those bytes are not plain, so the
            // loop below turns them into separators.
            spelled.append(lower, start, offset - start);
        }
    }
    std::string slug;
    // A hyphen is only emitted before the next plain character and never at the start, so no edge
    // or doubled hyphens appear. For example, " -Familie 2- " becomes "familie-2".
    bool pending_hyphen = false;
    for (unsigned char character : spelled) {
        bool plain = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
        if (!plain) {
            pending_hyphen = true;
            continue;
        }
        if (pending_hyphen && !slug.empty())
            slug += '-';
        pending_hyphen = false;
        slug += static_cast<char>(character);
    }
    // A name with no ASCII letters or digits, such as "?!", still gets a usable slug.
    return slug.empty() ? std::string("benutzer") : slug;
}

bool is_plain_slug(std::string_view slug)
{
    if (slug.empty() || slug.front() == '-' || slug.back() == '-')
        return false;
    char previous = 0;
    for (char character : slug) {
        bool plain = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
        if (!plain && character != '-')
            return false;
        // Rejecting "--" together with the edge check keeps exactly the shape slugify_user_name
        // produces.
        if (character == '-' && previous == '-')
            return false;
        previous = character;
    }
    return true;
}

}
