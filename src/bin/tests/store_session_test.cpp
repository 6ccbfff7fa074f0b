// A whole session of account and document commands, run through merovant-invoke as the
// page would call them, each call a process of its own that finds its state only on disk.

#include "core/json.h"
#include "docs/tests/text_pdf.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using merovant::Json;
using merovant::testing::binary_dir;
using merovant::testing::read_file;
using merovant::testing::run_program;
using merovant::testing::TemporaryFolder;
using merovant::testing::write_file;

// Each call runs in a temporary home of its own, so whatever a command sees comes only from the
// files that earlier calls left there.
class StoreSession : public ::testing::Test {
protected:
    // One call; the answer line parsed, so that failures show the whole answer.
    Json invoke(std::string const& name, std::string const& arguments = "{}")
    {
        // The second argument lists environment entries, which point the home, the documents
        // folder and the XDG data and config folders into the temporary home.
        auto result = run_program({ (binary_dir() / "merovant-invoke").string(), name, arguments },
            {
                "HOME=" + m_home.path().native(),
                "XDG_DOCUMENTS_DIR=" + documents().native(),
                "XDG_DATA_HOME=" + (m_home / "share").native(),
                "XDG_CONFIG_HOME=" + (m_home / "config").native(),
            });
        // Standard error goes into the message, so a failing call shows its diagnostics.
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        auto line = merovant::json::parse(result.standard_output);
        EXPECT_TRUE(line) << result.standard_output;
        // A line that is not JSON becomes a null value, so that the checks in ok and err fail
        // instead of the test stopping at the parse.
        return line.value_or(Json());
    }
    Json ok(std::string const& name, std::string const& arguments = "{}")
    {
        auto answer = invoke(name, arguments);
        EXPECT_TRUE(answer.contains("ok")) << name << " " << arguments << " → " << answer.dump();
        // Commands that answer null and answers without "ok" both come back as a null Json; only
        // the contains check tells them apart.
        return answer.value("ok", Json());
    }
    std::string err(std::string const& name, std::string const& arguments = "{}")
    {
        auto answer = invoke(name, arguments);
        EXPECT_TRUE(answer.contains("err")) << name << " " << arguments << " → " << answer.dump();
        return answer.value("err", std::string());
    }

    // These paths follow the environment that invoke sets: the documents folder is named
    // "Dokumente" and holds the store under "Merovant".
    fs::path documents() const { return m_home / "Dokumente"; }
    fs::path root() const { return documents() / "Merovant"; }
    // The app data lives under XDG_DATA_HOME, in a folder named after the application's
    // identifier.
    fs::path app_data() const { return m_home / "share" / "com.stellwynworks.merovant-beta"; }
    // Source files are written to a folder outside the store and then added from there.
    fs::path scratch() const { return m_home / "quelle"; }

private:
    TemporaryFolder m_home;
};

TEST_F(StoreSession, CreateAUserAddAPdfListRenameReadAndDelete)
{
    // A fresh home already holds one active default user without a password.
    EXPECT_EQ(
        ok("list_users").dump(), R"([{"slug":"mein-profil","name":"Mein Profil","has_password":false,"active":true}])");
    // The name is trimmed, and the slug is derived in lower case with umlauts transliterated: "
    // Jürg Müller " gives "juerg-mueller"; the new user does not become active.
    EXPECT_EQ(ok("create_user", R"({"name":"  Jürg Müller "})").dump(),
        R"({"slug":"juerg-mueller","name":"Jürg Müller","has_password":false,"active":false})");
    EXPECT_EQ(ok("switch_user", R"({"slug":"juerg-mueller","password":null})"), Json());

    // The file name carries an umlaut while the PDF text is plain ASCII.
    auto const pdf = scratch() / "Lebenslauf Jürg.pdf";
    write_file(pdf,
        merovant::docs::store_tests::text_pdf(
            { "Lebenslauf Juerg Mueller - Berufserfahrung als Schreiner, Kenntnisse in CAD und Werdegang seit 2010" }));
    // Building the arguments through Json escapes the path; the added document keeps its source
    // name, gets the kind "lebenslauf" from its text and reports the source's byte size.
    auto added = ok("add_document", Json { { "src", pdf.native() } }.dump());
    EXPECT_EQ(added["name"], "Lebenslauf Jürg.pdf");
    EXPECT_EQ(added["kind"], "lebenslauf");
    EXPECT_EQ(added["size"], fs::file_size(pdf));

    auto listed = ok("list_documents");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], added);

    // The rename trims the name, collapses inner spaces and lowers the extension, so " CV
    // 2024.PDF " becomes "CV 2024.pdf", and the kind survives it.
    auto renamed = ok("rename_document", R"({"old":"Lebenslauf Jürg.pdf","newName":" CV  2024.PDF "})");
    EXPECT_EQ(renamed["name"], "CV 2024.pdf");
    EXPECT_EQ(renamed["kind"], "lebenslauf");

    auto text = ok("document_text", R"({"name":"CV 2024.pdf"})");
    EXPECT_NE(text.get<std::string>().find("Berufserfahrung als Schreiner"), std::string::npos) << text;
    // The joined text heads each document of the requested kinds with "=== name ===".
    auto joined = ok("documents_text", R"({"kinds":["lebenslauf"]})").get<std::string>();
    EXPECT_TRUE(joined.starts_with("=== CV 2024.pdf ===\nLebenslauf Juerg Mueller")) << joined;
    EXPECT_EQ(ok("save_app_data", R"({"name":"Profil","json":"{\"vorname\":\"Jürg\"}"})"), Json());
    // The JSON is saved as a string and comes back as the same string, not as a parsed object.
    EXPECT_EQ(ok("load_app_data", R"({"name":"Profil"})"), R"({"vorname":"Jürg"})");

    EXPECT_EQ(ok("delete_document", R"({"name":"CV 2024.pdf"})"), Json());
    // Once deleted, the document's text is no longer found.
    EXPECT_EQ(err("document_text", R"({"name":"CV 2024.pdf"})"), "Datei nicht gefunden.");

    // The files on disk, in their exact formats.
    auto users = read_file(root() / "_users.json");
    // The users file is pretty-printed with a two-space indent and, as checked next, has no
    // trailing newline.
    EXPECT_TRUE(users.starts_with(
        "{\n  \"active\": \"juerg-mueller\",\n  \"users\": [\n    {\n      \"slug\": \"mein-profil\","))
        << users;
    EXPECT_FALSE(users.ends_with("\n"));
    // After its only document is deleted, the user's kinds and text files in the app data hold an
    // empty object.
    EXPECT_EQ(read_file(app_data() / "merovant_juerg-mueller_doc_kinds.json"), "{}");
    EXPECT_EQ(read_file(app_data() / "merovant_juerg-mueller_doc_text.json"), "{}");
    // App data is stored as NAME.json in the user's folder under "Benutzer", holding exactly the
    // text that was saved.
    EXPECT_EQ(read_file(root() / "Benutzer" / "juerg-mueller" / "Profil.json"), R"({"vorname":"Jürg"})");
    struct stat status { };
    // The store's root folder is readable only by its owner.
    ASSERT_EQ(::stat(root().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Deleting the active user removes its folder and its app-data files, and the default user
    // becomes active again.
    EXPECT_EQ(ok("delete_user", R"({"slug":"juerg-mueller"})"), Json());
    EXPECT_FALSE(fs::exists(root() / "Benutzer" / "juerg-mueller"));
    EXPECT_FALSE(fs::exists(app_data() / "merovant_juerg-mueller_doc_kinds.json"));
    EXPECT_EQ(ok("active_user"), "mein-profil");
}

}
