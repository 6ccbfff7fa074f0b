#pragma once

#include "app/call.h"
#include "core/json.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

typedef struct _WebKitWebView WebKitWebView;

namespace merovant::platform::gtk {

// One call of the page as the command bridge received it: the page's own mark of the call,
// which its answer carries back (empty when the message has none), the command or shell
// function name (empty when the message names none) and the arguments (an object unless
// the page sent something else).
struct BridgeCall {
    std::string id;
    std::string name;
    Json args = Json::object();
};

// Reads the JSON text of a page message {id, name, args}.
[[nodiscard]] BridgeCall decode_call(std::string_view message_json);

// A lone surrogate in a page's text (half an emoji) is read as U+FFFD, as by every
// reader of the system's JSON.
using json::mend_lone_surrogates;

// Runs `body` as the body of an async function in the page shown in `view`, with each of
// `texts` as a variable of that name. Texts only: the web view drops an argument of any
// other kind, a boolean among them. Must run on the window's thread.
void call_page_function(
    WebKitWebView* view, char const* body, std::initializer_list<std::pair<char const*, std::string_view>> texts);

// The JSON text of an answer: {"ok": value} or {"err": text}.
[[nodiscard]] std::string encode_answer(app::Answer const&);

// Hands the answer of the page's call `call_id` to the page shown in `view`, which settles
// the call's promise; a page that no longer waits for that call ignores it. Must run on the
// window's thread.
void deliver(WebKitWebView* view, std::string const& call_id, app::Answer const&);

}
