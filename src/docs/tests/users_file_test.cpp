/*
 * Tests load_users_file and its helpers against a scratch documents root. On first start it writes
 * a fixed byte layout with one account and private file modes. The first account takes its name
 * from a root Profil.json, and the older single-user layout is moved into that account. A damaged
 * file is set aside under a ".defekt-" name and recreated, and a stale active slug is repaired
 * with a single rewrite. slugify_user_name and is_plain_slug are checked against tables of names.
 */
#include "docs/users_file.h"

#include "docs/tests/store_fixture.h"

#include <gmock/gmock.h>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

using UsersFileTest = StoreTest;

TEST_F(UsersFileTest, FirstStartCreatesMeinProfilWithTheGoldenBytes)
{
    auto file = load_users_file(app());
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->active, "mein-profil");
    // Exact bytes: two-space indent, empty password fields written as "", and no final line break.
    EXPECT_EQ(read_file(root() / "_users.json"),
        "{\n"
        "  \"active\": \"mein-profil\",\n"
        "  \"users\": [\n"
        "    {\n"
        "      \"slug\": \"mein-profil\",\n"
        "      \"name\": \"Mein Profil\",\n"
        "      \"pw_salt\": \"\",\n"
        "      \"pw_hash\": \"\"\n"
        "    }\n"
        "  ]\n"
        "}");
    EXPECT_TRUE(fs::is_directory(root() / "Benutzer" / "mein-profil"));
    // The root gets 0700 when created and the users file is written with 0600.
    EXPECT_EQ(mode_of(root()), 0700u);
    EXPECT_EQ(mode_of(root() / "_users.json"), 0600u);
}

TEST_F(UsersFileTest, GoldenBytesOfAnEmptyListAndNonAsciiNames)
{
    // An empty account list is written as "[]" on the same line rather than as an open bracket
    // block.
    EXPECT_EQ(users_file_text(UsersFile { "x", {} }), "{\n  \"active\": \"x\",\n  \"users\": []\n}");
    UsersFile file { "zoe", { UserAcct { "zoe", "Zoë \"Z\"", "ab", "cd" } } };
    EXPECT_EQ(users_file_text(file),
        "{\n  \"active\": \"zoe\",\n  \"users\": [\n    {\n      \"slug\": \"zoe\",\n      \"name\": \"Zoë "
        "\\\"Z\\\"\",\n"
        "      \"pw_salt\": \"ab\",\n      \"pw_hash\": \"cd\"\n    }\n  ]\n}");
}

TEST_F(UsersFileTest, FirstAccountIsNamedFromTheRootProfile)
{
    struct Case {
        char const* profile;
        char const* name;
        char const* slug;
    };
    // The two name parts are trimmed and joined with one space, and umlauts are spelled out in the
    // slug. A profile that is not an object, has no non-empty string parts, or does not parse
    // falls back to the default name.
    for (auto const& [profile, name, slug] : {
             Case { R"({"vorname": "  Anna  "})", "Anna", "anna" },
             Case { R"({"vorname": "Jürg", "nachname": " Müller "})", "Jürg Müller", "juerg-mueller" },
             Case { R"(["Anna"])", "Mein Profil", "mein-profil" },
             Case { R"({"vorname": 5, "nachname": ""})", "Mein Profil", "mein-profil" },
             Case { "{", "Mein Profil", "mein-profil" },
         }) {
        // Each case starts from an empty root, so no users file exists and load takes the
        // first-account path.
        fs::remove_all(root());
        fs::create_directories(root());
        write_file(root() / "Profil.json", profile);
        auto file = load_users_file(app());
        ASSERT_TRUE(file) << file.error();
        ASSERT_EQ(file->users.size(), 1u);
        EXPECT_EQ(file->users[0].name, name) << profile;
        EXPECT_EQ(file->active, slug) << profile;
    }
}

TEST_F(UsersFileTest, MigratesTheSingleUserLayout)
{
    // Both older document folders exist, so only "Originale" is moved and "Dokumente" must stay
    // behind.
    fs::create_directories(root() / "Originale");
    write_file(root() / "Originale" / "cv.pdf", "pdf");
    fs::create_directories(root() / "Dokumente");
    write_file(root() / "Bewerbungen.json", "[1]");
    write_file(root() / "Profil.json", R"({"vorname":"Eva","nachname":"Roth"})");
    fs::create_directories(app_data());
    // These two app-data maps must be renamed to the per-account names built from the new slug.
    write_file(app_data() / "merovant_doc_kinds.json", R"({"cv.pdf":"lebenslauf"})");
    write_file(app_data() / "merovant_doc_text.json", R"({"cv.pdf":"Text"})");

    auto file = load_users_file(app());
    ASSERT_TRUE(file) << file.error();
    auto account = root() / "Benutzer" / "eva-roth";
    EXPECT_EQ(read_file(account / "Originale" / "cv.pdf"), "pdf");
    EXPECT_FALSE(fs::exists(root() / "Originale"));
    EXPECT_TRUE(fs::is_directory(root() / "Dokumente")) << "only one of the two document folders is moved";
    EXPECT_EQ(read_file(account / "Bewerbungen.json"), "[1]");
    EXPECT_TRUE(fs::exists(account / "Profil.json"));
    EXPECT_EQ(read_file(app_data() / "merovant_eva-roth_doc_kinds.json"), R"({"cv.pdf":"lebenslauf"})");
    EXPECT_EQ(read_file(app_data() / "merovant_eva-roth_doc_text.json"), R"({"cv.pdf":"Text"})");
}

