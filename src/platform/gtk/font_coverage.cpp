/*
 * Finds the characters of a text that no installed font can draw. The text is repaired to valid
 * UTF-8 and split into code points, and characters that draw nothing are skipped. The rest are
 * checked against the union of all fonts' character sets, which is built from fontconfig at first
 * need. Missing characters come back as UTF-8 strings, each once, in the order they first appear.
 */
#include "platform/gtk/font_coverage.h"

#include "core/unicode.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

namespace merovant::platform::gtk {

namespace {

struct CharSetDeleter {
    // Lets unique_ptr release a fontconfig character set with FcCharSetDestroy.
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

// Every character of every installed font, gathered anew for each question: a font
// installed while the program runs counts at its next print.
CharSet installed_characters()
{
    CharSet all(FcCharSetCreate());
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // When fontconfig lists no fonts the set stays empty, so every drawable character counts as
    // missing.
    if (!fonts)
        return all;
    for (int index = 0; index < fonts->nfont; ++index) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[index], FC_CHARSET, 0, &characters) == FcResultMatch && characters)
            FcCharSetMerge(all.get(), characters, nullptr);
    }
    FcFontSetDestroy(fonts);
    return all;
}

bool draws_no_glyph(char32_t code_point)
{
    auto const character = static_cast<UChar32>(code_point);
    return unicode::is_white_space(code_point) || u_iscntrl(character)
        || u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

}

std::vector<std::string> characters_without_font(std::string_view text)
{
    std::vector<std::string> missing;
    auto const characters = unicode::to_utf32(unicode::repair_utf8(text));
    CharSet installed;
    for (char32_t code_point : characters) {
        if (draws_no_glyph(code_point))
            continue;
        // Built lazily: a text made only of white space or controls never queries fontconfig.
        if (!installed)
            installed = installed_characters();
        if (FcCharSetHasChar(installed.get(), code_point))
            continue;
        std::string shown;
        unicode::append_utf8(shown, code_point);
        // A linear check keeps each missing character only once.
        if (std::find(missing.begin(), missing.end(), shown) == missing.end())
            missing.push_back(std::move(shown));
    }
    return missing;
}

}
