#pragma once

#include "platform/app_handle.h"

#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The users file "_users.json" in the documents root: the accounts and the active one.
namespace merovant::docs {

inline constexpr char users_file_name[] = "_users.json";
inline constexpr char first_account_fallback_name[] = "Mein Profil";
inline constexpr char users_save_failed[] = "Benutzer speichern fehlgeschlagen: ";

struct UserAcct {
    std::string slug;
    std::string name;
    std::string pw_salt;
    std::string pw_hash;

    [[nodiscard]] bool has_password() const { return !pw_hash.empty(); }
};

struct UsersFile {
    std::string active;
    std::vector<UserAcct> users;

    [[nodiscard]] UserAcct* find(std::string_view slug);
    [[nodiscard]] UserAcct const* find(std::string_view slug) const;
};

// Held around every load–change–save of the users file, so that two commands running side
// by side never lose each other's change. Recursive, because load_users_file itself takes
// it (it may repair the file) and callers hold it across their own load and save.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lock_users_file();

// A usable users file. A missing file, or one that cannot be read as a users file (it is
// then kept as "_users.json.defekt-<timestamp>"), is replaced by a new file with one first
// account, named from the root's "Profil.json" or "Mein Profil", and the older single-user
// layout is moved into that account. A stale "active" is set to the first account and
// the file is saved. Failures: "Dokumente-Ordner nicht gefunden: …", "Ordner nicht
// erstellbar: …", "Benutzer speichern fehlgeschlagen: …".
[[nodiscard]] std::expected<UsersFile, std::string> load_users_file(AppHandle const&);

// Writes the whole file atomically (mode 0600). Failures: those of documents_root,
// "Benutzer speichern fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> save_users_file(AppHandle const&, UsersFile const&);

// The file's bytes: two-space indented JSON, keys in field order, no final line break.
[[nodiscard]] std::string users_file_text(UsersFile const&);
// Reads any JSON layout; fails on a missing key, a wrong type, trailing text, a byte-order
// mark, an empty account list and a slug that is not a plain slug.
[[nodiscard]] std::expected<UsersFile, std::string> parse_users_file(std::string_view text);

// Lower-cases the name, spells umlauts and "ß" out, keeps ASCII letters and digits and
// turns every other run into one hyphen; "benutzer" when nothing is left.
[[nodiscard]] std::string slugify_user_name(std::string_view name);

// A slug as slugify_user_name makes them: ^[a-z0-9]+(-[a-z0-9]+)*$. Only such slugs are
// ever joined to a path.
[[nodiscard]] bool is_plain_slug(std::string_view);

}
