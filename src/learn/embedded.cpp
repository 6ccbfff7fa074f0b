#include "learn/embedded.h"

#include <cstdio>
#include <cstdlib>

namespace merovant::learn {

Model const& EmbeddedModel::model() const
{
    std::call_once(m_loaded, [this] {
        auto model = Model::load(m_bytes);
        if (!model) {
            // The build loads every model before it embeds it; bytes that fail here were
            // damaged in the program file itself, which nothing can answer sensibly.
            std::fprintf(stderr, "Eingebautes Modell %.*s nicht lesbar: %s\n", static_cast<int>(m_name.size()),
                m_name.data(), model.error().c_str());
            std::abort();
        }
        m_model = std::move(*model);
    });
    return *m_model;
}

}
