/*
 * Checks the file helpers against the real file system inside a temporary folder. The areas
 * covered are atomic replacement, German error causes, read-only marking, directory listing and
 * size-limited reading. Atomic replacement is checked for the modes it leaves, how it treats
 * symlinks and how it cleans up leftover temporaries. Each test builds its own TemporaryFolder and
 * lays out files with the testing support helpers. It then calls the helper under test and
 * inspects the result through stat, std::filesystem or a listing. Modes are masked with 0777 or
 * 07777 before comparing, so the file type bits never enter the comparison.
 */
#include "core/files.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace files = merovant::files;
using merovant::testing::TemporaryFolder;

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    TemporaryFolder folder;
    auto target = folder / "daten.json";
    // The first write sets 0600 explicitly and the second passes no mode. The final stat still
    // expects 0600, so a rewrite keeps the mode the file already had.
    ASSERT_TRUE(files::write_atomically(target, "alt", std::filesystem::perms(0600)));
    ASSERT_TRUE(files::write_atomically(target, "neu und länger"));
    EXPECT_EQ(*files::read_all(target), "neu und länger");
    // A listing with exactly one entry shows that the temporary file used for the replacement did
    // not stay beside the target.
    auto entries = files::list_directory(folder.path());
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 1u);
    struct stat status { };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A file the program replaces is one it can read back: a mode that shuts the owner out (as
// a restore from a backup may leave it) gets the owner's read and write; the rest stays.
TEST(Files, AtomicWriteNeverKeepsAModeThatShutsTheOwnerOut)
{
    TemporaryFolder folder;
    auto target = folder / "daten.json";
    // Each pair is the mode before the write and the mode expected after it. For example, 0444
    // becomes 0644 because only the owner's read and write bits are added, while 0640 and 0755
    // already let the owner read and write and so stay. The requested 0600 never overrides an
    // existing mode.
    for (auto [before, after] : { std::pair { 0000u, 0600u }, { 0400u, 0600u }, { 0444u, 0644u }, { 0200u, 0600u },
             { 0640u, 0640u }, { 0755u, 0755u } }) {
        merovant::testing::write_file(target, "alt");
        ASSERT_EQ(::chmod(target.c_str(), before), 0);
        ASSERT_TRUE(files::write_atomically(target, "neu", std::filesystem::perms(0600))) << before;
        struct stat status { };
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        // 07777 rather than 0777, so a changed setuid, setgid or sticky bit would also fail the
        // check.
        EXPECT_EQ(status.st_mode & 07777, after) << std::oct << before;
    }
}

TEST(Files, AtomicWriteIntoAMissingFolderFailsWithTheSystemText)
{
    TemporaryFolder folder;
    // The folder "fehlt" is never created, so the write fails on a missing path component. The
    // error text is the German cause followed by the errno in brackets.
    auto result = files::write_atomically(folder / "fehlt" / "x.json", "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Datei nicht gefunden (os error 2)");
}

// The system's causes are said in German whatever language the process runs in; a cause
// without a German text keeps the system's own, and the code stays in brackets.
TEST(Files, SystemMessagesPutTheUsualCausesInGerman)
{
    struct Case {
        int error_number;
        char const* message;
    };
    // Each errno is checked three ways: as a raw number, as a generic-category error_code and as a
    // system-category error_code. All three must give the same text. The bracketed numbers are
    // Linux errno values, for example 122 for EDQUOT.
    for (auto const& [error_number, message] : {
             Case { ENOSPC, "Kein Speicherplatz mehr frei (os error 28)" },
             Case { EACCES, "Keine Berechtigung (os error 13)" },
             Case { EPERM, "Vorgang nicht erlaubt (os error 1)" },
             Case { EISDIR, "Pfad ist ein Ordner (os error 21)" },
             Case { ENOTDIR, "Ein Teil des Pfads ist kein Ordner (os error 20)" },
             Case { EROFS, "Datenträger schreibgeschützt (os error 30)" },
             Case { ENOENT, "Datei nicht gefunden (os error 2)" },
             Case { EFBIG, "Datei zu gross (os error 27)" },
             Case { EMFILE, "Zu viele offene Dateien (os error 24)" },
             Case { ENFILE, "Zu viele offene Dateien im System (os error 23)" },
             Case { ENAMETOOLONG, "Dateiname zu lang (os error 36)" },
             Case { EEXIST, "Datei existiert bereits (os error 17)" },
             Case { ENOTEMPTY, "Ordner nicht leer (os error 39)" },
             Case { EIO, "Ein-/Ausgabefehler (os error 5)" },
             Case { EBUSY, "Datei oder Gerät ist belegt (os error 16)" },
             Case { EDQUOT, "Speicherkontingent überschritten (os error 122)" },
             Case { EXDEV, "Verschieben auf einen anderen Datenträger nicht möglich (os error 18)" },
             Case { EPROTO, "Protocol error (os error 71)" },
         }) {
        EXPECT_EQ(files::system_message(error_number), message) << error_number;
        EXPECT_EQ(files::system_message(std::error_code(error_number, std::generic_category())), message);
        EXPECT_EQ(files::system_message(std::error_code(error_number, std::system_category())), message);
    }
}

TEST(Files, LibraryMessagesGetTheirSystemCausesInGerman)
{
    struct Case {
        char const* text;
        char const* german;
    };
    // The cases show a cause replaced in several places: at the start of the text, after a colon
    // and space, before a bracketed list of paths, and on each line of a two-line text. An
    // existing "(os error 30)" is not added a second time.
    for (auto const& [text, german] : {
             Case { "No space left on device", "Kein Speicherplatz mehr frei (os error 28)" },
             Case { "Error opening file \u201c/x/a.pdf\u201d: Permission denied",
                 "Error opening file \u201c/x/a.pdf\u201d: Keine Berechtigung (os error 13)" },
             Case { "filesystem error: cannot copy file: No such file or directory [/a] [/b]",
                 "filesystem error: cannot copy file: Datei nicht gefunden (os error 2) [/a] [/b]" },
             Case { "Read-only file system (os error 30)", "Datenträger schreibgeschützt (os error 30)" },
             Case { "write: Too many open files in system\nwrite: Too many open files",
                 "write: Zu viele offene Dateien im System (os error 23)\nwrite: Zu viele offene Dateien (os error "
                 "24)" },
             // A cause inside a longer sentence, and other words, stay as they are.
             Case { "Invalid argument count for Tf", "Invalid argument count for Tf" },
             Case { "file is damaged", "file is damaged" },
             Case { "", "" },
         })
        EXPECT_EQ(files::with_german_causes(text), german) << text;
}

TEST(Files, ReadOnlyMarkingUsesTheWriteBits)
{
    TemporaryFolder folder;
    auto file = folder / "a.pdf";
    merovant::testing::write_file(file, "x");
    ::chmod(file.c_str(), 0664);
    ASSERT_TRUE(files::set_read_only(file));
    EXPECT_TRUE(files::is_read_only(file));
    struct stat status { };
    ::stat(file.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    ASSERT_TRUE(files::make_writable(file));
    ::stat(file.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(Files, ListingsDoNotFollowSymlinks)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "echt.txt", "x");
    std::filesystem::create_directory(folder / "ordner");
    // The link points outside the folder. The listing must report the link itself as a symlink
    // rather than the type of its target, so the result does not depend on that host path.
    std::filesystem::create_symlink("/etc/hostname", folder / "link.txt");
    auto entries = files::list_directory(folder.path());
    ASSERT_TRUE(entries);
    std::map<std::string, std::filesystem::file_type> types;
    for (auto const& entry : *entries)
        types[entry.name] = entry.type;
    EXPECT_EQ(types["echt.txt"], std::filesystem::file_type::regular);
    EXPECT_EQ(types["ordner"], std::filesystem::file_type::directory);
    EXPECT_EQ(types["link.txt"], std::filesystem::file_type::symlink);
}

TEST(Files, ReadingRefusesFilesOverTheLimit)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "gross.bin", std::string(1000, 'x'));
    // A 1000-byte file against a limit of 999 shows that a single byte over is enough to refuse.
    // The caller's own text comes back unchanged as the error.
    auto result = files::read_all_limited(folder / "gross.bin", 999, "Datei zu gross");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Datei zu gross");
    EXPECT_EQ(files::read_all(folder / "fehlt").error(), "Datei nicht gefunden (os error 2)");
}

