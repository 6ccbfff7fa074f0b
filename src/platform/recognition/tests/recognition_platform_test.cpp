/*
 * Tests several recognition pieces: the language choice made from locale variables, the shape of
 * error texts and the float-to-pixel conversion. It also checks that creating an engine fails
 * without an installed language and that decoding refuses bytes that are no image. The language
 * cases read the environment through an injected lookup, so the process environment is never
 * touched.
 */
#include "platform/recognition/languages.h"
#include "platform/recognition/pdf_renderer.h"
#include "platform/recognition/recognition_engine.h"
#include "platform/recognition/recognition_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace merovant::platform::recognition {
namespace {

// Builds an EnvironmentLookup over a fixed map. A missing name gives nullopt, while a name mapped
// to "" gives an empty string, which the LANGUAGE case relies on.
EnvironmentLookup environment(std::map<std::string, std::string> values)
{
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(RecognitionLanguages, FollowTheLocaleThenGermanAndEnglish)
{
    struct Case {
        std::map<std::string, std::string> environment;
        std::vector<std::string> languages;
    };
    // The expectations show the order: the first locale language, then German and English unless
    // already present. Unsupported codes (rm, ru) and "C" add nothing, LC_ALL and LC_MESSAGES come
    // before LANG, and "EN_us@euro" still yields "eng".
    std::vector<Case> const cases {
        { {}, { "deu", "eng" } },
        { { { "LANG", "C.UTF-8" } }, { "deu", "eng" } },
        { { { "LANG", "fr_CH.UTF-8" } }, { "fra", "deu", "eng" } },
        { { { "LANG", "it_CH.UTF-8" }, { "LC_MESSAGES", "en_GB.UTF-8" } }, { "eng", "ita", "deu" } },
        { { { "LANG", "de_CH.UTF-8" }, { "LC_ALL", "it-CH" } }, { "ita", "deu", "eng" } },
        { { { "LANGUAGE", "rm:fr_CH:en" }, { "LANG", "de_CH.UTF-8" } }, { "fra", "eng", "deu" } },
        { { { "LANGUAGE", "" }, { "LANG", "ru_RU.UTF-8" } }, { "deu", "eng" } },
        { { { "LANG", "EN_us@euro" } }, { "eng", "deu" } },
    };
    for (auto const& test : cases)
        EXPECT_EQ(recognition_languages(environment(test.environment)), test.languages);
}

TEST(RecognitionError, TextShape)
{
    EXPECT_EQ(ocr_error_text(Failure::NoResult), "OCR: 0x00000000");
    EXPECT_EQ(ocr_error_text(Failure::NotAPdf), "OCR: Die Datei ist kein lesbares PDF-Dokument (0x8007000D)");
    // The message is kept byte for byte, so its trailing blank gives two blanks before the
    // parenthesis.
    EXPECT_EQ(ocr_error_text(RecognitionError { "Falsch ", 0x1 }), "OCR: Falsch  (0x00000001)");
    EXPECT_EQ(format_error_code(0x88982F50), "0x88982F50");
}

TEST(DoubledPixelCount, CutsAndClamps)
{
    struct Case {
        float size;
        std::uint32_t pixels;
    };
    // The size is doubled and cut to its whole part: 793.7 gives 1587.4, hence 1587, and 0.4 gives
    // 0. Negatives and NaN give 0, and 3.0e9 doubled exceeds the uint32 range, so it clamps to
    // 4294967295.
    std::vector<Case> const cases {
        { 793.7f, 1587 },
        { 0.4f, 0 },
        { -3.0f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { 3.0e9f, 4294967295u },
        { std::numeric_limits<float>::infinity(), 4294967295u },
    };
    for (auto const& test : cases)
        EXPECT_EQ(doubled_pixel_count(test.size), test.pixels) << test.size;
}

TEST(RecognitionEngine, NoInstalledLanguage)
{
    // "xxx" is no installed language, so creation fails with the no_language_installed message.
    auto engine = RecognitionEngine::create({ "xxx" });
    ASSERT_FALSE(engine);
    EXPECT_EQ(engine.error(), no_language_installed);
}

TEST(Picture, RefusesWhatIsNoImage)
{
    // Empty input, a broken GIF header and plain text must all be refused with the not-an-image
    // code.
    for (std::string_view bytes : { std::string_view(), std::string_view("GIF89a kaputt"), std::string_view("Text") }) {
        auto picture = Picture::decode(bytes);
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().code, 0x88982F50u);
    }
}

}
}
