/*
 * Runs the store commands (add, list, rename, delete, text, photo, open) against the "Originale"
 * folder of a StoreTest fixture. While a test runs, page recognition fails and image recognition
 * returns "Erkannter Text". Each test checks the stored files, their read-only mode, and the kind
 * map and text cache entries that follow each command. Several tests place hostile entries in the
 * folder: links, pipes, folders, names with control characters, backslashes, direction controls or
 * a leading underscore. No command may list, follow, change or remove any of them.
 */
#include "docs/documents.h"

#include "docs/document_maps.h"
#include "docs/document_reading.h"
#include "docs/document_texts.h"
#include "docs/generated_documents.h"
#include "docs/import_scan.h"
#include "docs/pdf_splitting.h"
#include "docs/temporary_files.h"
#include "docs/tests/store_fixture.h"
#include "docs/tests/text_pdf.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::read_pipe_until_closed;
using merovant::testing::write_file;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

// The store commands never reach the system's text recognition here.
class DocumentsTest : public StoreTest {
protected:
    // Page count and page recognition fail, so PDFs depend on their text layer alone. Image
    // recognition answers a fixed text, so tests can tell a recognised image apart from a blank
    // one.
    DocumentsTest()
        : m_recognition(Recognition {
            [](std::string) -> std::expected<std::uint32_t, std::string> { return std::unexpected("OCR: aus"); },
            [](std::string, std::uint32_t) -> std::expected<std::string, std::string> {
                return std::unexpected("OCR: aus");
            },
            [](std::string) -> std::expected<std::string, std::string> { return std::string("Erkannter Text"); },
        })
    {
    }

    // A file stored as if a command had put it there, with its map entries.
    fs::path store(std::string const& name, std::string const& content)
    {
        // Writes only the file, with no kind or text entry. Those come from record_document, or
        // from a later listing that classifies the file.
        auto path = originals() / name;
        write_file(path, content);
        return path;
    }
    std::string stored_kind(std::string const& name)
    {
        // "-" marks a name with no kind entry, so a test can check that an entry was dropped.
        auto kinds = load_kinds_map(app());
        return kinds.contains(name) ? kinds.at(name) : "-";
    }
    std::vector<std::string> names()
    {
        // Calls value() on the listing, so a failed listing throws and fails the test.
        std::vector<std::string> out;
        auto entries = list_documents(app()).value();
        for (auto const& entry : entries)
            out.push_back(entry.name);
        return out;
    }

    // 11 + 27 + 16 bytes, so 54, the size every listing of this text reports.
    static constexpr char cv_text[] = "Lebenslauf\nBerufserfahrung: Schreiner\nKenntnisse: Holz";
    static constexpr char certificate_text[] = "Arbeitszeugnis\nEr arbeitete stets zur vollsten Zufriedenheit.";

private:
    // Kept for the fixture's whole lifetime, so every command in a test meets the same recognition
    // answers.
    ScopedRecognition m_recognition;
};

TEST_F(DocumentsTest, AddCopiesClassifiesRecordsAndReplacesAReadOnlyCopy)
{
    auto source = scratch() / "quelle" / "CV.txt";
    write_file(source, cv_text);
    // The stored copy takes the source's file name. The entry reports the byte size and the kind
    // classified from the text.
    auto entry = add_document(app(), source.native());
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(to_json(*entry).dump(), R"({"name":"CV.txt","size":54,"kind":"lebenslauf"})");
    auto stored = originals() / "CV.txt";
    EXPECT_TRUE(files::is_read_only(stored));
    EXPECT_EQ(load_text_cache(app()).at("CV.txt"), cv_text);

    // Adding the same name again must replace the read-only copy, and reclassify it from the new
    // text.
    write_file(source, certificate_text);
    entry = add_document(app(), source.native());
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry->kind, "arbeitszeugnis");
    EXPECT_EQ(read_file(stored), certificate_text);
    EXPECT_EQ(stored_kind("CV.txt"), "arbeitszeugnis");

    // Files without text are "datei", images are recognised, and empty texts are cached too.
    write_file(scratch() / "brief.docx", "PK");
    write_file(scratch() / "foto.jpg", "jpg");
    // A .docx yields no text, so its kind is "datei" and its cached text is empty. A .jpg goes
    // through image recognition, and "Erkannter Text" matches no kind, so it is "unbekannt".
    EXPECT_EQ(add_document(app(), (scratch() / "brief.docx").native()).value().kind, "datei");
    EXPECT_EQ(add_document(app(), (scratch() / "foto.jpg").native()).value().kind, "unbekannt");
    EXPECT_EQ(load_text_cache(app()).at("brief.docx"), "");
    EXPECT_EQ(load_text_cache(app()).at("foto.jpg"), "Erkannter Text");
}

