/*
 * Exercises the account functions and the per-account app data records against a fresh store from
 * StoreTest. The tests cover slug creation, including creation from parallel threads, refusals for
 * blank names, unknown slugs and the last user, and renaming, switching and deleting. Password
 * guards are checked along with the upgrade of an older digest, and the digests are compared
 * against fixed values. AccountsTest condenses the users list into strings so that whole listings
 * can be compared. The AppDataTest cases check that records are saved and loaded byte for byte,
 * refuse unknown names and follow the active account.
 */
#include "docs/accounts.h"

#include "docs/app_data.h"
#include "docs/tests/store_fixture.h"

#include <gmock/gmock.h>

#include <thread>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;
using ::testing::ElementsAre;

class AccountsTest : public StoreTest {
protected:
    // Each entry is the slug, then "*" if the account is active and "#" if it has a password. For
    // example "geschuetzt*#" is an active, protected account.
    std::vector<std::string> slugs()
    {
        std::vector<std::string> out;
        auto infos = list_users(app()).value();
        for (auto const& info : infos)
            out.push_back(info.slug + (info.active ? "*" : "") + (info.has_password ? "#" : ""));
        return out;
    }
    // The slug must be in the users file, because the result of find is dereferenced unchecked.
    UserAcct account(std::string_view slug) { return *load_users_file(app()).value().find(slug); }
    static std::optional<std::string> none() { return std::nullopt; }
};

TEST_F(AccountsTest, CreateGivesUniqueSlugsAndKeepsTheActiveAccount)
{
    // Trace: "Familie" gives "familie"; " Familie " is trimmed, collides and becomes "familie-2";
    // "Familie" again becomes "familie-3"; "Familie 2" wants "familie-2", which is taken, so it
    // becomes "familie-2-2". New accounts are never active and have no password.
    for (auto name : { "Familie", " Familie ", "Familie", "Familie 2" }) {
        auto info = create_user(app(), name);
        ASSERT_TRUE(info) << info.error();
        EXPECT_FALSE(info->active);
        EXPECT_FALSE(info->has_password);
    }
    // The store starts with the active "mein-profil", and the listing keeps creation order.
    EXPECT_THAT(slugs(), ElementsAre("mein-profil*", "familie", "familie-2", "familie-3", "familie-2-2"));
    // The second account's name was stored trimmed, even though its slug carries a suffix.
    EXPECT_EQ(account("familie-2").name, "Familie");
    EXPECT_TRUE(fs::is_directory(root() / "Benutzer" / "familie-3" / "Originale"));
    // The JSON keys come out in this order, and the active flag is false for a new account.
    EXPECT_EQ(to_json(create_user(app(), "X").value()).dump(),
        R"({"slug":"x","name":"X","has_password":false,"active":false})");
}

