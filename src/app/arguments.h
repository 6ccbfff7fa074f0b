#pragma once

#include "platform/app_handle.h"
#include "app/call.h"
#include "convert/records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace merovant::app {

enum class ParameterKind {
    App,
    Text,
    OptionalText,
    Flag,
    U32,
    TextList,
    TextMap,
    CvStruktur,
    CompareItems,
};

struct Parameter {
    std::string_view key;
    ParameterKind kind;
};

// An object's string values in the order of its keys.
using TextMap = std::vector<std::pair<std::string, std::string>>;

// The decoded arguments of one call, read by the command's body by key. Reading a key the
// command does not declare, or as another kind, is a programming error and throws.
class Arguments {
public:
    using Value = std::variant<std::string, std::optional<std::string>, bool, std::uint32_t, std::vector<std::string>,
        TextMap, CvStruktur, std::vector<CompareItem>>;

    explicit Arguments(AppHandle app)
        : m_app(std::move(app))
    {
    }

    AppHandle const& app() const { return m_app; }
    std::string const& text(std::string_view key) const { return get<std::string>(key); }
    std::optional<std::string> const& optional_text(std::string_view key) const
    {
        return get<std::optional<std::string>>(key);
    }
    bool flag(std::string_view key) const { return get<bool>(key); }
    std::uint32_t u32(std::string_view key) const { return get<std::uint32_t>(key); }
    std::vector<std::string> const& texts(std::string_view key) const { return get<std::vector<std::string>>(key); }
    TextMap const& text_map(std::string_view key) const { return get<TextMap>(key); }
    CvStruktur const& cv_struktur(std::string_view key) const { return get<CvStruktur>(key); }
    std::vector<CompareItem> const& compare_items(std::string_view key) const
    {
        return get<std::vector<CompareItem>>(key);
    }

    void set(std::string_view key, Value value) { m_values.insert_or_assign(std::string(key), std::move(value)); }

private:
    template<typename T>
    T const& get(std::string_view key) const
    {
        return std::get<T>(m_values.at(std::string(key)));
    }

    AppHandle m_app;
    std::map<std::string, Value, std::less<>> m_values;
};

// Decodes the parameters in their listed order; the first failure ends the decoding and
// is worded "invalid args `<key>` for command `<name>`: <detail>".
[[nodiscard]] std::expected<Arguments, std::string> decode_arguments(
    std::string_view command, std::vector<Parameter> const& parameters, CallPayload const& payload, AppHandle app);

}