TEST_F(DocumentsTest, AddOfAMissingSourceWritesNothing)
{
    // A folder whose name ends in .pdf, so the copy meets a directory rather than a missing file.
    fs::create_directories(scratch() / "Ordner.pdf");
    // The cause is the usual one in German: a folder was "Invalid argument" to the copy.
    for (auto const& [source, message] : {
             std::pair { scratch() / "fehlt.pdf", "Kopieren fehlgeschlagen: Datei nicht gefunden (os error 2)" },
             std::pair { scratch() / "Ordner.pdf", "Kopieren fehlgeschlagen: Pfad ist ein Ordner (os error 21)" },
         }) {
        auto result = add_document(app(), source.native());
        ASSERT_FALSE(result) << source;
        EXPECT_EQ(result.error(), message);
    }
    // After both failed adds, nothing must have been copied and no kind recorded.
    EXPECT_TRUE(load_kinds_map(app()).empty());
    EXPECT_TRUE(fs::is_empty(originals()));
    EXPECT_EQ(add_document(app(), "").error(), "Ungültiger Dateiname");
}

// Adds the source with every file write of this process cut off after `limit` bytes, as
// a full disk cuts it: the write fails, or, with `signal_action` SIG_DFL, the process is
// killed in the middle of the copy.
std::expected<DocEntry, std::string> add_with_file_size_limit(
    AppHandle const& app, fs::path const& source, rlim_t limit, void (*signal_action)(int))
{
    // Saves the current file size limit and SIGXFSZ action, then lowers the soft limit only. Both
    // are restored afterwards, in reverse order. The limit covers every thread of the process.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // SIG_IGN turns an oversized write into a failing write. SIG_DFL lets SIGXFSZ kill the process
    // partway through.
    auto previous_action = std::signal(SIGXFSZ, signal_action);
    rlimit cut = saved;
    cut.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &cut);
    auto entry = add_document(app, source.native());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_action);
    return entry;
}

