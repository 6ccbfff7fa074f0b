/*
 * Checks two shell helpers through tables of cases. orientation_of turns a print call's JSON
 * arguments into an Orientation or an error text. is_page_download_address lets only blob
 * addresses of the app's own origin and data addresses through. partial_download_path is checked
 * to put a hidden name ending in .part beside the target, and to give a new name on each call.
 */
#include "platform/gtk/downloads.h"
#include "platform/gtk/printing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace merovant;
using namespace merovant::platform::gtk;

TEST(Printing, OrientationOfThePrint)
{
    struct Case {
        char const* args;
        std::optional<Orientation> orientation;
        char const* error;
    };
    // A missing or null orientation falls back to Portrait. Matching is case-sensitive, so
    // "Landscape" fails; the error quotes a string value and shows a number such as 1 bare.
    for (auto [args, orientation, error] : std::vector<Case> {
             { "{}", Orientation::Portrait, "" },
             { R"({"orientation":null})", Orientation::Portrait, "" },
             { R"({"orientation":"portrait"})", Orientation::Portrait, "" },
             { R"({"orientation":"landscape"})", Orientation::Landscape, "" },
             { R"({"orientation":"Landscape"})", std::nullopt,
                 R"(Drucken fehlgeschlagen: unbekannte Ausrichtung "Landscape")" },
             { R"({"orientation":1})", std::nullopt, "Drucken fehlgeschlagen: unbekannte Ausrichtung 1" },
         }) {
        auto found = orientation_of(json::parse(args).value());
        if (orientation) {
            ASSERT_TRUE(found.has_value()) << args;
            EXPECT_EQ(*found, *orientation) << args;
        } else {
            ASSERT_FALSE(found.has_value()) << args;
            EXPECT_EQ(found.error(), error) << args;
        }
    }
}

TEST(Downloads, OnlyThePagesOwnBlobAndDataAddresses)
{
    struct Case {
        char const* uri;
        bool allowed;
    };
    // A blob address counts only when its origin is the app's own scheme and host. The same
    // address without blob:, foreign or null origins, local http, file addresses and the empty
    // string are all refused.
    for (auto [uri, allowed] : std::vector<Case> {
             { "blob:merovant://localhost/3b39f1a8-58ce-4a4e-a4c6-711bbf3fd48f", true },
             { "data:application/pdf;base64,JVBERi0=", true },
             { "blob:https://example.ch/3b39f1a8", false },
             { "blob:null/3b39f1a8", false },
             { "merovant://localhost/716007.pdf", false },
             { "http://127.0.0.1:8080/Bericht.pdf", false },
             { "https://example.ch/Bericht.pdf", false },
             { "file:///etc/passwd", false },
             { "", false },
         })
        EXPECT_EQ(is_page_download_address(uri), allowed) << uri;

    auto partial = partial_download_path("/home/anna/Dokumente/RAV-Nachweis.pdf");
    EXPECT_EQ(partial.parent_path(), "/home/anna/Dokumente");
    auto name = partial.filename().string();
    EXPECT_TRUE(name.starts_with(".RAV-Nachweis.pdf.")) << name;
    EXPECT_TRUE(name.ends_with(".part")) << name;
    // Two calls for the same target give different paths, so each download writes its own partial
    // file.
    EXPECT_NE(partial, partial_download_path("/home/anna/Dokumente/RAV-Nachweis.pdf"));
}