TEST_F(AccountsTest, AccountsCreatedSideBySideAreAllKept)
{
    std::vector<std::thread> workers;
    // Three threads each create three accounts: nine new ones plus "mein-profil" make 10. The
    // slugs "familie" and "familie-2" through "familie-9" show that no two creations took the same
    // slug.
    for (int thread = 0; thread < 3; ++thread) {
        workers.emplace_back([&] {
            for (int index = 0; index < 3; ++index)
                EXPECT_TRUE(create_user(app(), "Familie"));
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(slugs().size(), 10u);
    EXPECT_EQ(slugs().back(), "familie-9");
}

TEST_F(AccountsTest, BlankNamesAreRefusedBeforeTheUsersFileIsRead)
{
    EXPECT_EQ(create_user(app(), " \t ").error(), "Name darf nicht leer sein");
    EXPECT_EQ(rename_user(app(), "mein-profil", "  ", none()).error(), "Name darf nicht leer sein");
    // Nothing exists at "_users.json", so the refusal comes before the users file is read or
    // written.
    EXPECT_FALSE(fs::exists(root() / "_users.json"));
}

TEST_F(AccountsTest, UnknownSlugsAndTheLastUser)
{
    EXPECT_EQ(delete_user(app(), "gibt-es-nicht", none()).error(), "Der letzte Benutzer kann nicht gelöscht werden.");
    EXPECT_EQ(delete_user(app(), "mein-profil", none()).error(), "Der letzte Benutzer kann nicht gelöscht werden.");
    ASSERT_TRUE(create_user(app(), "Zweit"));
    EXPECT_EQ(delete_user(app(), "gibt-es-nicht", none()).error(), "Benutzer nicht gefunden");
    EXPECT_EQ(rename_user(app(), "gibt-es-nicht", "A", none()).error(), "Benutzer nicht gefunden");
    EXPECT_EQ(switch_user(app(), "gibt-es-nicht", none()).error(), "Benutzer nicht gefunden");
    EXPECT_EQ(set_user_password(app(), "gibt-es-nicht", "x", none()).error(), "Benutzer nicht gefunden");
    EXPECT_EQ(active_user(app()).value(), "mein-profil");
}

TEST_F(AccountsTest, RenameSwitchAndDeleteWithoutPasswords)
{
    ASSERT_TRUE(create_user(app(), "Büro"));
    // "Büro" gives the slug "buero"; a rename changes only the name, trimmed, and keeps the slug.
    ASSERT_TRUE(rename_user(app(), "buero", "  Büro Nord ", none()));
    EXPECT_EQ(account("buero").name, "Büro Nord");

    // A password given for an unprotected account is ignored rather than refused.
    ASSERT_TRUE(switch_user(app(), "buero", std::string("egal")));
    EXPECT_THAT(slugs(), ElementsAre("mein-profil", "buero*"));
    // Records are written into the active account's folder under Benutzer.
    ASSERT_TRUE(save_app_data(app(), "Profil", "{\"b\":1}"));
    EXPECT_EQ(read_file(root() / "Benutzer" / "buero" / "Profil.json"), "{\"b\":1}");

    // The account folder goes with everything in it, read-only files and folders included.
    auto folder = root() / "Benutzer" / "buero";
    fs::create_directories(folder / "Originale" / "tief");
    write_file(folder / "Originale" / "tief" / "a.pdf", "x");
    ASSERT_TRUE(files::set_read_only(folder / "Originale" / "tief" / "a.pdf"));
    // The folder loses its write bits and the file is read-only, yet the delete below must still
    // remove the whole account folder.
    fs::permissions(folder / "Originale" / "tief", fs::perms(0555));
    fs::create_directories(app_data());
    // Application data files carrying the account's slug must go with the account.
    write_file(app_data() / "merovant_buero_doc_kinds.json", "{}");
    write_file(app_data() / "merovant_buero_doc_text.json", "{}");
    ASSERT_TRUE(delete_user(app(), "buero", none()));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(app_data() / "merovant_buero_doc_kinds.json"));
    EXPECT_FALSE(fs::exists(app_data() / "merovant_buero_doc_text.json"));
    EXPECT_THAT(slugs(), ElementsAre("mein-profil*"));
}

TEST_F(AccountsTest, DeletingTheActiveAccountActivatesTheFirstRemaining)
{
    ASSERT_TRUE(create_user(app(), "B"));
    ASSERT_TRUE(create_user(app(), "C"));
    ASSERT_TRUE(switch_user(app(), "c", none()));
    ASSERT_TRUE(delete_user(app(), "c", none()));
    EXPECT_THAT(slugs(), ElementsAre("mein-profil*", "b"));
}

TEST_F(AccountsTest, PasswordsGuardSwitchingRenamingDeletingAndChanging)
{
    ASSERT_TRUE(create_user(app(), "Geschützt"));
    // An unprotected account may be given a password from any active account.
    ASSERT_TRUE(set_user_password(app(), "geschuetzt", "  geheim  ", none()));
    auto record = account("geschuetzt");
    EXPECT_EQ(record.pw_salt.size(), 32u);
    EXPECT_EQ(record.pw_hash.size(), 64u);
    EXPECT_THAT(slugs(), ElementsAre("mein-profil*", "geschuetzt#"));

    // Not the active account: every change needs the password.
    EXPECT_EQ(rename_user(app(), "geschuetzt", "Neu", none()).error(), "Falsches Passwort");
    EXPECT_EQ(delete_user(app(), "geschuetzt", std::string("falsch")).error(), "Falsches Passwort");
    // Removing a password from an account that is not active needs the current one too.
    EXPECT_EQ(set_user_password(app(), "geschuetzt", "", none()).error(), "Falsches Passwort");
    EXPECT_EQ(switch_user(app(), "geschuetzt", none()).error(), "Falsches Passwort");
    EXPECT_EQ(switch_user(app(), "geschuetzt", std::string("  geheim  ")).error(), "Falsches Passwort");
    // A refused call must not rewrite the stored record.
    EXPECT_EQ(account("geschuetzt").pw_hash, record.pw_hash) << "a refused call writes nothing";
    ASSERT_TRUE(rename_user(app(), "geschuetzt", "Neu", std::string("geheim")));

    ASSERT_TRUE(switch_user(app(), "geschuetzt", std::string("geheim")));
    EXPECT_THAT(slugs(), ElementsAre("mein-profil", "geschuetzt*#"));
    // The protected active account needs no password to be renamed.
    ASSERT_TRUE(rename_user(app(), "geschuetzt", "Wieder", none()));

    // A blank password with the right current one removes the protection.
    EXPECT_EQ(set_user_password(app(), "geschuetzt", "   ", std::string("falsch")).error(), "Falsches Passwort");
    // A blank new password together with the right current one clears the salt and the hash, and
    // the "#" goes away.
    ASSERT_TRUE(set_user_password(app(), "geschuetzt", "   ", std::string("geheim")));
    EXPECT_THAT(slugs(), ElementsAre("mein-profil", "geschuetzt*"));
    EXPECT_EQ(account("geschuetzt").pw_salt, "");
}

TEST_F(AccountsTest, OlderDigestIsAcceptedOnceAndUpgraded)
{
    ASSERT_TRUE(create_user(app(), "Alt"));
    auto file = load_users_file(app()).value();
    file.find("alt")->pw_salt = "salz";
    file.find("alt")->pw_hash = older_password_digest("salz", "geheim");
    // A record with a 20-character hash matches neither digest form, so even an empty password is
    // refused, as the "20 digits" case at the end of the next test shows.
    file.users.push_back(UserAcct { "kaputt", "Kaputt", "salz", "0123456789abcdef0123" });
    ASSERT_TRUE(save_users_file(app(), file));

    EXPECT_EQ(switch_user(app(), "kaputt", std::string("")).error(), "Falsches Passwort");
    EXPECT_EQ(switch_user(app(), "alt", std::string("falsch")).error(), "Falsches Passwort");
    // A failed switch leaves the older 16-character digest in place.
    EXPECT_EQ(account("alt").pw_hash.size(), 16u);
    // The first right password is accepted against the older digest and stored again as a
    // 64-character hash, which check_password then matches.
    ASSERT_TRUE(switch_user(app(), "alt", std::string("geheim")));
    auto upgraded = account("alt");
    EXPECT_EQ(upgraded.pw_hash.size(), 64u);
    EXPECT_EQ(check_password({ upgraded.pw_salt, upgraded.pw_hash }, "geheim"), PasswordCheck::Match);
    // Switching away and back proves the upgraded record keeps working.
    ASSERT_TRUE(switch_user(app(), "mein-profil", none()));
    ASSERT_TRUE(switch_user(app(), "alt", std::string("geheim")));
}

TEST(Passwords, DigestsMatchIndependentlyComputedValues)
{
    // Computed with Python's own SipHash-1-3 (hash() with PYTHONHASHSEED=0) and hashlib.
    EXPECT_EQ(older_password_digest("salz", "geheim"), "fa780323d101e3cf");
    EXPECT_EQ(older_password_digest("", ""), "24b03f15f344faba");
    EXPECT_EQ(older_password_digest("Zürich", "pässwort"), "d165b908048e91e7");

    // derive_password_hash takes the raw salt bytes 0 to 15, while the record below holds the same
    // bytes as 32 hexadecimal characters, and check_password matches the two.
    std::string salt;
    for (int index = 0; index < 16; ++index)
        salt += static_cast<char>(index);
    auto const hash = "ad8f54e4549cadae456e2bbfddb46078be8cf594ad6d971b87d5a8d78a93b6a7";
    EXPECT_EQ(derive_password_hash(salt, "geheim"), hash);
    PasswordRecord record { "009e604a6e419cd6a010ed980eea3d8a", hash };
    EXPECT_EQ(check_password(record, "geheim"), PasswordCheck::Match);
    // The comparison is case-sensitive.
    EXPECT_EQ(check_password(record, "Geheim"), PasswordCheck::Mismatch);
    // RFC 7914 gives this vector for PBKDF2-HMAC-SHA-256 with one iteration.
    EXPECT_EQ(derive_password_hash("salt", "passwd", 1, 64),
        "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");

    struct Case {
        PasswordRecord record;
        char const* why;
    };
    // Every malformed record yields Mismatch, never a separate error, so a bad record simply
    // refuses every password.
    for (auto const& [bad, why] : {
             Case { { "0001", hash }, "short salt" },
             Case { { "zz0102030405060708090a0b0c0d0e0f", hash }, "salt not hexadecimal" },
             Case { { "009e604a6e419cd6a010ed980eea3d8a", std::string(64, 'g') }, "hash not hexadecimal" },
             Case { { "", "" }, "no record" },
             Case { { "s", std::string(20, '0') }, "20 digits" },
         })
        EXPECT_EQ(check_password(bad, "geheim"), PasswordCheck::Mismatch) << why;
}

using AppDataTest = StoreTest;

TEST_F(AppDataTest, StoresTheTextByteForByte)
{
    // A record that was never saved loads as an empty string, not as an error.
    EXPECT_EQ(load_app_data(app(), "Profil").value(), "");
    // The applications list, with its white space and line breaks, as the page sent it.
    std::string const list = " [ {\"id\":\"1\", \"firma\": \"Müller AG\"} ]\r\n\t";
    ASSERT_TRUE(save_app_data(app(), "Bewerbungen", list));
    EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), list);
    EXPECT_EQ(read_file(root() / "Benutzer" / "mein-profil" / "Bewerbungen.json"), list);
    // A record that is not JSON at all, kept as sent.
    std::string const text = " [ {\"firma\": \"Müller AG\"} ]\r\n\tkein JSON }";
    ASSERT_TRUE(save_app_data(app(), "Profil", text));
    EXPECT_EQ(load_app_data(app(), "Profil").value(), text);
    auto path = root() / "Benutzer" / "mein-profil" / "Profil.json";
    EXPECT_EQ(read_file(path), text);
    // Each record file is readable and writable by its owner only.
    EXPECT_EQ(mode_of(path), 0600u);
    ASSERT_TRUE(save_app_data(app(), "Profil", ""));
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(load_app_data(app(), "Profil").value(), "");
    // Bytes that are no UTF-8 are not given back as nothing, which the next save would
    // replace: they are kept aside and named (app_data_test.cpp).
    write_file(path, "\xFF\xFE");
    EXPECT_TRUE(load_app_data(app(), "Profil").error().starts_with("Nicht lesbar, aufbewahrt als „"));
    // The failing load has already moved the bytes aside, so the next load finds no record and
    // gives "".
    EXPECT_EQ(load_app_data(app(), "Profil").value(), "");
}

