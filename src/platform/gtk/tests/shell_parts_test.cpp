/*
 * Tests the pieces the GTK shell is built from: the embedded page files, with how they are
 * expanded, typed, keyed and covered by a content security policy; the fixed app context and its
 * opener filter; the plugin list; the check that a print PDF is whole; and the private data
 * folder. Each test builds its own inputs. compress makes real zlib streams through GIO, so expand
 * is checked against genuine compressed data.
 */
#include "platform/gtk/app_context.h"
#include "platform/gtk/embedded_files.h"
#include "platform/gtk/plugins.h"
#include "platform/gtk/printing.h"
#include "platform/gtk/private_folder.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/shell_functions.h"
#include "testing/support.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace merovant::platform::gtk;

namespace {

// Compresses the text in a single g_converter_convert call with input marked as ended. The buffer
// is the input size plus 128 bytes, so the short test texts fit in one go, and the result is cut
// to the bytes written. Any result other than G_CONVERTER_FINISHED fails the calling test.
std::vector<unsigned char> compress(std::string_view text)
{
    GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB, 9);
    std::vector<unsigned char> out(text.size() + 128);
    gsize read = 0;
    gsize written = 0;
    auto result = g_converter_convert(G_CONVERTER(compressor), text.data(), text.size(), out.data(), out.size(),
        G_CONVERTER_INPUT_AT_END, &read, &written, nullptr);
    EXPECT_EQ(result, G_CONVERTER_FINISHED);
    g_object_unref(compressor);
    out.resize(written);
    return out;
}

}

TEST(EmbeddedFiles, ExpandsWhatWasStoredAndNoticesDamage)
{
    std::string page = "<!doctype html><html lang=\"de\"><title>Kestrune</title></html>";
    auto stored = compress(page);
    // The first list holds each file's key, its compressed bytes and its expanded size. The second
    // holds script hashes, which content_security_policy uses; the third part is left empty.
    EmbeddedFiles files { { { "/index.html", stored, page.size() } }, { "sha256-abc=" }, {} };

    ASSERT_NE(files.find("/index.html"), nullptr);
    EXPECT_EQ(files.find("/nicht-da.html"), nullptr);
    EXPECT_EQ(expand(*files.find("/index.html")).value(), page);

    // expand compares the stated size with what the stream yields, so one byte more or one byte
    // fewer fails just as a damaged stream does.
    EmbeddedFile wrong_size { "/index.html", stored, page.size() + 1 };
    EXPECT_FALSE(expand(wrong_size).has_value());
    EmbeddedFile too_short { "/index.html", stored, page.size() - 1 };
    EXPECT_FALSE(expand(too_short).has_value());
    // Cutting the stream in half leaves it unfinished. The error names the file key after a fixed
    // prefix, with the reason after the colon.
    auto damaged = stored;
    damaged.resize(damaged.size() / 2);
    EmbeddedFile cut { "/index.html", damaged, page.size() };
    auto failure = expand(cut);
    ASSERT_FALSE(failure.has_value());
    EXPECT_TRUE(failure.error().starts_with("Seitendatei /index.html beschädigt: ")) << failure.error();
}

TEST(EmbeddedFiles, ContentTypesKeysAndPolicy)
{
    struct Case {
        char const* path;
        char const* type;
    };
    // The type follows the file's extension regardless of case, as the .PNG line shows. A name
    // without an extension gets application/octet-stream even when its folder has a dot. Text
    // types carry charset=utf-8.
    for (auto [path, type] : std::vector<Case> {
             { "/index.html", "text/html; charset=utf-8" },
             { "/assets/index-BKLyxvks.js", "text/javascript; charset=utf-8" },
             { "/assets/index-kDnt0u39.css", "text/css; charset=utf-8" },
             { "/716007.pdf", "application/pdf" },
             { "/fanfare.ogg", "audio/ogg" },
             { "/kestrune-icon.svg", "image/svg+xml" },
             { "/kestrune-icon-32.PNG", "image/png" },
             { "/assets.d/LICENSE", "application/octet-stream" },
         })
        EXPECT_EQ(content_type_for(path), type) << path;

    // Empty, the root and a bare name all map to /index.html. A leading slash is added, and the
    // query and fragment are dropped from the key.
    EXPECT_EQ(asset_key_for(""), "/index.html");
    EXPECT_EQ(asset_key_for("/"), "/index.html");
    EXPECT_EQ(asset_key_for("index.html"), "/index.html");
    EXPECT_EQ(asset_key_for("/assets/a.js?v=1#x"), "/assets/a.js");
    EXPECT_EQ(app_url("index.html"), "merovant://localhost/index.html");

    // Each hash in the second list is quoted into script-src beside 'self'; the rest of the policy
    // is fixed text.
    EmbeddedFiles files { {}, { "sha256-Q0FGRQ==" }, {} };
    EXPECT_EQ(content_security_policy(files),
        "default-src 'self'; script-src 'self' 'sha256-Q0FGRQ=='; object-src 'none'; frame-src 'none'; base-uri "
        "'none'; "
        "img-src 'self' data: blob:; media-src 'self'; connect-src 'self'; style-src 'self' 'unsafe-inline'");
}