TEST(Files, ReadingTakesOnlyRegularFiles)
{
    TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "ordner");
    std::filesystem::create_symlink(folder / "pipe", folder / "verweis");
    struct Case {
        std::filesystem::path path;
        char const* error;
    };
    for (auto const& [path, error] : {
             // A FIFO, a symlink to it and two device files all get "Keine reguläre Datei". A
             // directory instead gets the errno-based EISDIR text, so directories are reported
             // apart from other non-regular files.
             Case { folder / "pipe", "Keine reguläre Datei" },
             Case { folder / "verweis", "Keine reguläre Datei" },
             Case { "/dev/zero", "Keine reguläre Datei" },
             Case { "/dev/null", "Keine reguläre Datei" },
             Case { folder / "ordner", "Pfad ist ein Ordner (os error 21)" },
         }) {
        auto result = files::read_all_limited(path, 1000, "Datei zu gross");
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error(), error) << path;
    }
}

TEST(Files, ReadOnlyMarkingNeverFollowsASymlink)
{
    TemporaryFolder folder;
    auto outside = folder / "aussen.pdf";
    merovant::testing::write_file(outside, "x");
    ::chmod(outside.c_str(), 0444);
    std::filesystem::create_symlink(outside, folder / "verweis.pdf");
    // The target behind the link is 0444, yet is_read_only on the link reports false: the target's
    // mode is not seen through the link.
    EXPECT_FALSE(files::is_read_only(folder / "verweis.pdf"));
    // make_writable fails with the ELOOP text instead of acting on the file behind the link.
    EXPECT_EQ(files::make_writable(folder / "verweis.pdf").error(),
        "Zu viele Ebenen symbolischer Verknüpfungen (os error 40)");
    ::chmod(outside.c_str(), 0644);
    EXPECT_EQ(files::set_read_only(folder / "verweis.pdf").error(),
        "Zu viele Ebenen symbolischer Verknüpfungen (os error 40)");
    struct stat status { };
    ::stat(outside.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(Files, AtomicWriteReplacesASymlinkItself)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "aussen.json", "bleibt");
    ::chmod((folder / "aussen.json").c_str(), 0666);
    std::filesystem::create_symlink(folder / "aussen.json", folder / "daten.json");
    // The target is 0666 while the write asks for 0600. The link is replaced by a new regular file
    // holding "neu", and the target keeps its content "bleibt".
    ASSERT_TRUE(files::write_atomically(folder / "daten.json", "neu", std::filesystem::perms(0600)));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "daten.json"));
    EXPECT_EQ(merovant::testing::read_file(folder / "daten.json"), "neu");
    EXPECT_EQ(merovant::testing::read_file(folder / "aussen.json"), "bleibt");
    struct stat status { };
    ::stat((folder / "daten.json").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the mode of the file behind the link is not taken over";
}

