#pragma once

#include "app/call.h"
#include "core/json.h"

#include <string>
#include <string_view>

typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;

namespace merovant::platform::gtk {

// One call of the page as the command bridge received it: the command or shell function
// name (empty when the message names none) and the arguments (an object unless the page
// sent something else).
struct BridgeCall {
    std::string name;
    Json args = Json::object();
};

// Reads the JSON text of a page message {name, args}.
[[nodiscard]] BridgeCall decode_call(std::string_view message_json);

// The page's strings are UTF-16 and may hold a lone surrogate, such as an emoji cut in
// half by a length limit; the web view writes it as a "\ud83d" escape that no JSON reader
// takes. This replaces every escape of a lone surrogate with "\ufffd", so the text reads
// with U+FFFD in its place and the call runs. Everything else stays as it is.
[[nodiscard]] std::string mend_lone_surrogates(std::string_view json_text);

// Answers one call as {ok: value} or {err: text}. Must run on the window's thread.
void deliver(WebKitScriptMessageReply*, app::Answer const&);

}
