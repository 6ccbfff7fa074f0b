/*
 * Turns JSON values into CV records (entries, sections and whole structures) and into comparison
 * items. Each public reader holds a static table of Field entries that pairs a key with a lambda
 * reading into one member, and passes it to read_record. read_record accepts either an object
 * keyed by field name or an array whose elements fill the fields in table order. Nested sequences
 * go through read_records with the next reader as a function pointer, so a structure reads its
 * sections and each section reads its entries. The first error stops reading and comes back as
 * text built by the json helpers.
 */
#include "convert/records.h"

#include <functional>
#include <optional>

namespace merovant {

namespace {

using Error = std::string;

// The optional holds an error, not a value, so an empty result means success.
std::optional<Error> read_text(Json const& value, std::string& out)
{
    if (!value.is_string())
        return json::invalid_type(value, "a string");
    out = value.get<std::string>();
    return std::nullopt;
}

// out is cleared first, so on success it holds exactly the array's strings; after a bad element it
// still holds the strings read before it.
std::optional<Error> read_texts(Json const& value, std::vector<std::string>& out)
{
    if (!value.is_array())
        return json::invalid_type(value, "a sequence");
    out.clear();
    for (auto const& element : value) {
        std::string text;
        if (auto error = read_text(element, text))
            return error;
        out.push_back(std::move(text));
    }
    return std::nullopt;
}

// Same pattern as read_texts, with the element reader passed as a function pointer so that every
// record type shares one loop.
template<typename Record>
std::optional<Error> read_records(
    Json const& value, std::vector<Record>& out, std::expected<Record, Error> (*read)(Json const&))
{
    if (!value.is_array())
        return json::invalid_type(value, "a sequence");
    out.clear();
    for (auto const& element : value) {
        auto record = read(element);
        if (!record)
            return record.error();
        out.push_back(std::move(*record));
    }
    return std::nullopt;
}

// One field of a record: its key and how its value is read into the record.
template<typename Record>
struct Field {
    char const* key;
    std::function<std::optional<Error>(Json const&, Record&)> read;
};

// Reads a record in object or list form. `required` fields (only CompareItem has them)
// must be present in the object form and fill the list form exactly.
template<typename Record>
std::expected<Record, Error> read_record(
    Json const& value, char const* struct_name, std::vector<Field<Record>> const& fields, bool all_required)
{
    // Fields that are not supplied keep their value-initialised defaults: {"titel":"X"} for a
    // section leaves eintraege empty.
    Record record {};
    std::string const expected_struct = std::string("struct ") + struct_name;
    if (value.is_object()) {
        std::vector<bool> seen(fields.size(), false);
        // Keys that match no field are ignored, and each key is compared with every field, so
        // table order does not matter in this form.
        for (auto const& [key, field_value] : value.items()) {
            for (std::size_t index = 0; index < fields.size(); ++index) {
                if (key == fields[index].key) {
                    if (auto error = fields[index].read(field_value, record))
                        return std::unexpected(*error);
                    seen[index] = true;
                }
            }
        }
        // seen is consulted only here, so without required fields an object with no known keys
        // still gives a default record.
        if (all_required) {
            for (std::size_t index = 0; index < fields.size(); ++index) {
                if (!seen[index])
                    return std::unexpected(json::missing_field(fields[index].key));
            }
        }
        return record;
    }
    if (value.is_array()) {
        // A CompareItem given ["a"] fails with invalid_length for length 1, expecting "struct
        // CompareItem with 2 elements", while ["a","b"] sets model and then cv.
        if (all_required && value.size() < fields.size())
            return std::unexpected(json::invalid_length(
                value.size(), expected_struct + " with " + std::to_string(fields.size()) + " elements"));
        // Too many elements fail whether or not the fields are required. A short list without
        // required fields fills only the leading fields: ["2020","Dev"] sets datum and titel of an
        // entry.
        if (value.size() > fields.size())
            return std::unexpected(json::invalid_length(value.size(), "fewer elements in array"));
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (auto error = fields[index].read(value[index], record))
                return std::unexpected(*error);
        }
        return record;
    }
    // Strings, numbers, booleans and null end here, and the error names the expected struct.
    return std::unexpected(json::invalid_type(value, expected_struct));
}

}

std::expected<CvEintrag, std::string> read_cv_eintrag(Json const& value)
{
    // The table is built once, on the first call, and its order fixes the positions in the list
    // form.
    static std::vector<Field<CvEintrag>> const fields {
        { "datum", [](Json const& v, CvEintrag& r) { return read_text(v, r.datum); } },
        { "titel", [](Json const& v, CvEintrag& r) { return read_text(v, r.titel); } },
        { "firma", [](Json const& v, CvEintrag& r) { return read_text(v, r.firma); } },
        { "bullets", [](Json const& v, CvEintrag& r) { return read_texts(v, r.bullets); } },
        { "text", [](Json const& v, CvEintrag& r) { return read_text(v, r.text); } },
    };
    return read_record(value, "CvEintrag", fields, false);
}

std::expected<CvAbschnitt, std::string> read_cv_abschnitt(Json const& value)
{
    static std::vector<Field<CvAbschnitt>> const fields {
        { "titel", [](Json const& v, CvAbschnitt& r) { return read_text(v, r.titel); } },
        { "eintraege", [](Json const& v, CvAbschnitt& r) { return read_records(v, r.eintraege, read_cv_eintrag); } },
    };
    return read_record(value, "CvAbschnitt", fields, false);
}

std::expected<CvStruktur, std::string> read_cv_struktur(Json const& value)
{
    static std::vector<Field<CvStruktur>> const fields {
        { "name", [](Json const& v, CvStruktur& r) { return read_text(v, r.name); } },
        { "kontakt", [](Json const& v, CvStruktur& r) { return read_texts(v, r.kontakt); } },
        { "abschnitte", [](Json const& v, CvStruktur& r) { return read_records(v, r.abschnitte, read_cv_abschnitt); } },
    };
    return read_record(value, "CvStruktur", fields, false);
}

std::expected<CompareItem, std::string> read_compare_item(Json const& value)
{
    static std::vector<Field<CompareItem>> const fields {
        { "model", [](Json const& v, CompareItem& r) { return read_text(v, r.model); } },
        { "cv", [](Json const& v, CompareItem& r) { return read_text(v, r.cv); } },
    };
    // Both model and cv must be present; this is the only reader that passes true.
    return read_record(value, "CompareItem", fields, true);
}

std::expected<std::vector<CompareItem>, std::string> read_compare_items(Json const& value)
{
    std::vector<CompareItem> items;
    // read_records reports through an optional error, which is turned into the expected form here.
    if (auto error = read_records(value, items, read_compare_item))
        return std::unexpected(*error);
    return items;
}

}