TEST(Files, AtomicWriteRemovesWhatKilledWritesLeftBehind)
{
    // The cases expect temporaries named with this id to be removed, while those named with this
    // process's own id stay.
    auto const ended = merovant::testing::ended_process_id();

    TemporaryFolder folder;
    auto const self = std::to_string(::getpid());
    auto const gone = std::to_string(ended);
    struct Case {
        std::string name;
        bool stays;
    };
    // Only two name forms are removed: ".daten.json.<pid>.<n>.tmp" with a pid other than this
    // process's own, and the form without a pid. A non-numeric part, an extra number, another
    // file's name or a missing leading dot keeps the file.
    std::vector<Case> const cases {
        { ".daten.json." + gone + ".123.tmp", false },
        { ".daten.json.987654321.tmp", false }, // an older build's name, without the process
        { ".daten.json." + self + ".5.tmp", true }, // another thread of this process may be writing
        { ".daten.json.x.tmp", true },
        { ".daten.json." + gone + ".1.2.tmp", true },
        { ".andere.json." + gone + ".1.tmp", true },
        { "daten.json." + gone + ".1.tmp", true },
    };
    for (auto const& [name, stays] : cases)
        merovant::testing::write_file(folder / name, std::string(1000, 'x'));
    // The single write to daten.json is what triggers the cleanup; no separate call is made.
    ASSERT_TRUE(files::write_atomically(folder / "daten.json", "neu"));
    for (auto const& [name, stays] : cases)
        EXPECT_EQ(std::filesystem::exists(folder / name), stays) << name;
    EXPECT_EQ(merovant::testing::read_file(folder / "daten.json"), "neu");
}
