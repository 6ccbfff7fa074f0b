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