TEST(AppContext, HoldsTheFixedConfiguration)
{
    EmbeddedFiles files;
    auto context = make_app_context(files);
    EXPECT_EQ(context.product_name, "Kestrune Beta");
    EXPECT_EQ(context.version, "0.0.9");
    EXPECT_EQ(context.identifier, "com.stellwynworks.merovant-beta");
    EXPECT_EQ(context.package.name, "merovant");
    EXPECT_EQ(context.package.description, "Merovant — Bewerbungs- & ATS-Assistent");
    EXPECT_EQ(context.window.label, "main");
    EXPECT_EQ(context.window.content, "index.html");
    EXPECT_EQ(context.window.title, "Kestrune Beta");
    EXPECT_EQ(context.window.width, 800.0);
    EXPECT_EQ(context.window.height, 600.0);
    // The context keeps a pointer to the files it was made from, not a copy of them.
    EXPECT_EQ(context.files, &files);
    EXPECT_EQ(context.permitted_shell_functions.size(), shell_function::permitted.size());
    // The update address is built from the host alone, under https with a fixed path.
    EXPECT_EQ(update_endpoint_for_host("updates.example.ch"), "https://updates.example.ch/merovant-beta/latest.json");

    // With MEROVANT_TEST_FAIL_APP_CONTEXT set, make_app_context throws. It is unset again at once
    // so that later contexts build normally.
    setenv("MEROVANT_TEST_FAIL_APP_CONTEXT", "1", 1);
    EXPECT_ANY_THROW((void)make_app_context(files));
    unsetenv("MEROVANT_TEST_FAIL_APP_CONTEXT");
}

TEST(AppContext, OpenerTakesOnlyWebMailAndPhoneAddresses)
{
    EmbeddedFiles files;
    auto context = make_app_context(files);
    struct Case {
        char const* url;
        bool allowed;
    };
    // Only http, https (in any letter case), mailto and tel pass. An https address with nothing
    // after the scheme, one with a line break, and the app's own scheme are refused.
    for (auto [url, allowed] : std::vector<Case> {
             { "https://www.jobs.ch/de/stellenangebote/", true },
             { "http://example.ch", true },
             { "HTTPS://EXAMPLE.CH", true },
             { "mailto:bewerbung@example.ch", true },
             { "tel:+41441234567", true },
             { "file:///etc/passwd", false },
             { "javascript:alert(1)", false },
             { "merovant://localhost/index.html", false },
             { "https://", false },
             { "ftp://example.ch", false },
             { "https://example.ch/\nX", false },
             { "", false },
         })
        EXPECT_EQ(opener_allows(context, url), allowed) << url;
}

TEST(Plugins, RegisteredInOrderWithUniqueNames)
{
    // The defaults come in a fixed order. The dialog plugin carries a page script, and the
    // opener's script mentions _blank.
    auto plugins = default_plugins();
    std::vector<std::string> names;
    for (auto const& plugin : plugins.entries())
        names.push_back(plugin.name);
    EXPECT_EQ(names, (std::vector<std::string> { "dialog", "opener", "updater", "process" }));
    EXPECT_FALSE(plugins.entries()[0].page_script.empty());
    EXPECT_NE(plugins.entries()[1].page_script.find("_blank"), std::string::npos);

    // Adding a name that is already there replaces that entry and moves it to the end, so names
    // stay unique.
    plugins.add({ "dialog", "" });
    names.clear();
    for (auto const& plugin : plugins.entries())
        names.push_back(plugin.name);
    EXPECT_EQ(names, (std::vector<std::string> { "opener", "updater", "process", "dialog" }));

    // plugin_of reads the name between "plugin:" and the bar. It gives the empty string when the
    // name or the command after the bar is missing, or when the text is no plugin call at all.
    EXPECT_EQ(plugin_of("plugin:dialog|open"), "dialog");
    EXPECT_EQ(plugin_of("plugin:updater|download_and_install"), "updater");
    EXPECT_EQ(plugin_of("plugin:|open"), "");
    EXPECT_EQ(plugin_of("plugin:dialog|"), "");
    EXPECT_EQ(plugin_of("list_users"), "");
    // Every permitted shell function maps to some plugin name.
    for (auto name : shell_function::permitted)
        EXPECT_FALSE(plugin_of(name).empty()) << name;
}

