#pragma once

#include "core/json.h"
#include "docs/users_file.h"
#include "platform/app_handle.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The account commands and the password records that guard switching to an account.
namespace merovant::docs {

inline constexpr char name_must_not_be_empty[] = "Name darf nicht leer sein";
inline constexpr char user_not_found[] = "Benutzer nicht gefunden";
inline constexpr char last_user_cannot_be_deleted[] = "Der letzte Benutzer kann nicht gelöscht werden.";
inline constexpr char wrong_password[] = "Falsches Passwort";

inline constexpr unsigned password_iterations = 600000;

// What the page sees of an account.
struct UserInfo {
    std::string slug;
    std::string name;
    bool has_password = false;
    bool active = false;
};

[[nodiscard]] Json to_json(UserInfo const&);

[[nodiscard]] std::expected<std::vector<UserInfo>, std::string> list_users(AppHandle const&);
[[nodiscard]] std::expected<std::string, std::string> active_user(AppHandle const&);
[[nodiscard]] std::expected<UserInfo, std::string> create_user(AppHandle const&, std::string_view name);
// A null password counts as the empty text. The password of a protected account is asked
// for only when it is not the active one.
[[nodiscard]] std::expected<void, std::string> rename_user(
    AppHandle const&, std::string_view slug, std::string_view new_name, std::optional<std::string> const& password);
[[nodiscard]] std::expected<void, std::string> delete_user(
    AppHandle const&, std::string_view slug, std::optional<std::string> const& password);
[[nodiscard]] std::expected<void, std::string> switch_user(
    AppHandle const&, std::string_view slug, std::optional<std::string> const& password);
// A blank password removes the protection; any other is stored trimmed.
[[nodiscard]] std::expected<void, std::string> set_user_password(
    AppHandle const&, std::string_view slug, std::string_view password, std::optional<std::string> const& current);

struct PasswordRecord {
    std::string pw_salt;
    std::string pw_hash;
};

// A fresh 16-byte salt from the system's secure random source and 32 bytes of
// PBKDF2-HMAC-SHA-256 with 600000 iterations, both as lower-case hexadecimal.
[[nodiscard]] std::expected<PasswordRecord, std::string> hash_password(std::string_view password);
// PBKDF2-HMAC-SHA-256 of the password with the given salt, as lower-case hexadecimal.
[[nodiscard]] std::string derive_password_hash(std::string_view salt_bytes, std::string_view password,
    unsigned iterations = password_iterations, std::size_t length = 32);

enum class PasswordCheck {
    Mismatch,
    Match,
    // Matches a record of the older form, which should be replaced by a current one.
    MatchOlderForm,
};

// Compares in constant time. A 64-digit hash is a current record, a 16-digit hash one of
// the older form; any other record matches nothing.
[[nodiscard]] PasswordCheck check_password(PasswordRecord const&, std::string_view password);

// The digest of the older records: 5000 rounds of SipHash-1-3 with an all-zero key over
// salt, 0xFF, password, 0xFF, the previous value and the round number (little-endian),
// starting from 0xcbf29ce484222325; 16 lower-case hexadecimal digits.
[[nodiscard]] std::string older_password_digest(std::string_view salt, std::string_view password);

// Gives the owner write permission on every file and folder below a folder (symlinks are
// not followed), so that the whole tree can be removed. Errors are ignored.
void clear_read_only_tree(std::filesystem::path const&);

}
