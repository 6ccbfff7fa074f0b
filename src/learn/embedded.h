#pragma once

#include "learn/model.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

// A model that the build learned from its corpus and compiled into the program, so that no
// file is looked for at run time. Each model gets its accessor from the build (CMake's
// `merovant_embedded_model`, cmake/MerovantModels.cmake): the header "models/<name>.h"
// declares `merovant::models::<name>()`, which returns the one `EmbeddedModel` of that name.
//
// The build checks every model it embeds by loading it, so a program never holds a missing
// or damaged one; an analysis never has to handle one.
//
// Example:
//     #include "models/ad_parts.h"
//     auto best = merovant::models::ad_parts().model().best(tokens);
namespace merovant::learn {

class EmbeddedModel {
public:
    EmbeddedModel(std::string_view name, std::span<std::byte const> bytes)
        : m_name(name)
        , m_bytes(bytes)
    {
    }
    EmbeddedModel(EmbeddedModel const&) = delete;
    EmbeddedModel& operator=(EmbeddedModel const&) = delete;

    [[nodiscard]] std::string_view name() const { return m_name; }
    [[nodiscard]] std::span<std::byte const> bytes() const { return m_bytes; }

    // The model, read from the bytes on the first call of the process; every thread that
    // asks meanwhile waits for that one reading.
    [[nodiscard]] Model const& model() const;

private:
    std::string_view m_name;
    std::span<std::byte const> m_bytes;
    mutable std::once_flag m_loaded;
    mutable std::unique_ptr<Model> m_model;
};

}
