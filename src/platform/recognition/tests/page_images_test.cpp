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
    // Pages the document does not have count nothing.
    EXPECT_EQ(declared_image_pixels(pdf, 4, no_limit).back(), 0u);
    auto const stopped = declared_image_pixels(pdf_with_pages({ std::string(1000, ' ') + "BI /W 10 /H 10 ID x EI "
                                                   + "BI /W 10 /H 10 ID x EI BI /W 10 /H 10 ID x EI" }),
        1, 150);
    EXPECT_EQ(stopped, std::vector<std::uint64_t> { 200 });
}

TEST(DeclaredImagePixels, FilesTheReaderCannotOpenCountNothing)
{
    for (std::string const& bytes :
        { std::string(), std::string("Nur Text"), std::string("%PDF-1.4\nkaputt\n%%EOF\n") })
        EXPECT_EQ(declared_image_pixels(bytes, 2, no_limit), (std::vector<std::uint64_t> { 0, 0 })) << bytes;
}

}
}