TEST(Printing, APrintFileCountsAsWholeOnlyOnceItEndsAndIsNotTheOlderFile)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / "print.pdf";
    EXPECT_FALSE(print_file_complete(file, std::nullopt)) << "not there yet";

    // A file is whole only when it ends in %%EOF, with or without a line end after it. An empty
    // file, one that never reaches %%EOF, and one with objects after %%EOF are not whole.
    struct Case {
        char const* content;
        bool complete;
    } const cases[] = {
        { "", false },
        { "%PDF-1.5\n1 0 obj\n<< >>\nendobj\n", false },
        { "%PDF-1.5\n1 0 obj\n<< >>\nendobj\ntrailer\n<< >>\nstartxref\n9\n%%EOF", true },
        { "%PDF-1.5\ntrailer\n<< >>\nstartxref\n9\n%%EOF\r\n", true },
        { "%PDF-1.5\n%%EOF\n2 0 obj\n<< >>\nendobj\n", false },
    };
    for (auto const& c : cases) {
        merovant::testing::write_file(file, c.content);
        EXPECT_EQ(print_file_complete(file, std::nullopt), c.complete) << c.content;
    }

    // A whole PDF that stood there before the print is not the print's file.
    merovant::testing::write_file(file, "%PDF-1.4\nstartxref\n9\n%%EOF\n");
    // stamp_of records the file as it stood before printing. A file whose stamp still matches is
    // taken for the older file, even though it ends properly.
    auto before = stamp_of(file);
    ASSERT_TRUE(before);
    EXPECT_FALSE(print_file_complete(file, before));
    std::filesystem::remove(file);
    // Removing the file and writing it anew gives it a new stamp, so a whole PDF now counts.
    merovant::testing::write_file(file, "%PDF-1.5\nstartxref\n9\n%%EOF\n");
    EXPECT_TRUE(print_file_complete(file, before)) << "written anew";
}

TEST(PrivateFolder, MakesTheFolderAndClosesWhatWasLeftOpen)
{
    namespace fs = std::filesystem;
    merovant::testing::TemporaryFolder folder;
    // Reads the entry's own mode without following links, keeping only the permission bits.
    auto mode = [](fs::path const& path) { return fs::symlink_status(path).permissions() & fs::perms::mask; };

    auto fresh = folder / "new/webview";
    // An empty string means success. Both the missing parent and the folder itself get owner-only
    // access.
    EXPECT_EQ(make_private_folder(fresh), "");
    EXPECT_EQ(mode(folder / "new"), fs::perms::owner_all);
    EXPECT_EQ(mode(fresh), fs::perms::owner_all);

    // An earlier install: folders 0755 and files 0644 and 0664 inside, a link to a file
    // outside that must keep its mode, and a folder that even the owner could not enter.
    auto old = folder / "old";
    fs::create_directories(old / "localstorage/deep");
    merovant::testing::write_file(old / "localstorage/app.localstorage", "cv");
    merovant::testing::write_file(old / "localstorage/deep/x", "x");
    merovant::testing::write_file(folder / "outside.txt", "outside");
    fs::create_symlink(folder / "outside.txt", old / "link");
    fs::create_directories(old / "locked");
    merovant::testing::write_file(old / "locked/y", "y");
    auto const open_folder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec;
    auto const open_file
        = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    for (auto const& path : { old, old / "localstorage", old / "localstorage/deep" })
        fs::permissions(path, open_folder);
    fs::permissions(old / "localstorage/app.localstorage", open_file);
    fs::permissions(old / "localstorage/deep/x", open_file | fs::perms::group_write);
    fs::permissions(folder / "outside.txt", open_file);
    fs::permissions(old / "locked/y", open_file);
    // With no rights at all on locked, make_private_folder has to open it for the owner before it
    // can reach y inside.
    fs::permissions(old / "locked", fs::perms::none);

    EXPECT_EQ(make_private_folder(old), "");
    for (auto const& path : { old, old / "localstorage", old / "localstorage/deep", old / "locked" })
        EXPECT_EQ(mode(path), fs::perms::owner_all) << path;
    for (auto const& path : { old / "localstorage/app.localstorage", old / "localstorage/deep/x", old / "locked/y" })
        EXPECT_EQ(mode(path), fs::perms::owner_read | fs::perms::owner_write) << path;
    EXPECT_EQ(mode(folder / "outside.txt"), open_file) << "a link is never followed";

    merovant::testing::write_file(folder / "file", "");
    // A regular file in the folder's place yields a non-empty error text.
    EXPECT_NE(make_private_folder(folder / "file"), "") << "a file where the folder should be";
}
