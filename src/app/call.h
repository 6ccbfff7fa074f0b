#pragma once

#include "core/json.h"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace merovant::app {

// What a command answers: its result as JSON, or one message text for the page.
using Answer = std::expected<Json, std::string>;

// The reply channel of one call. It takes exactly one answer; copies share the channel,
// and every answer after the first is dropped.
class Reply {
public:
    using Sink = std::function<void(Answer)>;

    explicit Reply(Sink sink)
        : m_state(std::make_shared<State>(std::move(sink)))
    {
    }

    void send(Answer answer) const
    {
        if (m_state->answered.exchange(true))
            return;
        auto sink = std::move(m_state->sink);
        sink(std::move(answer));
    }

    bool answered() const { return m_state->answered.load(); }

private:
    struct State {
        explicit State(Sink s)
            : sink(std::move(s))
        {
        }
        Sink sink;
        std::atomic<bool> answered { false };
    };
    std::shared_ptr<State> m_state;
};

// The arguments of a call as the bridge delivered them: a JSON value, or raw bytes,
// which no command accepts.
struct CallPayload {
    enum class Kind {
        Json,
        Bytes,
    };
    Kind kind = Kind::Json;
    Json value = Json::object();
};

}
