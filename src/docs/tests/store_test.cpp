/*
 * Tests the store's name and folder helpers. stored_document_name keeps only the last component of
 * an uploaded name. It refuses names with no usable component or with control characters. The
 * sanitize and tidy helpers replace or collapse characters for file names. The fixture tests check
 * that documents_root creates the root with mode 0700 and leaves an existing one alone, that
 * account folders come back on demand, and that a file in the way becomes an error text.
 */
#include "docs/store.h"

#include "docs/tests/store_fixture.h"

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;

TEST(StoredDocumentName, KeepsOnlyTheLastComponent)
{
    struct Case {
        std::string_view name;
        char const* stored;
    };
    // Backslash splits like a slash, and a trailing "/" or "/." is dropped first. A final part
    // that is empty, ".", "..", or a drive such as "C:" is refused. Control characters are
    // refused, from \x01 and \x7f up to U+009F, but only in the kept component:
    // "ordner\x01/Brief.pdf" still yields "Brief.pdf". A no-break space is kept.
    for (auto const& [name, stored] : {
             Case { "Brief.pdf", "Brief.pdf" },
             Case { "..\\Brief.pdf", "Brief.pdf" },
             Case { "../../etc/passwd", "passwd" },
             Case { "C:\\Users\\Anna\\CV.pdf", "CV.pdf" },
             Case { "ordner/Brief.pdf/", "Brief.pdf" },
             Case { "Brief.pdf/.", "Brief.pdf" },
             Case { "..Brief", "..Brief" },
             Case { "", nullptr },
             Case { "/", nullptr },
             Case { "\\\\", nullptr },
             Case { ".", nullptr },
             Case { "..", nullptr },
             Case { "a/..", nullptr },
             Case { "a\\..\\", nullptr },
             Case { "C:", nullptr },
             Case { std::string_view("a\0b", 3), nullptr },
             Case { std::string_view("\0", 1), nullptr },
             Case { "a\x01-b.pdf", nullptr },
             Case { "Zeile\nzwei.pdf", nullptr },
             Case { "mit\tTab.pdf", nullptr },
             Case { "a\x7f.pdf", nullptr },
             Case { "a\u0085b.pdf", nullptr },
             Case { "a\u009f.pdf", nullptr },
             Case { "ordner\x01/Brief.pdf", "Brief.pdf" },
             Case { "a\u00a0b.pdf", "a\u00a0b.pdf" },
         }) {
        auto result = stored_document_name(name);
        // A null expectation means the name must be refused with the fixed message. Mapping a
        // success to "ok" turns an unexpected acceptance into a visible mismatch.
        if (stored)
            EXPECT_EQ(result.value_or("?"), stored) << name;
        else
            EXPECT_EQ(result ? std::string("ok") : result.error(), "Ungültiger Dateiname") << name;
    }
    // Spaces are allowed, but any separator, a dot name, an empty name or a trailing slash is not.
    EXPECT_TRUE(is_plain_file_name("a b.pdf"));
    for (auto name : { "../a", "a/b", "a\\b", "..", ".", "", "a/" })
        EXPECT_FALSE(is_plain_file_name(name)) << name;
}

TEST(FileNameHelpers, SanitizeAndTidy)
{
    EXPECT_EQ(sanitize_file_name("a/b:c"), "a-b-c");
    // Only the listed punctuation becomes hyphens; tab and \x01 pass through this variant
    // unchanged.
    EXPECT_EQ(sanitize_file_name("\\*?\"<>|\t\x01"), "-------\t\x01");
    // Each of \n, \r and \t becomes its own hyphen, so "\r\t" gives "--" rather than one hyphen.
    EXPECT_EQ(sanitize_file_name_multiline("Zeile\nzwei\r\tdrei/"), "Zeile-zwei--drei-");
    // The slash becomes a hyphen, runs of spaces (no-break space included) shrink to one, and both
    // ends are trimmed.
    EXPECT_EQ(tidy_file_name("  Zeugnis   Meier / 2024\u00a0 "), "Zeugnis Meier - 2024");
    EXPECT_EQ(tidy_file_name(" \t\n"), "");
    // The bidirectional control characters are removed before the spaces are collapsed.
    EXPECT_EQ(tidy_file_name("\u202Etxt.PDF \u2066 Brief\u2069"), "txt.PDF Brief");
}

using DocumentsRootTest = StoreTest;

TEST_F(DocumentsRootTest, IsCreatedPrivatelyOnceAndAccountFoldersComeBack)
{
    EXPECT_FALSE(fs::exists(root()));
    ASSERT_EQ(documents_root(app()).value(), root());
    EXPECT_EQ(mode_of(root()), 0700u);
    // A changed mode must survive a second call, showing the 0700 is applied only when the root is
    // created.
    fs::permissions(root(), fs::perms(0750));
    ASSERT_TRUE(documents_root(app()));
    EXPECT_EQ(mode_of(root()), 0750u) << "an existing root is left as it is";

    auto folder = originals();
    EXPECT_EQ(folder, root() / "Benutzer" / "mein-profil" / "Originale");
    // With the account tree deleted, originals() must recreate the same path rather than fail.
    fs::remove_all(root() / "Benutzer");
    EXPECT_EQ(originals(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(active_user_subfolder(app(), "Bewerbungen-PDF").value(),
        root() / "Benutzer" / "mein-profil" / "Bewerbungen-PDF");
}

TEST_F(DocumentsRootTest, FolderThatCannotBeMade)
{
    // A plain file where the "Dokumente" folder belongs makes every folder below it impossible to
    // create.
    merovant::testing::write_file(scratch() / "Dokumente", "eine Datei");
    auto result = originals_dir(app());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("Ordner nicht erstellbar: ")) << result.error();
}

}