TEST_F(AppDataTest, UnknownNamesAreRefusedAndTouchNothing)
{
    // Names are matched exactly. Lowercase, a ".json" suffix, a trailing space, a path and the
    // empty name are all refused, for both save and load.
    for (auto name : { "profil", "lebenslauf", "cvmaker", "CvMaker.json", "Lebenslauf ", "../Profil", "" }) {
        EXPECT_EQ(save_app_data(app(), name, "x").error(), "Unbekannte Datenart") << name;
        EXPECT_EQ(load_app_data(app(), name).error(), "Unbekannte Datenart") << name;
    }
    // A refused name creates no folder at all, not even the store root.
    EXPECT_FALSE(fs::exists(root()));
}

// The job ad and the CV come as the text itself, the CV maker's record as JSON; each is
// kept as sent, in a file of the user's alone.
TEST_F(AppDataTest, KeepsTheAdTheCvAndTheCvMakerAsSent)
{
    struct Case {
        char const* name;
        std::string text;
    };
    for (auto const& [name, text] : {
             Case { "Stellenanzeige", "Logistiker/in EFZ 100%\nBeispiel AG, Bern\n\n«Ihre Aufgaben» — kein JSON {" },
             Case { "Lebenslauf", "Anna Muster\r\nKöchin EFZ\n\n  BERUFSERFAHRUNG\t2018 – heute \"Hotel Sonne\"\n" },
             Case { "CvMaker", R"({"name":"Anna Muster","erfahrung":[{"titel":"Köchin","firma":"Hotel Sonne"}]})" },
         }) {
        ASSERT_TRUE(save_app_data(app(), name, text)) << name;
        // The file name is the record name plus ".json", in the active account's folder.
        auto path = root() / "Benutzer" / "mein-profil" / (std::string(name) + ".json");
        EXPECT_EQ(read_file(path), text) << name;
        EXPECT_EQ(mode_of(path), 0600u) << name;
        EXPECT_EQ(load_app_data(app(), name).value(), text) << name;
    }
}