TEST_F(DocumentsTest, AddOverAStoredDocumentKeepsItWhenTheCopyBreaksOff)
{
    auto source = scratch() / "quelle" / "CV.txt";
    write_file(source, cv_text);
    ASSERT_TRUE(add_document(app(), source.native()));
    // A 256 KiB source against the 64 KiB limit below, so each copy breaks off a quarter of the
    // way through.
    write_file(source, std::string(256 * 1024, 'x'));
    auto stored = originals() / "CV.txt";
    constexpr rlim_t limit = 64 * 1024;

    struct Case {
        char const* what;
        std::function<void()> add;
    };
    Case const cases[] = {
        { "the write fails",
            [&] {
                auto entry = add_with_file_size_limit(app(), source, limit, SIG_IGN);
                EXPECT_THAT(entry ? std::string("ok") : entry.error(), StartsWith("Kopieren fehlgeschlagen: "));
            } },
        { "the program is killed mid-copy",
            [&] {
                // The killing case runs in a forked child, so only the child dies. RLIMIT_CORE 0
                // keeps it from leaving a core file.
                pid_t child = ::fork();
                if (child == 0) {
                    rlimit no_core {};
                    ::setrlimit(RLIMIT_CORE, &no_core);
                    (void)add_with_file_size_limit(app(), source, limit, SIG_DFL);
                    ::_exit(0);
                }
                int status = 0;
                // The child must have died of SIGXFSZ. Reaching _exit would mean the copy never
                // hit the limit.
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
            } },
    };
    for (auto const& [what, add] : cases) {
        // Whatever broke the copy, the stored CV.txt keeps its old bytes, its read-only mode, its
        // kind and its cached text.
        add();
        EXPECT_EQ(read_file(stored), cv_text) << what;
        EXPECT_TRUE(files::is_read_only(stored)) << what;
        auto listed = list_documents(app()).value();
        ASSERT_EQ(listed.size(), 1u) << what;
        EXPECT_EQ(to_json(listed[0]).dump(), R"({"name":"CV.txt","size":54,"kind":"lebenslauf"})") << what;
        EXPECT_EQ(document_text(app(), "CV.txt").value(), cv_text) << what;
    }
    // Only the killed copy leaves its piece behind, under a name that no listing shows, and
    // the next start removes it.
    auto left = [&] {
        std::vector<std::string> names;
        for (auto const& entry : fs::directory_iterator(originals()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    // Two entries: CV.txt plus the piece the killed child left. The failing write in the parent
    // left none.
    EXPECT_EQ(left().size(), 2u);
    EXPECT_EQ(remove_leftover_temporaries(app()), 1u);
    EXPECT_EQ(left(), std::vector<std::string> { "CV.txt" });
}

TEST_F(DocumentsTest, ListClassifiesUnknownFilesSortsAndMarksThemReadOnly)
{
    // The folder gets documents of each type, plus one underscore file that the listing deletes
    // and one it skips. A folder and a link are never listed either.
    store("d.txt", cv_text);
    store("C.pdf",
        text_pdf({ "Arbeitszeugnis: Herr Muster war bei uns taetig als Schreiner, zur vollsten Zufriedenheit" }));
    store("b.pdf", text_pdf({ "" }));
    store("Ärger.docx", "PK");
    store("1.txt", "");
    store("_kinds.json", "{}");
    store("_notiz.txt", "privat");
    fs::create_directories(originals() / "ordner");
    fs::create_symlink(originals() / "d.txt", originals() / "verweis.txt");
    // 1.txt already has a kind in the map, so the listing must keep "zeugnis" and not reclassify
    // it.
    record_document(app(), "1.txt", "zeugnis");

    auto listed = list_documents(app());
    ASSERT_TRUE(listed) << listed.error();
    // Order ignores letter case ("b" < "C" < "d"), and "Ä" sorts after every plain letter. The
    // blank PDF is "unbekannt" and the .docx "datei".
    EXPECT_EQ(to_json(*listed).dump(),
        R"([{"name":"1.txt","size":0,"kind":"zeugnis"},{"name":"b.pdf","size":)"
            + std::to_string(fs::file_size(originals() / "b.pdf")) + R"(,"kind":"unbekannt"},{"name":"C.pdf","size":)"
            + std::to_string(fs::file_size(originals() / "C.pdf"))
            + R"(,"kind":"arbeitszeugnis"},{"name":"d.txt","size":54,"kind":"lebenslauf"},)"
              R"({"name":"Ärger.docx","size":2,"kind":"datei"}])");
    // The listing removes "_kinds.json" from the folder but leaves "_notiz.txt", unlisted and with
    // no kind.
    EXPECT_FALSE(fs::exists(originals() / "_kinds.json"));
    EXPECT_TRUE(fs::exists(originals() / "_notiz.txt"));
    for (auto name : { "1.txt", "b.pdf", "C.pdf", "d.txt", "Ärger.docx" })
        EXPECT_TRUE(files::is_read_only(originals() / name)) << name;

    auto texts = load_text_cache(app());
    EXPECT_EQ(texts.at("d.txt"), cv_text);
    EXPECT_TRUE(texts.contains("C.pdf"));
    EXPECT_FALSE(texts.contains("b.pdf")) << "blank texts are not cached by the listing";
    EXPECT_EQ(stored_kind("Ärger.docx"), "datei");
    EXPECT_EQ(stored_kind("_notiz.txt"), "-");
}

TEST_F(DocumentsTest, RenameRules)
{
    struct Case {
        char const* old_name;
        char const* new_name;
        std::vector<char const*> existing;
        char const* expected;
    };
    // The new name takes the old extension, lowercased, or ".pdf" when the old name has none. A
    // trailing ".pdf" in the new name is dropped, but "x.docx" keeps its ".docx". Taken names get
    // " (2)", " (3)". Runs of blanks and tabs collapse to one blank. "/" and ":" become "-".
    // Leading underscores and direction controls go.
    for (auto const& [old_name, new_name, existing, expected] : {
             Case { "a.pdf", "Zeugnis Meier.PDF", {}, "Zeugnis Meier.pdf" },
             Case { "a.pdf", "Zeugnis Meier", { "Zeugnis Meier.pdf" }, "Zeugnis Meier (2).pdf" },
             Case { "a.pdf", "  Zeugnis   Meier ", { "Zeugnis Meier.pdf", "Zeugnis Meier (2).pdf" },
                 "Zeugnis Meier (3).pdf" },
             Case { "Brief.docx", "x.docx", {}, "x.docx.docx" },
             Case { "ohne", "mit", {}, "mit.pdf" },
             Case { ".versteckt", "sichtbar", {}, "sichtbar.pdf" },
             Case { "a.pdf", "a", {}, "a.pdf" },
             Case { "a.pdf", "Teil 1/2: neu", {}, "Teil 1-2- neu.pdf" },
             // Names beginning with "_" are the store's own and never listed.
             Case { "a.pdf", "_Entwurf", {}, "Entwurf.pdf" },
             Case { "a.pdf", "__ _Entwurf", { "Entwurf.pdf" }, "Entwurf (2).pdf" },
             Case { "a.pdf", "Zeugnis\tMeier", {}, "Zeugnis Meier.pdf" },
             // Blanks and full stops leave both ends, so no name ends in a dot or hides.
             Case { "a.pdf", "Zeugnis .", {}, "Zeugnis.pdf" },
             Case { "a.pdf", " . Zeugnis. .pdf", {}, "Zeugnis.pdf" },
             Case { "a.pdf", "._Entwurf", {}, "Entwurf.pdf" },
             // A direction control would show "\u202EFDP" as "PDF", so names hold none.
             Case { "a.pdf", "\u202EFDP\u202C Zeugnis", {}, "FDP Zeugnis.pdf" },
             Case { "a.pdf", "\u2067Zeugnis\u2069", { "Zeugnis.pdf" }, "Zeugnis (2).pdf" },
         }) {
        // Each case starts from an empty folder holding only the old name and the names that are
        // taken.
        fs::remove_all(originals());
        store(old_name, "x");
        for (auto name : existing)
            store(name, "y");
        // Gives the old name a kind and a text, both of which must move to the new name.
        record_document(app(), old_name, "zeugnis", "Text");
        auto entry = rename_document(app(), old_name, new_name);
        ASSERT_TRUE(entry) << entry.error();
        EXPECT_EQ(entry->name, expected) << new_name;
        EXPECT_EQ(entry->kind, "zeugnis");
        EXPECT_EQ(read_file(originals() / expected), "x");
        EXPECT_EQ(stored_kind(expected), "zeugnis");
        EXPECT_EQ(load_text_cache(app()).at(expected), "Text");
        // Renaming "a.pdf" to "a" keeps the same name, so the checks that the old name is gone are
        // skipped.
        if (std::string(expected) != old_name) {
            EXPECT_FALSE(fs::exists(originals() / old_name));
            EXPECT_EQ(stored_kind(old_name), "-");
            EXPECT_TRUE(files::is_read_only(originals() / expected));
        }
    }
}

TEST_F(DocumentsTest, RenameFailures)
{
    store("a.pdf", "x");
    EXPECT_EQ(rename_document(app(), "fehlt.pdf", "b").error(), "Datei nicht gefunden.");
    EXPECT_EQ(rename_document(app(), "a.pdf", "   ").error(), "Bitte einen Namen angeben.");
    // Names that are empty once blanks, dots, underscores and the ".pdf" ending are stripped ask
    // for a name.
    EXPECT_EQ(rename_document(app(), "a.pdf", ".pdf").error(), "Bitte einen Namen angeben.");
    // A name resolved to "x/.." has no usable last component, so it is refused.
    EXPECT_EQ(rename_document(app(), "x/..", "b").error(), "Ungültiger Dateiname");
    EXPECT_EQ(rename_document(app(), "a.pdf", "_").error(), "Bitte einen Namen angeben.");
    for (auto dots : { ".", "...", " . . ", "..pdf", "_." })
        EXPECT_EQ(rename_document(app(), "a.pdf", dots).error(), "Bitte einen Namen angeben.") << dots;
    // Without a kind map entry the renamed document is "unbekannt" and the cache is left alone.
    auto entry = rename_document(app(), "a.pdf", "b");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, "unbekannt");
    EXPECT_TRUE(load_text_cache(app()).empty());
}

TEST_F(DocumentsTest, NamesWithControlCharactersAreRefusedByEveryCommand)
{
    using namespace std::string_literals;
    store("a.pdf", "x");
    record_document(app(), "a.pdf", "zeugnis", "Text");
    auto source = scratch() / "quelle" / "ok.txt";
    write_file(source, cv_text);
    auto error_of = [](auto const& result) { return result ? std::string("ok") : result.error(); };
    // The names cover NUL alone, NUL inside a name, a C0 control, an escape sequence, DEL, and the
    // C1 control U+009B. Every command must refuse each one, whether it comes as a source, an old
    // name or a new name.
    for (auto const& name : { "\0"s, "a\0b"s, "\x01"s, "a\x1b[31m"s, "a\x7f"s, "a\u009b"s }) {
        // Before the mend, "\0" kept rename_document busy for ever, and "a\0b" renamed the file to "a".
        EXPECT_EQ(error_of(rename_document(app(), "a.pdf", name)), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(rename_document(app(), name, "b")), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(delete_document(app(), name)), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(open_document(app(), name)), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(document_text(app(), name)), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(extract_cv_photo(app(), name)), "Ungültiger Dateiname") << name;
        EXPECT_EQ(error_of(add_document(app(), (source.parent_path() / name).native())), "Ungültiger Dateiname")
            << name;
    }
    // After all refusals, the folder and the kind map are exactly as before.
    EXPECT_THAT(names(), ElementsAre("a.pdf"));
    EXPECT_THAT(load_kinds_map(app()), ElementsAre(Pair("a.pdf", "zeugnis")));

    // A file given such a name outside the program is not listed: no command could name it.
    store("b\x01.pdf", "x");
    EXPECT_THAT(names(), ElementsAre("a.pdf"));
}

// Every command reads a name at its last "/" or "\", so a file whose name holds a
// backslash would be named as another document: "Alt\cv.txt" deleted or replaced "cv.txt".
TEST_F(DocumentsTest, NamesWithABackslashNeverStandForAnotherDocument)
{
    store("cv.txt", cv_text);
    record_document(app(), "cv.txt", "lebenslauf", cv_text);
    // The file's name contains a real backslash. Read at its last "\", it would name "cv.txt".
    store("Alt\\cv.txt", certificate_text);
    EXPECT_THAT(names(), ElementsAre("cv.txt"));

    auto source = scratch() / "quelle" / "Alt\\cv.txt";
    write_file(source, certificate_text);
    // An added source whose name holds a backslash is refused, so the stored cv.txt and its kind
    // stay as they were.
    EXPECT_EQ(add_document(app(), source.native()).error(), "Ungültiger Dateiname");
    EXPECT_EQ(read_file(originals() / "cv.txt"), cv_text);
    EXPECT_EQ(stored_kind("cv.txt"), "lebenslauf");
    EXPECT_EQ(read_file(originals() / "Alt\\cv.txt"), certificate_text);
    EXPECT_THAT(names(), ElementsAre("cv.txt"));
}

TEST_F(DocumentsTest, AddedNamesLoseTheLeadingUnderscoreOfTheStoresOwnFiles)
{
    write_file(scratch() / "quelle" / "_Lebenslauf.txt", cv_text);
    write_file(scratch() / "quelle" / "__.txt", cv_text);
    write_file(scratch() / "quelle" / "_", cv_text);
    auto entry = add_document(app(), (scratch() / "quelle" / "_Lebenslauf.txt").native());
    ASSERT_TRUE(entry) << entry.error();
    // One leading underscore is dropped. "__.txt" loses both and is kept as ".txt". "_" is left
    // with no name and is refused.
    EXPECT_EQ(entry->name, "Lebenslauf.txt");
    EXPECT_EQ(add_document(app(), (scratch() / "quelle" / "__.txt").native()).value().name, ".txt");
    EXPECT_EQ(add_document(app(), (scratch() / "quelle" / "_").native()).error(), "Ungültiger Dateiname");
    // ".txt" sorts before "Lebenslauf.txt" in the listing.
    EXPECT_THAT(names(), ElementsAre(".txt", "Lebenslauf.txt"));
    EXPECT_EQ(read_file(originals() / "Lebenslauf.txt"), cv_text);
}

// A direction control shows "\u202EFDP.txt" as "txt.PDF": an added document is stored without
// it, under the name it shows when read as written.
TEST_F(DocumentsTest, AddedNamesLoseTheirDirectionControls)
{
    write_file(scratch() / "quelle" / "\u202EFDP.txt", cv_text);
    write_file(scratch() / "quelle" / "\u2066\u2069", cv_text);
    auto entry = add_document(app(), (scratch() / "quelle" / "\u202EFDP.txt").native());
    ASSERT_TRUE(entry) << entry.error();
    // U+202E and U+202C are removed. A name made only of controls is refused, since nothing of it
    // remains.
    EXPECT_EQ(entry->name, "FDP.txt");
    EXPECT_EQ(add_document(app(), (scratch() / "quelle" / "\u2066\u2069").native()).error(), "Ungültiger Dateiname");
    EXPECT_THAT(names(), ElementsAre("FDP.txt"));
    EXPECT_EQ(read_file(originals() / "FDP.txt"), cv_text);
}

TEST_F(DocumentsTest, SymlinksInTheStoreAreNeverFollowed)
{
    // Each command meets "cv.pdf" as a link to a file outside the store, once read-only and
    // once writable: the file outside keeps its content and its mode. A link is no document
    // that a listing shows, so only what stores a document of that name replaces it.
    auto source = scratch() / "quelle" / "cv.pdf";
    write_file(source, "neu");
    struct Case {
        char const* name;
        std::function<void()> run;
        bool link_stays;
    };
    // link_stays is false only for the commands that store a document of that name, which replace
    // the link with a new file. Every other command must report no such document, or act on none.
    std::vector<Case> const cases {
        { "add_document", [&] { EXPECT_TRUE(add_document(app(), source.native())); }, false },
        { "delete_document", [&] { EXPECT_EQ(delete_document(app(), "cv.pdf").error(), "Datei nicht gefunden."); },
            true },
        { "delete_zeugnisse", [&] { EXPECT_EQ(delete_zeugnisse(app()).value(), 0u); }, true },
        { "rename_document",
            [&] { EXPECT_EQ(rename_document(app(), "cv.pdf", "neu").error(), "Datei nicht gefunden."); }, true },
        { "add_pdf_document", [&] { EXPECT_TRUE(add_pdf_document(app(), "cv.pdf", "CV", "Text", "lebenslauf")); },
            false },
        { "list_documents", [&] { EXPECT_TRUE(names().empty()); }, true },
        { "document_text", [&] { EXPECT_EQ(document_text(app(), "cv.pdf").error(), "Datei nicht gefunden."); }, true },
    };
    for (auto const& [name, run, link_stays] : cases) {
        // The target outside is tried read-only and writable, so neither a write through the link
        // nor a mode change on it can go unnoticed.
        for (unsigned mode : { 0444u, 0644u }) {
            fs::remove_all(originals());
            fs::create_directories(originals());
            auto outside = scratch() / "aussen" / "cv.pdf";
            write_file(outside, "draussen");
            ASSERT_EQ(::chmod(outside.c_str(), mode), 0);
            fs::create_symlink(outside, originals() / "cv.pdf");
            // The map names cv.pdf as "arbeitszeugnis", so a command that trusted the map without
            // checking the entry would act on the link.
            save_kinds_map(app(), { { "cv.pdf", "arbeitszeugnis" } });
            save_text_cache(app(), {});
            run();
            EXPECT_EQ(read_file(outside), "draussen") << name;
            // Each command must leave the target's mode as it was, not only its bytes.
            EXPECT_EQ(mode_of(outside), mode) << name;
            EXPECT_EQ(fs::is_symlink(originals() / "cv.pdf"), link_stays) << name;
            fs::remove_all(originals());
        }
    }
}

// What a careless file manager or a sync tool leaves in "Originale": a pipe, a device, a
// link, a folder, a file whose name holds a line break, one of the store's own files. None
// is listed, and every command that acts on a document finds none of them and leaves each
// where and as it is.
TEST_F(DocumentsTest, CommandsActOnlyOnTheDocumentsTheListingShows)
{
    store("cv.pdf", "Lebenslauf");
    store("_intern.pdf", "intern");
    store("Zeugnis\n2020.pdf", "x");
    ASSERT_EQ(::mkfifo((originals() / "pipe.pdf").c_str(), 0600), 0);
    fs::create_directories(originals() / "ordner.pdf");
    write_file(scratch() / "aussen.pdf", "draussen");
    fs::create_symlink(scratch() / "aussen.pdf", originals() / "link.pdf");
    // Names the maps are given below, although none of them is a listed document.
    std::vector<std::string> hostile { "_intern.pdf", "pipe.pdf", "ordner.pdf", "link.pdf" };
    // A device node needs root to be made.
    if (::mknod((originals() / "geraet.pdf").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
        hostile.push_back("geraet.pdf");
    else
        std::cerr << "no device node in the test: " << std::strerror(errno) << "\n";
    // symlink_status looks at the entry itself, so a link is compared as a link and its target is
    // never reached.
    auto const type_of = [&](std::string const& name) { return fs::symlink_status(originals() / name).type(); };
    std::map<std::string, fs::file_type> before;
    for (auto const& name : hostile)
        before[name] = type_of(name);
    EXPECT_THAT(names(), ElementsAre("cv.pdf"));

    for (auto const& name : hostile) {
        // Each hostile name gets kind and text entries, so every command is tempted by the maps
        // and must still check the folder entry itself.
        record_document(app(), name, "arbeitszeugnis", "Text von früher");
        auto const not_found = std::string("Datei nicht gefunden.");
        EXPECT_EQ(rename_document(app(), name, "neu").error(), not_found) << name;
        EXPECT_EQ(delete_document(app(), name).error(), not_found) << name;
        EXPECT_EQ(open_document(app(), name).error(), not_found) << name;
        EXPECT_EQ(document_text(app(), name).error(), not_found) << name;
        EXPECT_EQ(extract_cv_photo(app(), name).error(), not_found) << name;
        EXPECT_EQ(rescan_document(app(), name).error(), not_found) << name;
        EXPECT_EQ(split_pdf_document(app(), name).error(), not_found) << name;
        EXPECT_EQ(apply_clean(app(), name, "Neuer Text", "zeugnis").error(), not_found) << name;
        // Even with "arbeitszeugnis" recorded, delete_zeugnisse deletes none of these entries.
        EXPECT_EQ(delete_zeugnisse(app()).value(), 0u) << name;
        EXPECT_EQ(type_of(name), before[name]) << name;
    }
    // A name with a control character cannot be sent at all.
    EXPECT_EQ(delete_document(app(), "Zeugnis\n2020.pdf").error(), "Ungültiger Dateiname");
    EXPECT_TRUE(fs::exists(originals() / "Zeugnis\n2020.pdf"));
    EXPECT_EQ(read_file(scratch() / "aussen.pdf"), "draussen");
    EXPECT_EQ(read_file(originals() / "_intern.pdf"), "intern");
    // No refused rename may have created its target name.
    EXPECT_FALSE(fs::exists(originals() / "neu.pdf"));
    // The document itself is still there for every command.
    EXPECT_EQ(rename_document(app(), "cv.pdf", "Lebenslauf").value().name, "Lebenslauf.pdf");
    EXPECT_TRUE(delete_document(app(), "Lebenslauf.pdf"));
}

TEST_F(DocumentsTest, RenameCountsASymlinkAsATakenName)
{
    store("a.pdf", "x");
    fs::create_symlink(scratch() / "nirgends.pdf", originals() / "b.pdf");
    // A dangling link still takes the name "b.pdf", so the rename goes to "b (2).pdf" and the link
    // is untouched.
    EXPECT_EQ(rename_document(app(), "a.pdf", "b").value().name, "b (2).pdf");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(originals() / "b.pdf")));
}

TEST_F(DocumentsTest, DeleteRemovesTheFileAndItsEntries)
{
    store("a.pdf", "x");
    ASSERT_TRUE(files::set_read_only(originals() / "a.pdf"));
    record_document(app(), "a.pdf", "zeugnis", "Text");
    record_document(app(), "b.pdf", "zeugnis", "Text");
    // Only the part after the last "\" counts, so this deletes a.pdf from the store even though
    // the file is read-only.
    ASSERT_TRUE(delete_document(app(), "C:\\Users\\x\\a.pdf"));
    EXPECT_FALSE(fs::exists(originals() / "a.pdf"));
    EXPECT_EQ(stored_kind("a.pdf"), "-");
    // A name without a file only cleans the maps.
    ASSERT_TRUE(delete_document(app(), "b.pdf"));
    EXPECT_TRUE(load_kinds_map(app()).empty());
    EXPECT_TRUE(load_text_cache(app()).empty());
    // An empty name is refused, not treated as a deletion of nothing.
    EXPECT_EQ(delete_document(app(), "").error(), "Ungültiger Dateiname");
}

TEST_F(DocumentsTest, DeleteZeugnisseDeletesTheCertificateKindsOnly)
{
    // Each kind of document, and whether "Alle Zeugnisse löschen" deletes it.
    for (auto [name, kind] : { std::pair { "cv.pdf", "lebenslauf" }, { "z1.pdf", "arbeitszeugnis" },
             { "z2.pdf", "arbeitszeugnis" }, { "kurs.pdf", "weiterbildung" }, { "diplom.pdf", "zeugnis" },
             { "brief.pdf", "anschreiben" }, { "inserat.pdf", "stellenanzeige" }, { "scan.pdf", "unbekannt" },
             { "bild.docx", "datei" }, { "weg.pdf", "zeugnis" } }) {
        if (std::string(name) != "weg.pdf")
            store(name, "x");
        record_document(app(), name, kind, "Text");
    }
    store("frei.pdf", "x");
    // A hand-edited key must never reach outside the folder.
    write_file(root() / "Benutzer" / "opfer.txt", "bleibt");
    // A key that climbs out of the folder. Its target file outside must survive.
    record_document(app(), "../opfer.txt", "zeugnis");
    ASSERT_TRUE(files::set_read_only(originals() / "z1.pdf"));

    // 4 counts only the files deleted: z1, z2, kurs and diplom, read-only z1 included. weg.pdf had
    // no file and is not counted, though its entries go.
    EXPECT_EQ(delete_zeugnisse(app()).value(), 4u);
    EXPECT_THAT(names(), ElementsAre("bild.docx", "brief.pdf", "cv.pdf", "frei.pdf", "inserat.pdf", "scan.pdf"));
    EXPECT_EQ(read_file(root() / "Benutzer" / "opfer.txt"), "bleibt");
    // The climbing key and weg.pdf are gone from the kind map. frei.pdf appears as "unbekannt",
    // because the listing classified it.
    EXPECT_THAT(load_kinds_map(app()),
        ElementsAre(Pair("bild.docx", "datei"), Pair("brief.pdf", "anschreiben"), Pair("cv.pdf", "lebenslauf"),
            Pair("frei.pdf", "unbekannt"), Pair("inserat.pdf", "stellenanzeige"), Pair("scan.pdf", "unbekannt")));
    // frei.pdf has no text entry: a listing caches no blank text.
    EXPECT_THAT(load_text_cache(app()),
        ElementsAre(Pair("bild.docx", "Text"), Pair("brief.pdf", "Text"), Pair("cv.pdf", "Text"),
            Pair("inserat.pdf", "Text"), Pair("scan.pdf", "Text")));
}

TEST_F(DocumentsTest, DocumentTextFromTheCacheOrTheFile)
{
    store("Brief.txt", "aus der Datei");
    // The name is read at its last "\", so "..\\Brief.txt" reaches Brief.txt in the store.
    EXPECT_EQ(document_text(app(), "..\\Brief.txt").value(), "aus der Datei");
    record_document(app(), "Brief.txt", "anschreiben", " \n ");
    EXPECT_EQ(document_text(app(), "Brief.txt").value(), "aus der Datei") << "a blank cache entry counts as missing";
    record_document(app(), "Brief.txt", "anschreiben", "  aus dem Cache ");
    // A cached text that is not blank is returned as cached, blanks included.
    EXPECT_EQ(document_text(app(), "Brief.txt").value(), "  aus dem Cache ");
    record_document(app(), "weg.txt", "anschreiben", "nur im Cache");
    // A cached text is returned even when the file is gone.
    EXPECT_EQ(document_text(app(), "weg.txt").value(), "nur im Cache");

    EXPECT_EQ(document_text(app(), "").error(), "Ungültiger Dateiname");
    EXPECT_EQ(document_text(app(), "fehlt.txt").error(), "Datei nicht gefunden.");
    fs::create_directories(originals() / "ordner.txt");
    // A folder with a document's name counts as missing.
    EXPECT_EQ(document_text(app(), "ordner.txt").error(), "Datei nicht gefunden.");
}

TEST_F(DocumentsTest, DocumentsTextJoinsTheMatchingTexts)
{
    store("cv.txt", "\n  Lebenslauf Anna, Berufserfahrung  \n");
    store("z.txt", "ignoriert, der Cache gilt");
    store("leer.txt", "   ");
    store("_privat.txt", cv_text);
    record_document(app(), "z.txt", "arbeitszeugnis", "Arbeitszeugnis\tMuster ");
    record_document(app(), "nur-map.txt", "arbeitszeugnis", "Datei fehlt");

    // Each text is trimmed and headed "=== name ===". Texts are joined by a blank line, in no
    // fixed order. An empty kind list means every kind.
    auto all = documents_text(app(), {}).value();
    auto cv = std::string("=== cv.txt ===\nLebenslauf Anna, Berufserfahrung");
    auto certificate = std::string("=== z.txt ===\nArbeitszeugnis\tMuster");
    // cv.txt's text comes from its file and z.txt's from the cache. leer.txt is blank, _privat.txt
    // is the store's own, and nur-map.txt has no file, so all three are left out. The tab inside
    // z.txt's text is kept.
    EXPECT_TRUE(all == cv + "\n\n" + certificate || all == certificate + "\n\n" + cv) << all;
    EXPECT_EQ(documents_text(app(), { "arbeitszeugnis", "zeugnis" }).value(), certificate);
    EXPECT_EQ(documents_text(app(), { "Lebenslauf" }).value(), "") << "kinds compare exactly";
    EXPECT_EQ(documents_text(app(), { "weiterbildung" }).value(), "");
    // The kinds map holds only the two recorded entries, so reading texts added none for cv.txt.
    EXPECT_TRUE(load_kinds_map(app()).size() == 2) << "documents_text writes no map";
}

TEST_F(DocumentsTest, DocumentTextsByKindUseTheMapsOnlyInNameOrder)
{
    record_document(app(), "b.pdf", "zeugnis", "B");
    record_document(app(), "A.pdf", "arbeitszeugnis", "A");
    record_document(app(), "Ä.pdf", "zeugnis", "Ä");
    record_document(app(), "a", "zeugnis");
    record_document(app(), "cv.pdf", "lebenslauf", "CV");
    // No files exist, so the result comes from the maps alone. Names sort ignoring letter case
    // with "Ä" last, and a name without cached text gets "".
    EXPECT_THAT(document_texts_by_kind(app(), { "arbeitszeugnis", "zeugnis" }),
        ElementsAre(Pair("a", ""), Pair("A.pdf", "A"), Pair("b.pdf", "B"), Pair("Ä.pdf", "Ä")));
    // An empty kind list selects nothing here, unlike documents_text.
    EXPECT_TRUE(document_texts_by_kind(app(), {}).empty());
}

TEST_F(DocumentsTest, ExtractCvPhotoOfAPdfWithAPhoto)
{
    // The extractor looks at the image's dictionary and size only, so filler bytes will do.
    std::string jpeg(3000, '\x5a');
    // The image dictionary declares DCTDecode, the PDF filter for JPEG data, so the photo comes
    // back as image/jpeg.
    store("Foto-CV.PDF",
        text_pdf({ cv_text },
            { "<< /Type /XObject /Subtype /Image /Width 100 /Height 120 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
              "/Filter /DCTDecode /Length 3000 >>\nstream\n"
                + jpeg + "\nendstream" }));
    auto photo = extract_cv_photo(app(), "Foto-CV.PDF");
    ASSERT_TRUE(photo) << photo.error();
    ASSERT_TRUE(photo->has_value());
    std::string base64;
    // 3000 bytes of 0x5a make 1000 groups of three, and each group encodes as "Wlpa".
    for (int index = 0; index < 1000; ++index)
        base64 += "Wlpa"; // three bytes 0x5a each
    EXPECT_EQ(**photo, "data:image/jpeg;base64," + base64);
}

TEST_F(DocumentsTest, ExtractCvPhotoOfFilesWithoutAPhoto)
{
    store("cv.pdf", text_pdf({ cv_text }));
    store("brief.docx", "PK");
    fs::create_directories(originals() / "ordner.pdf");
    // A readable file with no photo is a success with no value. A missing name or a folder is an
    // error.
    EXPECT_EQ(extract_cv_photo(app(), "cv.pdf").value(), std::nullopt);
    EXPECT_EQ(extract_cv_photo(app(), "brief.docx").value(), std::nullopt);
    EXPECT_EQ(extract_cv_photo(app(), "fehlt.pdf").error(), "Datei nicht gefunden.");
    EXPECT_EQ(extract_cv_photo(app(), "ordner.pdf").error(), "Datei nicht gefunden.");
    EXPECT_EQ(extract_cv_photo(app(), "a/..").error(), "Ungültiger Dateiname");
}

TEST_F(DocumentsTest, OpenHandsTheFileToTheDesktopOpener)
{
    // A stand-in xdg-open that writes what it was asked to open into a pipe the test reads.
    auto bin = scratch() / "bin";
    auto marker = scratch() / "geoeffnet";
    // Writes its first argument into the marker, so the test sees exactly the path the opener
    // received.
    write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + marker.native() + "\"\n");
    fs::permissions(bin / "xdg-open", fs::perms(0755));
    std::string const old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.native() + ":" + old_path).c_str(), 1);
    // Must run before each open, since opened() removes the marker. Reading a FIFO blocks until
    // the script has written and closed it, up to ten seconds.
    auto expect_pipe = [&] { ASSERT_EQ(::mkfifo(marker.c_str(), 0600), 0); };
    auto opened = [&] {
        auto text = read_pipe_until_closed(marker, std::chrono::seconds(10));
        fs::remove(marker);
        return text;
    };

    // Shell syntax in the name must reach the opener as one unchanged argument, without expansion
    // or splitting.
    store("Brief $(x); 'a'.pdf", "x");
    fs::create_directories(originals() / "ordner");
    // Folders and missing names are refused before the opener is started, so no FIFO is needed for
    // them.
    EXPECT_EQ(open_document(app(), "ordner").error(), "Datei nicht gefunden.");
    EXPECT_EQ(open_document(app(), "fehlt.pdf").error(), "Datei nicht gefunden.");
    expect_pipe();
    ASSERT_TRUE(open_document(app(), "Brief $(x); 'a'.pdf"));
    EXPECT_EQ(opened(), (originals() / "Brief $(x); 'a'.pdf").native());
    expect_pipe();
    // The documents folder itself is handed over as its plain path.
    ASSERT_TRUE(open_documents_dir(app()));
    EXPECT_EQ(opened(), originals().native());
    ::setenv("PATH", old_path.c_str(), 1);
}

TEST_F(DocumentsTest, CommandsSideBySideLoseNoEntry)
{
    constexpr int count = 12;
    for (int index = 0; index < count; ++index)
        write_file(scratch() / "quelle" / ("doc" + std::to_string(index) + ".txt"), cv_text);
    std::vector<std::thread> workers;
    for (int half = 0; half < 2; ++half) {
        // Two threads add the even and the odd documents at the same time, so their updates to the
        // maps interleave.
        workers.emplace_back([&, half] {
            for (int index = half; index < count; index += 2)
                EXPECT_TRUE(
                    add_document(app(), (scratch() / "quelle" / ("doc" + std::to_string(index) + ".txt")).native()));
        });
    }
    for (auto& worker : workers)
        worker.join();
    // Each of the 12 adds must leave both its kind and its text entry, with no update overwriting
    // another.
    EXPECT_EQ(load_kinds_map(app()).size(), std::size_t(count));
    EXPECT_EQ(load_text_cache(app()).size(), std::size_t(count));
}

}
