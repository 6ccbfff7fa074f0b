#include "platform/recognition/page_images.h"

#include "testing/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace merovant::platform::recognition {
namespace {

using merovant::testing::pdf_gray_image_object;
using merovant::testing::pdf_with_image_pages;
using merovant::testing::pdf_with_pages;
using merovant::testing::PdfFontEncoding;

constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

// One page with `content`, whose resources name the extra objects 6, 7, … as /X6, /X7, ….
std::string one_page(std::string const& content, std::vector<std::string> const& objects)
{
    std::string names;
    for (std::size_t index = 0; index < objects.size(); ++index)
        names += "/X" + std::to_string(6 + index) + " " + std::to_string(6 + index) + " 0 R ";
    return pdf_with_pages({ content }, {}, objects, PdfFontEncoding::Standard, "/XObject << " + names + ">>");
}

std::string form(std::string const& content, std::string const& resources = "")
{
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] " + resources + " /Length "
        + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

TEST(DeclaredImagePixels, CountsWhatThePageDraws)
{
    auto const image = pdf_gray_image_object(300, 200);
    std::string const draw_image = "q 100 0 0 100 0 0 cm /X6 Do Q\n";
    struct Case {
        char const* name;
        std::string pdf;
        std::uint64_t pixels;
    };
    std::vector<Case> const cases {
        { "no image", pdf_with_pages({ "BT /F1 12 Tf 50 700 Td (Hallo) Tj ET" }), 0 },
        { "an image 100,000,000 pixels wide", pdf_with_image_pages(pdf_gray_image_object(100'000'000, 1), 1),
            100'000'000 },
        { "an image drawn twice", one_page(draw_image + draw_image, { image }), 120'000 },
        { "an image named but never drawn", one_page("", { image }), 0 },
        { "an inline image",
            pdf_with_pages({ "q BI /W 40 /H 25 /CS /G /BPC 8 ID " + std::string(1000, 'x') + " EI Q" }), 1000 },
        { "an inline image with long keys",
            pdf_with_pages({ "BI /Width 7 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8 ID "
                + std::string(21, 'x') + " EI" }),
            21 },
        { "an image with its soft mask",
            one_page(draw_image,
                { "<< /Type /XObject /Subtype /Image /Width 300 /Height 200 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                  "/SMask 7 0 R /Length 0 >>\nstream\n\nendstream",
                    pdf_gray_image_object(150, 100) }),
            75'000 },
        // The form (object 6) draws the image (object 7) twice and is drawn three times.
        { "a form drawn three times",
            one_page(
                "/X6 Do /X6 Do /X6 Do", { form("/Im Do /Im Do", "/Resources << /XObject << /Im 7 0 R >> >>"), image }),
            360'000 },
        // A form without resources of its own draws with those of the page.
        { "a form using the page's resources", one_page("/X6 Do", { form("/X7 Do"), image }), 60'000 },
        { "a form whose dictionary names no type",
            one_page("/X6 Do", { "<< /Subtype /Form /BBox [0 0 1 1] /Length 6 >>\nstream\n/X7 Do\nendstream", image }),
            60'000 },
        { "a form that draws itself", one_page("/X6 Do", { form("/X6 Do /X7 Do"), image }), 60'000 },
        { "negative and missing sizes",
            one_page("/X6 Do /X7 Do",
                { pdf_gray_image_object(-5, 10), "<< /Subtype /Image /Length 0 >>\nstream\n\nendstream" }),
            0 },
        // The renderer takes fractional sizes by their whole part and the short keys too.
        { "fractional sizes",
            one_page(draw_image,
                { "<< /Subtype /Image /Width 300.7 /Height 200.2 /BitsPerComponent 8 /Length 0 "
                  ">>\nstream\n\nendstream" }),
            60'000 },
        { "sizes under the short keys",
            one_page(draw_image,
                { "<< /Subtype /Image /W 300 /H 200 /BitsPerComponent 8 /Length 0 >>\nstream\n\nendstream" }),
            60'000 },
        { "an inline image with a fractional size", pdf_with_pages({ "BI /W 40.9 /H 25 /CS /G /BPC 8 ID x EI" }),
            1000 },
        // A soft mask group is drawn each time its graphics state is set.
        { "a soft mask group",
            one_page("/X6 Do",
                { form("/G1 gs /G1 gs",
                      "/Resources << /ExtGState << /G1 << /SMask << /S /Luminosity /G 7 0 R >> >> >> >>"),
                    form("/Im Do", "/Resources << /XObject << /Im 8 0 R >> >>"), image }),
            120'000 },
        { "a shading pattern",
            one_page("/X6 Do",
                { form("/Pattern cs /P1 scn 0 0 100 100 re f",
                    "/Resources << /Pattern << /P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace "
                    "/DeviceGray /Coords [0 0 1 1] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 "
                    ">> >> >> >> >>") }),
            0 },
        { "a Type 3 font whose glyphs draw no image",
            one_page("/X6 Do",
                { form("BT /T3 12 Tf (aaa) Tj ET", "/Resources << /Font << /T3 7 0 R >> >>"),
                    "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs "
                    "<< /a 8 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                    "/Widths [1] >>",
                    "<< /Length 19 >>\nstream\n1 0 0 0 1 1 d1 0 0 1 1 re f\nendstream" }),
            0 },
    };
    for (auto const& test : cases)
        EXPECT_EQ(declared_image_pixels(test.pdf, 1, no_limit), std::vector<std::uint64_t> { test.pixels })
            << test.name;
}

TEST(DeclaredImagePixels, FormsDrawingFormsSaturateInsteadOfOverflowing)
{
    // Each of 12 forms draws the next 1000 times: 1000^12 drawings of the last one's image.
    std::vector<std::string> objects;
    std::string thousand_times;
    for (int index = 0; index < 1000; ++index)
        thousand_times += "/Next Do ";
    for (int level = 0; level < 12; ++level)
        objects.push_back(
            form(thousand_times, "/Resources << /XObject << /Next " + std::to_string(7 + level) + " 0 R >> >>"));
    objects.push_back(pdf_gray_image_object(10, 10));
    auto const pixels = declared_image_pixels(one_page("/X6 Do", objects), 1, no_limit);
    EXPECT_EQ(pixels, std::vector<std::uint64_t> { no_limit });
}

TEST(DeclaredImagePixels, StopsPastTheLimitAndCountsEachPage)
{
    auto const pdf = pdf_with_image_pages(pdf_gray_image_object(1000, 1000), 3);
    EXPECT_EQ(
        declared_image_pixels(pdf, 3, no_limit), (std::vector<std::uint64_t> { 1'000'000, 1'000'000, 1'000'000 }));
    // A page the renderer counts but this reader does not find cannot be counted (this
    // pinned 0, which let every such page through).
    EXPECT_EQ(declared_image_pixels(pdf, 4, no_limit).back(), no_limit);
    auto const stopped = declared_image_pixels(pdf_with_pages({ std::string(1000, ' ') + "BI /W 10 /H 10 ID x EI "
                                                   + "BI /W 10 /H 10 ID x EI BI /W 10 /H 10 ID x EI" }),
        1, 150);
    EXPECT_EQ(stopped, std::vector<std::uint64_t> { 200 });
}

// A file that the renderer opened but this reader cannot is not counted as empty (this
// pinned 0 pixels, which left the decision to the renderer after it had spent the time).
TEST(DeclaredImagePixels, FilesTheReaderCannotOpenCannotBeCounted)
{
    for (std::string const& bytes :
        { std::string(), std::string("Nur Text"), std::string("%PDF-1.4\nkaputt\n%%EOF\n") })
        EXPECT_EQ(declared_image_pixels(bytes, 2, no_limit), (std::vector<std::uint64_t> { no_limit, no_limit }))
            << bytes;
    EXPECT_TRUE(declared_image_pixels("", 0, no_limit).empty());
}

// What the reader cannot count is over every limit: a damaged file that poppler repairs may
// draw what qpdf lost. Each damaged shape stands beside the intact file it came from.
TEST(DeclaredImagePixels, WhatTheReaderCannotCountIsOverEveryLimit)
{
    using merovant::testing::pdf_with_object_glued_to_the_one_before;
    auto const huge = pdf_with_image_pages(pdf_gray_image_object(100'000, 100'000), 1);
    auto const small = pdf_with_image_pages(pdf_gray_image_object(300, 200), 1);
    // The image is object 6; its header glued to the end of the page's content stream.
    auto const huge_lost = pdf_with_object_glued_to_the_one_before(huge, 6);
    auto const small_lost = pdf_with_object_glued_to_the_one_before(small, 6);
    // The same damage before the content stream, which the page draws the image from.
    auto const content_lost = pdf_with_object_glued_to_the_one_before(small, 5);
    std::string content_repaired = small;
    content_repaired.replace(content_repaired.find("endstream"), 9, "endstreaX");
    // Damage elsewhere in the file: the offset of the cross-reference table is wrong.
    auto const repaired_elsewhere = [](std::string pdf) {
        auto const at = pdf.rfind("startxref\n") + 10;
        pdf.replace(at, pdf.find('\n', at) - at, "7");
        return pdf;
    };
    auto const draws_missing_name = pdf_with_pages({ "/Fehlt Do" });

    // Forms nested one deeper than the walk follows, the last drawing a small image.
    auto nested = [](int depth) {
        std::vector<std::string> objects;
        for (int level = 0; level < depth; ++level)
            objects.push_back(
                form("/Next Do", "/Resources << /XObject << /Next " + std::to_string(7 + level) + " 0 R >> >>"));
        objects.push_back(pdf_gray_image_object(10, 10));
        return one_page("/X6 Do", objects);
    };
    auto const image = pdf_gray_image_object(300, 200);
    std::string const type3_font
        = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
          "/CharProcs << /a 8 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
          "/FirstChar 97 /LastChar 97 /Widths [1] /Resources << /XObject << /Im 9 0 R >> >> >>";
    struct Case {
        char const* name;
        std::string pdf;
        std::uint64_t pixels;
    };
    std::vector<Case> const cases {
        { "the 100,000 × 100,000 image", huge, 10'000'000'000 },
        { "that image lost to one changed endobj", huge_lost, no_limit },
        { "a small image lost the same way", small_lost, no_limit },
        { "the content stream lost the same way", content_lost, no_limit },
        { "a content stream the reader repairs", content_repaired, no_limit },
        { "a small image in a file repaired elsewhere", repaired_elsewhere(small), 60'000 },
        // The reader repairs the image's object: the renderer may read other sizes from it.
        { "an image whose stream length is wrong",
            one_page("/X6 Do", { "<< /Subtype /Image /Width 300 /Height 200 /Length 9 >>\nstream\n\nendstream" }),
            no_limit },
        { "an image whose width the reader repairs",
            one_page("/X6 Do", { "<< /Subtype /Image /Width 3 00 /Height 200 /Length 0 >>\nstream\n\nendstream" }),
            no_limit },
        { "a name that no resource holds, in an intact file", draws_missing_name, 0 },
        { "the same name in a repaired file", repaired_elsewhere(draws_missing_name), no_limit },
        { "forms nested as deep as the walk follows", nested(31), 100 },
        { "forms nested deeper", nested(40), no_limit },
        { "a tiling pattern that draws an image",
            one_page("/X6 Do",
                { form("/Pattern cs /P1 scn 0 0 100 100 re f", "/Resources << /Pattern << /P1 7 0 R >> >>"),
                    "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources "
                    "<< /XObject << /Im 8 0 R >> >> /Length 6 >>\nstream\n/Im Do\nendstream",
                    image }),
            no_limit },
        { "a Type 3 font whose glyphs draw an image",
            one_page("/X6 Do",
                { form("BT /T3 12 Tf (a) Tj ET", "/Resources << /Font << /T3 7 0 R >> >>"), type3_font,
                    "<< /Length 21 >>\nstream\n1 0 0 0 1 1 d1 /Im Do\nendstream", image }),
            no_limit },
    };
    for (auto const& test : cases)
        EXPECT_EQ(declared_image_pixels(test.pdf, 1, no_limit), std::vector<std::uint64_t> { test.pixels })
            << test.name;
}

// A form without resources of its own draws with those of whatever draws it: drawn from two
// places, it may draw two different images under one name.
TEST(DeclaredImagePixels, AFormDrawsWithTheResourcesOfWhatDrawsIt)
{
    // Object 6 draws /Im with whatever resources it is given; object 7 gives it a large image
    // (8) under that name, while the page's /Im is a small one (9).
    auto const pdf = pdf_with_pages({ "/Shared Do /Big Do" }, {},
        { form("/Im Do"), form("/Shared Do", "/Resources << /XObject << /Shared 6 0 R /Im 8 0 R >> >>"),
            pdf_gray_image_object(300, 200), pdf_gray_image_object(10, 10) },
        PdfFontEncoding::Standard, "/XObject << /Shared 6 0 R /Big 7 0 R /Im 9 0 R >>");
    EXPECT_EQ(declared_image_pixels(pdf, 1, no_limit), std::vector<std::uint64_t> { 60'100 });
}

}
}
