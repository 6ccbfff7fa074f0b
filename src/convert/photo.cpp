/*
 * Picks the largest suitable JPEG image out of a PDF and returns it as a base64 data URI.
 * find_pdf_photo reads the whole file under a size cap and parses it in memory with qpdf. It walks
 * every object in object-number order and keeps the image stream with the greatest pixel area
 * among those that pass the photo rules. base64 then encodes that stream's raw bytes. A read
 * failure, a parse exception or the lack of a passing image gives nothing instead of an error.
 */
#include "convert/photo.h"

#include "core/files.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

namespace merovant::convert {

namespace {

// Larger PDFs are not read into memory; a CV with a photo is far smaller.
constexpr std::uintmax_t maximum_pdf_size = 200ull * 1024 * 1024;

// The acceptance rules of a CV photo: a JPEG of a sensible size, portrait or nearly square,
// stored with enough bytes per pixel to be a photograph rather than a logo or a line.
constexpr std::int64_t minimum_side = 90;
// Both sides must lie within 90 to 4000 pixels inclusive, so an area is at most 16 million and
// fits easily in 64 bits.
constexpr std::int64_t maximum_side = 4000;
constexpr std::size_t minimum_bytes = 1500;
// Ratios are height divided by width: 0.8 admits a slightly wide picture and 1.9 a tall one.
constexpr double minimum_ratio = 0.8;
constexpr double maximum_ratio = 1.9;
// This is stored bytes divided by pixel count: a 300 by 400 image needs at least 4200 bytes to
// pass.
constexpr double minimum_bytes_per_pixel = 0.035;

// A value counts only as a direct object: a reference is not followed.
bool is_direct_name(QPDFObjectHandle value, std::string const& name)
{
    return !value.isIndirect() && value.isName() && value.getName() == name;
}

// True for a direct /DCTDecode name, or for a direct array in which any direct item is that name;
// an indirect filter or array item is rejected rather than resolved.
bool names_dct_filter(QPDFObjectHandle filter)
{
    if (filter.isIndirect())
        return false;
    if (filter.isName())
        return filter.getName() == "/DCTDecode";
    if (!filter.isArray())
        return false;
    for (auto item : filter.getArrayAsVector()) {
        if (is_direct_name(item, "/DCTDecode"))
            return true;
    }
    return false;
}

std::optional<std::int64_t> direct_integer(QPDFObjectHandle value)
{
    if (value.isIndirect() || !value.isInteger())
        return std::nullopt;
    return value.getIntValue();
}

struct Photo {
    std::string bytes;
    std::int64_t area = 0;
};

std::optional<std::string> find_pdf_photo(std::filesystem::path const& path)
{
    // The text of the read error is dropped, so a file over the cap gives no photo.
    auto content = files::read_all_limited(path, maximum_pdf_size, "zu gross");
    if (!content)
        return std::nullopt;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The path only names the input; the parser reads from content, which stays alive for as
        // long as pdf does.
        pdf.processMemoryFile(path.string().c_str(), content->data(), content->size());
        auto objects = pdf.getAllObjects();
        // Sorting by object and generation number fixes the order of visits, which decides ties in
        // the area comparison below.
        std::sort(objects.begin(), objects.end(),
            [](QPDFObjectHandle left, QPDFObjectHandle right) { return left.getObjGen() < right.getObjGen(); });
        std::optional<Photo> best;
        for (auto& object : objects) {
            if (!object.isStream())
                continue;
            auto dictionary = object.getDict();
            if (!is_direct_name(dictionary.getKey("/Subtype"), "/Image"))
                continue;
            if (!names_dct_filter(dictionary.getKey("/Filter")))
                continue;
            // A missing or non-integer width becomes 0 and so fails the minimum side check, while
            // a missing height is skipped directly.
            std::int64_t const width = direct_integer(dictionary.getKey("/Width")).value_or(0);
            auto const height = direct_integer(dictionary.getKey("/Height"));
            if (!height)
                continue;
            if (width < minimum_side || width > maximum_side || *height < minimum_side || *height > maximum_side)
                continue;
            // Raw data is the stream as stored, still JPEG-encoded, and that is what the data URI
            // carries.
            auto data = object.getRawStreamData();
            std::size_t const size = data->getSize();
            if (size < minimum_bytes)
                continue;
            double const ratio = static_cast<double>(*height) / static_cast<double>(width);
            if (ratio < minimum_ratio || ratio > maximum_ratio)
                continue;
            if (static_cast<double>(size) / static_cast<double>(width * *height) < minimum_bytes_per_pixel)
                continue;
            std::int64_t const area = width * *height;
            // On an equal area the photo found first, with the lower object number, stays.
            if (best && area <= best->area)
                continue;
            // The bytes are copied out of qpdf's buffer so that they outlive the QPDF object.
            best = Photo { std::string(reinterpret_cast<char const*>(data->getBuffer()), size), area };
        }
        if (!best)
            return std::nullopt;
        return std::move(best->bytes);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

// Standard base64 with padding: every 3 input bytes become 4 characters, so the reserve is exact
// (for example, 4 bytes give 8 characters).
std::string base64(std::string_view bytes)
{
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        std::uint32_t const group = static_cast<unsigned char>(bytes[index]) << 16
            | static_cast<unsigned char>(bytes[index + 1]) << 8 | static_cast<unsigned char>(bytes[index + 2]);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += alphabet[group & 63];
    }
    // One leftover byte gives two characters and two '=' signs; two leftover bytes give three
    // characters and one '='. For the single byte 0x4D the output is TQ==.
    std::size_t const rest = bytes.size() - index;
    if (rest > 0) {
        std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16;
        if (rest == 2)
            group |= static_cast<unsigned char>(bytes[index + 1]) << 8;
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}

std::optional<std::string> extract_pdf_photo_base64(std::filesystem::path const& path)
{
    auto photo = find_pdf_photo(path);
    if (!photo)
        return std::nullopt;
    // The prefix names JPEG because only DCT-filtered streams are chosen.
    return "data:image/jpeg;base64," + base64(*photo);
}

}