// With no "Originale" folder, the older "Dokumente" folder becomes the account's originals folder.
TEST_F(UsersFileTest, MovesTheDokumenteFolderWhenThereIsNoOriginaleFolder)
{
    fs::create_directories(root() / "Dokumente");
    write_file(root() / "Dokumente" / "a.txt", "a");
    ASSERT_TRUE(load_users_file(app()));
    EXPECT_EQ(read_file(root() / "Benutzer" / "mein-profil" / "Originale" / "a.txt"), "a");
}

TEST_F(UsersFileTest, DamagedFileIsKeptAsideAndRecreated)
{
    std::string const good = R"({"active":"a","users":[{"slug":"a","name":"A"}]})";
    // Each input fails parse_users_file for its own reason: a byte-order mark, trailing text,
    // users as an object, a numeric active, a null password hash, an empty list, a slug with path
    // parts, or a byte that is not valid UTF-8.
    for (std::string damaged : {
             std::string("\xEF\xBB\xBF") + good,
             good + " x",
             std::string(R"({"active":"a","users":{}})"),
             std::string(R"({"active":1,"users":[]})"),
             std::string(R"({"active":"a","users":[{"slug":"a","name":"A","pw_hash":null}]})"),
             std::string(R"({"active":"a","users":[]})"),
             std::string(R"({"active":"a","users":[{"slug":"../..","name":"A"}]})"),
             std::string("{\"active\":\"a\",\"users\":[{\"slug\":\"a\",\"name\":\"\xFF\"}]}"),
         }) {
        fs::remove_all(root());
        // An account folder is made beforehand to show that recreating the file never deletes
        // existing accounts.
        fs::create_directories(root() / "Benutzer" / "a");
        write_file(root() / "_users.json", damaged);
        auto file = load_users_file(app());
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(file->active, "mein-profil") << damaged;
        EXPECT_TRUE(fs::is_directory(root() / "Benutzer" / "a")) << "old account folders stay";
        std::vector<std::string> kept;
        for (auto const& entry : fs::directory_iterator(root())) {
            if (entry.path().filename().string().starts_with("_users.json.defekt-"))
                kept.push_back(read_file(entry.path()));
        }
        // Exactly one set-aside file must exist, holding the damaged bytes unchanged.
        EXPECT_THAT(kept, ::testing::ElementsAre(damaged));
    }
}

TEST_F(UsersFileTest, ReadsAnyLayoutFillsDefaultsAndRepairsAStaleActiveSlug)
{
    fs::create_directories(root());
    // Other key order, surrounding whitespace, a trailing newline, an unknown key and missing
    // password fields are all accepted.
    write_file(root() / "_users.json",
        R"( { "users" : [ {"slug":"b","name":"B","extra":1}, {"slug":"c","name":"C","pw_salt":"s","pw_hash":"h"} ],
              "active" : "gone" }  )"
        "\n");
    auto file = load_users_file(app());
    ASSERT_TRUE(file) << file.error();
    // "gone" names no account, so the first account becomes active and the file is rewritten in
    // the canonical layout.
    EXPECT_EQ(file->active, "b");
    auto written = read_file(root() / "_users.json");
    EXPECT_EQ(written, users_file_text(*file));
    EXPECT_THAT(written, ::testing::HasSubstr("\"pw_salt\": \"\""));
    EXPECT_THAT(written, ::testing::Not(::testing::HasSubstr("extra")));

    // A second read finds nothing to repair and writes nothing.
    fs::last_write_time(root() / "_users.json", fs::file_time_type {});
    ASSERT_TRUE(load_users_file(app()));
    // Any rewrite would move the time stamp away from the zero value set above.
    EXPECT_EQ(fs::last_write_time(root() / "_users.json"), fs::file_time_type {});
}

TEST(SlugifyUserName, Rules)
{
    struct Case {
        char const* name;
        char const* slug;
    };
    for (auto const& [name, slug] : {
             // "Café Süd" gives "caf-sued" because "é" is neither ASCII nor spelled out, so it
             // becomes a separator like the space after it. The capital sharp s lowercases to "ß"
             // and is spelled "ss".
             Case { "Büro Nord", "buero-nord" },
             Case { "Anna  'Maria", "anna-maria" },
             Case { "Café Süd", "caf-sued" },
             Case { "?!", "benutzer" },
             Case { "ÄÖÜ ẞtraße", "aeoeue-sstrasse" },
             Case { " -Familie 2- ", "familie-2" },
         }) {
        EXPECT_EQ(slugify_user_name(name), slug) << name;
        // Every slug the function makes must pass is_plain_slug.
        EXPECT_TRUE(is_plain_slug(slugify_user_name(name)));
    }
    // These are refused: empty, an edge hyphen, a doubled hyphen, capitals, a separator, dots, and
    // a space.
    for (auto bad : { "", "-a", "a-", "a--b", "A", "a/b", "..", "a b" })
        EXPECT_FALSE(is_plain_slug(bad)) << bad;
}

}
