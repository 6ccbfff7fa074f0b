#include "platform/gtk/font_coverage.h"

#include <gtest/gtest.h>

using merovant::platform::gtk::characters_without_font;

// What the set-up installs holds every script a name in the log is written in; a code
// point that Unicode has not assigned is in no font.
TEST(FontCoverage, NamesWhatNoInstalledFontHolds)
{
    struct Case {
        char const* what;
        std::string text;
        std::vector<std::string> missing;
    };
    for (auto const& [what, text, missing] : std::vector<Case> {
             { "Latin, Greek, Cyrillic and Hebrew", "Anna Müller, Đorđević, Παπαδόπουλος, Пётр, שרה לוי", {} },
             { "Chinese and Japanese names", "王伟, 渡邊 髙橋, さくら, 寿司職人", {} },
             { "emoji", "Koch 🍳 ✓", {} },
             { "what draws no glyph", "a\u200D\uFE0F\u00AD \t\n\r\u2028b", {} },
             { "an unassigned code point, once", "x\u0378y\u0378", { "\u0378" } },
             { "beside others, in order", "\U0001FFFD \u0378 ok", { "\U0001FFFD", "\u0378" } },
             { "bytes that are no UTF-8 stand for U+FFFD", std::string("a\xff", 2), {} },
         })
        EXPECT_EQ(characters_without_font(text), missing) << what;
}