// A save over an existing copy replaces it whole; one that cannot be written (here the
// file's place is taken by a folder, which no one can write over) says why.
TEST_F(AppDataTest, TheCvAndTheCvMakerAreReplacedWholeOrTheFailureIsNamed)
{
    for (auto name : { "Lebenslauf", "CvMaker" }) {
        // An old text that is longer than the new one must not leave a tail behind after the
        // replacement.
        ASSERT_TRUE(save_app_data(app(), name, "alt, und länger als das Neue")) << name;
        ASSERT_TRUE(save_app_data(app(), name, "neu")) << name;
        EXPECT_EQ(load_app_data(app(), name).value(), "neu") << name;
        auto path = root() / "Benutzer" / "mein-profil" / (std::string(name) + ".json");
        fs::remove(path);
        fs::create_directory(path);
        auto saved = save_app_data(app(), name, "verloren");
        ASSERT_FALSE(saved) << name;
        EXPECT_TRUE(saved.error().starts_with("Speichern fehlgeschlagen: ")) << saved.error();
        // After the failed save, the folder standing in the file's place still loads as an empty
        // record.
        EXPECT_EQ(load_app_data(app(), name).value(), "") << name;
    }
}

TEST_F(AppDataTest, FollowsTheActiveAccount)
{
    ASSERT_TRUE(save_app_data(app(), "Profil", "eins"));
    ASSERT_TRUE(create_user(app(), "Zwei"));
    // A switch to an unprotected account needs no password.
    ASSERT_TRUE(switch_user(app(), "zwei", std::nullopt));
    EXPECT_EQ(load_app_data(app(), "Profil").value(), "");
    ASSERT_TRUE(save_app_data(app(), "Profil", "zwei"));
    // Each account keeps its own copy, so the second save leaves the first account's record
    // untouched.
    EXPECT_EQ(read_file(root() / "Benutzer" / "mein-profil" / "Profil.json"), "eins");
    EXPECT_EQ(read_file(root() / "Benutzer" / "zwei" / "Profil.json"), "zwei");
}

}
