/*
 * Tests extract_pdf_photo_base64 on one-page PDFs written by write_pdf_with_images. Every image is
 * one byte repeated, so the base64 text in the returned data URL shows which image was chosen;
 * chosen turns that into the filler, and taken into a yes or no. The cases probe bounds on pixel
 * size, byte count, aspect ratio and bytes per pixel, and which dictionary shapes are accepted.
 * They also check which image wins among several and the exact encoding of the stored bytes.
 */
#include "convert/photo.h"
#include "convert/tests/fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

namespace merovant::convert {
namespace {

using merovant::testing::TemporaryFolder;
using testing::ImageObject;

constexpr char prefix[] = "data:image/jpeg;base64,";

// The /DCTDecode default of ImageObject stays a single name filter, the plain accepted form.
ImageObject photo(std::int64_t width, std::int64_t height, std::size_t bytes, char filler = 'x')
{
    ImageObject image;
    image.width = width;
    image.height = height;
    image.byte_count = bytes;
    image.filler = filler;
    return image;
}

// Which filler the chosen photo was made of, or nothing without a photo.
std::optional<char> chosen(std::vector<ImageObject> const& images)
{
    TemporaryFolder folder;
    testing::write_pdf_with_images(folder / "cv.pdf", images);
    auto url = extract_pdf_photo_base64(folder / "cv.pdf");
    if (!url)
        return std::nullopt;
    // rfind with position 0 only matches at the start, so this checks that the URL begins with the
    // prefix.
    EXPECT_EQ(url->rfind(prefix, 0), 0u);
    // Three equal bytes encode as four equal characters, so the first character names the filler.
    switch (url->at(sizeof prefix - 1)) {
    case 'e':
        return 'x';
    case 'Y':
        return 'a';
    default:
        return '?';
    }
}

bool taken(ImageObject const& image) { return chosen({ image }).has_value(); }

TEST(PhotoExtraction, AcceptanceRules)
{
    auto with = [](ImageObject image, auto change) {
        change(image);
        return image;
    };
    struct Case {
        char const* name;
        ImageObject image;
        bool taken;
    };
    // Ratio is height over width, so 320 / 400 = 0.8 and 760 / 400 = 1.9, while 319 and 761 fall
    // just outside. Density is bytes per pixel: 7000 / (400 × 500) = 0.035.
    std::vector<Case> const cases {
        { "4000 x 4000", photo(4000, 4000, 560000), true },
        { "width 4001", photo(4001, 4000, 570000), false },
        { "90 x 90", photo(90, 90, 1500), true },
        { "width 89", photo(89, 90, 1500), false },
        { "height 89", photo(90, 89, 1500), false },
        { "1499 bytes", photo(100, 100, 1499), false },
        { "1500 bytes", photo(100, 100, 1500), true },
        { "ratio 0.8", photo(400, 320, 7000), true },
        { "ratio below 0.8", photo(400, 319, 7000), false },
        { "ratio 1.9", photo(400, 760, 12000), true },
        { "ratio above 1.9", photo(400, 761, 12000), false },
        { "density 7000 / 200000", photo(400, 500, 7000), true },
        { "density 6999 / 200000", photo(400, 500, 6999), false },
        { "no width", with(photo(400, 500, 8000), [](auto& image) { image.width.reset(); }), false },
        { "no height", with(photo(400, 500, 8000), [](auto& image) { image.height.reset(); }), false },
        { "width as real", with(photo(400, 500, 8000), [](auto& image) { image.width_as_real = true; }), false },
        { "width as reference", with(photo(400, 500, 8000), [](auto& image) { image.width_as_reference = true; }),
            false },
        { "subtype as reference", with(photo(400, 500, 8000), [](auto& image) { image.subtype_as_reference = true; }),
            false },
        { "flate only", with(photo(400, 500, 8000), [](auto& image) { image.filters = { "/FlateDecode" }; }), false },
        { "dct in an array", with(photo(400, 500, 8000), [](auto& image) { image.filter_as_array = true; }), true },
        { "flate and dct",
            with(photo(400, 500, 8000),
                [](auto& image) {
                    image.filters = { "/FlateDecode", "/DCTDecode" };
                }),
            true },
    };
    for (auto const& test : cases)
        EXPECT_EQ(taken(test.image), test.taken) << test.name;
}

TEST(PhotoExtraction, LargestAreaWinsAndTiesKeepTheFirst)
{
    // Both images have area 200000, and the first wins despite holding fewer bytes. In the next
    // check, 401 × 500 = 200500 beats the larger byte count. In the last, the 1000 × 500 image has
    // ratio 0.5 and is rejected, leaving the smaller one.
    EXPECT_EQ(chosen({ photo(400, 500, 20000, 'x'), photo(400, 500, 30000, 'a') }), 'x');
    EXPECT_EQ(chosen({ photo(400, 500, 90000, 'x'), photo(401, 500, 8000, 'a') }), 'a');
    EXPECT_EQ(chosen({ photo(400, 500, 8000, 'x'), photo(1000, 500, 90000, 'a') }), 'x');
}

TEST(PhotoExtraction, EncodesTheStoredBytesAsPaddedBase64)
{
    TemporaryFolder folder;
    // 1501 bytes: the last group of one byte gets two pad characters.
    testing::write_pdf_with_images(folder / "cv.pdf", { photo(100, 100, 1501, 'a') });
    auto url = extract_pdf_photo_base64(folder / "cv.pdf");
    ASSERT_TRUE(url);
    std::string expected = prefix;
    for (int group = 0; group < 500; ++group)
        expected += "YWFh";
    expected += "YQ==";
    EXPECT_EQ(*url, expected);
}

TEST(PhotoExtraction, UnreadableFilesGiveNothing)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "text.pdf", "kein PDF");
    // A file that is not a PDF, a missing path and a folder each give no result instead of an
    // error.
    EXPECT_FALSE(extract_pdf_photo_base64(folder / "text.pdf"));
    EXPECT_FALSE(extract_pdf_photo_base64(folder / "fehlt.pdf"));
    EXPECT_FALSE(extract_pdf_photo_base64(folder.path()));
}

}
}
