/*
 * Carries out the account commands on the users file and keeps the password records that guard the
 * accounts. Each command that changes the file first takes lock_users_file, then loads the file,
 * changes it in memory and saves it. Reading the file while the lock is held means no other writer
 * can slip in between the load and the save. unlocked_user finds an account and checks its
 * password, and verify_and_upgrade replaces a record of the older form once it has matched. The
 * caller's save then keeps that new record. hash_password writes the hexadecimal salt and hash
 * that check_password later tells apart by their lengths.
 */
#include "docs/accounts.h"

#include "core/files.h"
#include "core/unicode.h"
#include "docs/report_cache.h"
#include "docs/store.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <memory>

namespace merovant::docs {

namespace fs = std::filesystem;

Json to_json(UserInfo const& info)
{
    Json out = Json::object();
    out["slug"] = info.slug;
    out["name"] = info.name;
    out["has_password"] = info.has_password;
    out["active"] = info.active;
    return out;
}

namespace {

// An account counts as active when its slug equals the active slug stored in the file.
UserInfo info_of(UserAcct const& user, std::string const& active)
{
    return UserInfo { user.slug, user.name, user.has_password(), user.slug == active };
}

std::string to_hex(unsigned char const* bytes, std::size_t length)
{
    // The high nibble comes first, so the byte 0xA7 becomes "a7".
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (std::size_t index = 0; index < length; ++index) {
        out += digits[bytes[index] >> 4];
        out += digits[bytes[index] & 0x0f];
    }
    return out;
}

std::optional<std::string> from_hex(std::string_view text)
{
    // Two digits make one byte, so an odd length cannot be decoded. Upper- and lower-case digits
    // are both accepted, so "A7" gives 0xA7.
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto value = [](char digit) -> int {
        if (digit >= '0' && digit <= '9')
            return digit - '0';
        if (digit >= 'a' && digit <= 'f')
            return digit - 'a' + 10;
        if (digit >= 'A' && digit <= 'F')
            return digit - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t index = 0; index < text.size(); index += 2) {
        int high = value(text[index]);
        int low = value(text[index + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

bool equal_in_constant_time(std::string_view left, std::string_view right)
{
    // The length test comes first; CRYPTO_memcmp then takes the same time wherever the bytes
    // differ.
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

// A missing password is checked as the empty text.
std::string password_or_empty(std::optional<std::string> const& password) { return password.value_or(std::string()); }

// The record of an account as the password checks read it.
PasswordRecord record_of(UserAcct const& user) { return PasswordRecord { user.pw_salt, user.pw_hash }; }

// Gives the account a fresh record of the password, with a new salt.
std::expected<void, std::string> store_new_password(UserAcct& user, std::string_view password)
{
    auto record = hash_password(password);
    // The user's fields are replaced only after hashing succeeds, so a failure leaves the old
    // record in place.
    if (!record)
        return std::unexpected(std::move(record.error()));
    user.pw_salt = std::move(record->pw_salt);
    user.pw_hash = std::move(record->pw_hash);
    return {};
}

// Checks the password of a protected account and replaces a record of the older form by
// a current one, so that the weak digest is gone after its first successful use.
std::expected<void, std::string> verify_and_upgrade(UserAcct& user, std::optional<std::string> const& password)
{
    auto given = password_or_empty(password);
    auto check = check_password(record_of(user), given);
    if (check == PasswordCheck::Mismatch)
        return std::unexpected(std::string(wrong_password));
    // The new record changes only the in-memory account; it lasts only if the caller saves the
    // file afterwards.
    if (check == PasswordCheck::MatchOlderForm)
        return store_new_password(user, given);
    return {};
}

// Whether the account that is signed in has to give its password again.
enum class SignedInAccount {
    AlreadyUnlocked,
    AsksAgain,
};

// The account of that slug, once its password, if it has one, has been checked.
std::expected<UserAcct*, std::string> unlocked_user(
    UsersFile& file, std::string_view slug, std::optional<std::string> const& password, SignedInAccount signed_in)
{
    auto* user = file.find(slug);
    if (!user)
        return std::unexpected(std::string(user_not_found));
    // The password is skipped only when the caller allows it and the account is the active one.
    // switch_user passes AsksAgain, so switching even to the active protected account asks for the
    // password.
    bool const already_unlocked = signed_in == SignedInAccount::AlreadyUnlocked && user->slug == file.active;
    if (user->has_password() && !already_unlocked) {
        if (auto verified = verify_and_upgrade(*user, password); !verified)
            return std::unexpected(std::move(verified.error()));
    }
    return user;
}

// Two overloads let one deleter type serve both the MAC and its context.
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

}

std::expected<std::vector<UserInfo>, std::string> list_users(AppHandle const& app)
{
    // Listing only reads the file, so it takes no lock.
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    std::vector<UserInfo> infos;
    for (auto const& user : file->users)
        infos.push_back(info_of(user, file->active));
    return infos;
}

std::expected<std::string, std::string> active_user(AppHandle const& app)
{
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    return std::move(file->active);
}

std::expected<UserInfo, std::string> create_user(AppHandle const& app, std::string_view name)
{
    auto trimmed = std::string(unicode::trim(name));
    if (trimmed.empty())
        return std::unexpected(std::string(name_must_not_be_empty));
    // The lock is taken before the load, so that the slug chosen here is still free when the file
    // is saved.
    auto lock = lock_users_file();
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    auto base = slugify_user_name(trimmed);
    auto slug = base;
    // A taken slug gets a numeric suffix: if "anna" is taken, "anna-2" is tried next, then
    // "anna-3", and so on.
    for (int counter = 2; file->find(slug); ++counter)
        slug = base + "-" + std::to_string(counter);
    auto root = documents_root(app);
    if (!root)
        return std::unexpected(std::move(root.error()));
    // The account's folder with its originals subfolder is created before the account is added to
    // the file.
    if (auto made = create_folder(*root / accounts_folder_name / slug / originals_folder_name); !made)
        return std::unexpected(std::move(made.error()));
    file->users.push_back(UserAcct { slug, trimmed, {}, {} });
    if (auto saved = save_users_file(app, *file); !saved)
        return std::unexpected(std::move(saved.error()));
    // A new account has no password and does not become the active one.
    return UserInfo { slug, trimmed, false, false };
}

std::expected<void, std::string> rename_user(
    AppHandle const& app, std::string_view slug, std::string_view new_name, std::optional<std::string> const& password)
{
    auto trimmed = std::string(unicode::trim(new_name));
    if (trimmed.empty())
        return std::unexpected(std::string(name_must_not_be_empty));
    auto lock = lock_users_file();
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    // Renaming the active account needs no password; renaming any other protected account does.
    auto user = unlocked_user(*file, slug, password, SignedInAccount::AlreadyUnlocked);
    if (!user)
        return std::unexpected(std::move(user.error()));
    (*user)->name = std::move(trimmed);
    return save_users_file(app, *file);
}

std::expected<void, std::string> delete_user(
    AppHandle const& app, std::string_view slug, std::optional<std::string> const& password)
{
    auto lock = lock_users_file();
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    // The file always keeps at least one account, so the last one is refused before its password
    // is checked.
    if (file->users.size() <= 1)
        return std::unexpected(std::string(last_user_cannot_be_deleted));
    auto user = unlocked_user(*file, slug, password, SignedInAccount::AlreadyUnlocked);
    if (!user)
        return std::unexpected(std::move(user.error()));
    // The slug is one of the file's, and the file admits only plain slugs, so the folder
    // removed here always lies inside "Benutzer".
    std::string const doomed = (*user)->slug;
    auto root = documents_root(app);
    if (!root)
        return std::unexpected(std::move(root.error()));
    auto folder = *root / accounts_folder_name / doomed;
    // Read-only entries are made writable first so that remove_all can delete them. Removal errors
    // are ignored, and the file is saved all the same.
    if (entry_exists(folder)) {
        clear_read_only_tree(folder);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The per-account cache files in the app data folder are removed only when that folder can be
    // found.
    if (auto app_data = app.app_data_folder()) {
        std::error_code ignored;
        fs::remove(*app_data / kinds_map_file_name(doomed), ignored);
        fs::remove(*app_data / text_cache_file_name(doomed), ignored);
        fs::remove(*app_data / report_cache_file_name(doomed), ignored);
    }
    std::erase_if(file->users, [&](UserAcct const& account) { return account.slug == doomed; });
    // The file held at least two accounts before this erase, so front() exists when the active
    // account moves to the first remaining one.
    if (file->active == doomed)
        file->active = file->users.front().slug;
    return save_users_file(app, *file);
}

std::expected<void, std::string> switch_user(
    AppHandle const& app, std::string_view slug, std::optional<std::string> const& password)
{
    auto lock = lock_users_file();
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    auto user = unlocked_user(*file, slug, password, SignedInAccount::AsksAgain);
    if (!user)
        return std::unexpected(std::move(user.error()));
    // The stored slug is copied from the account found, not from the argument.
    file->active = (*user)->slug;
    return save_users_file(app, *file);
}

std::expected<void, std::string> set_user_password(
    AppHandle const& app, std::string_view slug, std::string_view password, std::optional<std::string> const& current)
{
    auto lock = lock_users_file();
    auto file = load_users_file(app);
    if (!file)
        return std::unexpected(std::move(file.error()));
    auto* user = file->find(slug);
    if (!user)
        return std::unexpected(std::string(user_not_found));
    if (user->has_password()) {
        // Only a mismatch is refused here; an older-form match is accepted, since the record is
        // replaced or emptied just below anyway.
        if (check_password(record_of(*user), password_or_empty(current)) == PasswordCheck::Mismatch)
            return std::unexpected(std::string(wrong_password));
    }
    // Surrounding white space is trimmed; a password that is empty after trimming empties both
    // salt and hash.
    auto trimmed = unicode::trim(password);
    if (trimmed.empty()) {
        user->pw_salt.clear();
        user->pw_hash.clear();
    } else if (auto stored = store_new_password(*user, trimmed); !stored) {
        return stored;
    }
    return save_users_file(app, *file);
}

std::string derive_password_hash(
    std::string_view salt_bytes, std::string_view password, unsigned iterations, std::size_t length)
{
    std::string derived(length, '\0');
    int done = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
        reinterpret_cast<unsigned char const*>(salt_bytes.data()), static_cast<int>(salt_bytes.size()),
        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length),
        reinterpret_cast<unsigned char*>(derived.data()));
    // On failure the result is the empty string, which hash_password rejects and which
    // check_password can never match.
    if (done != 1)
        return {};
    return to_hex(reinterpret_cast<unsigned char const*>(derived.data()), derived.size());
}

std::expected<PasswordRecord, std::string> hash_password(std::string_view password)
{
    // 16 salt bytes become 32 hexadecimal digits, and the 32 hash bytes become 64; check_password
    // uses these lengths to recognize a current record.
    std::array<unsigned char, 16> salt {};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::unexpected(std::string("Zufallsquelle nicht verfügbar"));
    auto salt_bytes = std::string_view(reinterpret_cast<char const*>(salt.data()), salt.size());
    auto hash = derive_password_hash(salt_bytes, password);
    if (hash.empty())
        return std::unexpected(std::string("Passwort-Ableitung fehlgeschlagen"));
    return PasswordRecord { to_hex(salt.data(), salt.size()), std::move(hash) };
}

PasswordCheck check_password(PasswordRecord const& record, std::string_view password)
{
    if (record.pw_hash.size() == 64) {
        // The salt is decoded to raw bytes because the key derivation uses the bytes, not their
        // hexadecimal text.
        auto salt = record.pw_salt.size() == 32 ? from_hex(record.pw_salt) : std::nullopt;
        auto expected = from_hex(record.pw_hash);
        if (!salt || !expected)
            return PasswordCheck::Mismatch;
        // If the derivation fails, the empty string decodes to an empty value, whose length
        // differs from the 32 expected bytes, so the result is a mismatch.
        auto derived = from_hex(derive_password_hash(*salt, password));
        if (!derived)
            return PasswordCheck::Mismatch;
        return equal_in_constant_time(*derived, *expected) ? PasswordCheck::Match : PasswordCheck::Mismatch;
    }
    if (record.pw_hash.size() == 16) {
        // An older record holds its salt as stored text and is compared as 16 hexadecimal digits;
        // if the digest fails, it is empty and never matches.
        auto digest = older_password_digest(record.pw_salt, password);
        return equal_in_constant_time(digest, record.pw_hash) ? PasswordCheck::MatchOlderForm : PasswordCheck::Mismatch;
    }
    return PasswordCheck::Mismatch;
}

std::string older_password_digest(std::string_view salt, std::string_view password)
{
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "SIPHASH", nullptr));
    // Every failure returns the empty string, which cannot equal a 16-digit record.
    if (!mac)
        return {};
    std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(EVP_MAC_CTX_new(mac.get()));
    if (!context)
        return {};
    unsigned char key[16] {};
    unsigned int compression_rounds = 1;
    unsigned int finalisation_rounds = 3;
    std::size_t output_size = 8;
    // The parameters ask for an 8-byte output with 1 compression round and 3 finalisation rounds,
    // and they are applied on each init.
    OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &output_size),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression_rounds),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalisation_rounds),
        OSSL_PARAM_construct_end(),
    };

    std::string message;
    // The 14 bytes reserved beyond salt and password are the two separators, the 8 value bytes and
    // the 4 round bytes.
    message.reserve(salt.size() + password.size() + 14);
    message.append(salt);
    message += '\xFF';
    message.append(password);
    message += '\xFF';
    // The part made of salt, separators and password stays fixed; each round cuts the message back
    // to it and appends the new value and round number.
    std::size_t const prefix = message.size();

    std::uint64_t value = 0xcbf29ce484222325ULL;
    for (std::uint32_t round = 0; round < 5000; ++round) {
        message.resize(prefix);
        for (int shift = 0; shift < 64; shift += 8)
            message += static_cast<char>((value >> shift) & 0xff);
        for (int shift = 0; shift < 32; shift += 8)
            message += static_cast<char>((round >> shift) & 0xff);
        unsigned char output[8] {};
        std::size_t written = 0;
        // The context is initialised again in every round, so each MAC covers only that round's
        // message.
        if (EVP_MAC_init(context.get(), key, sizeof key, parameters) != 1
            || EVP_MAC_update(context.get(), reinterpret_cast<unsigned char const*>(message.data()), message.size())
                != 1
            || EVP_MAC_final(context.get(), output, &written, sizeof output) != 1 || written != 8)
            return {};
        value = 0;
        // The output is read as little-endian, with output[7] as the most significant byte,
        // matching the order in which the value is appended.
        for (int index = 7; index >= 0; --index)
            value = (value << 8) | output[index];
    }
    char digits[17];
    // The value is padded with zeros to exactly 16 digits, the length check_password expects of an
    // older record.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

void clear_read_only_tree(fs::path const& folder)
{
    auto entries = files::list_directory(folder);
    // A folder that cannot be listed is left as it is, without an error.
    if (!entries)
        return;
    for (auto const& entry : *entries) {
        auto path = folder / entry.name;
        // Directories are made writable before the descent so that the entries inside them can
        // then be changed and removed. Entries of any other type are left as they are.
        if (entry.type == fs::file_type::directory) {
            // A folder without write permission keeps its entries from being removed.
            (void)files::make_writable(path);
            clear_read_only_tree(path);
        } else if (entry.type == fs::file_type::regular && files::is_read_only(path)) {
            (void)files::make_writable(path);
        }
    }
}

}
