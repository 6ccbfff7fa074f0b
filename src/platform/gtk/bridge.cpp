#include "platform/gtk/bridge.h"

#include <webkit2/webkit2.h>

namespace merovant::platform::gtk {

BridgeCall decode_call(std::string_view message_json)
{
    BridgeCall call;
    // The page's texts may hold half an emoji, which the reader takes as U+FFFD.
    auto parsed = json::parse(message_json);
    if (!parsed || !parsed->is_object())
        return call;
    if (auto id = parsed->find("id"); id != parsed->end() && id->is_string())
        call.id = id->get<std::string>();
    if (auto name = parsed->find("name"); name != parsed->end() && name->is_string())
        call.name = name->get<std::string>();
    if (auto args = parsed->find("args"); args != parsed->end() && !args->is_null())
        call.args = std::move(*args);
    return call;
}

std::string encode_answer(app::Answer const& answer)
{
    Json envelope = Json::object();
    if (answer)
        envelope["ok"] = *answer;
    else
        envelope["err"] = answer.error();
    return json::dump_compact(envelope);
}

void call_page_function(
    WebKitWebView* view, char const* body, std::initializer_list<std::pair<char const*, std::string_view>> texts)
{
    if (!view)
        return;
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    for (auto const& [name, text] : texts)
        g_variant_dict_insert_value(&arguments, name, g_variant_new_take_string(g_strndup(text.data(), text.size())));
    // The web view keeps a reference of its own to the arguments and leaves a floating one
    // alone, which would keep every answer's text for the rest of the run.
    GVariant* values = g_variant_ref_sink(g_variant_dict_end(&arguments));
    webkit_web_view_call_async_javascript_function(view, body, -1, values, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_variant_unref(values);
}

void deliver(WebKitWebView* view, std::string const& call_id, app::Answer const& answer)
{
    if (call_id.empty())
        return;
    // The answer travels as two texts that the web view turns into page values itself, in
    // its own script context, and the page parses the answer as JSON, never as script. A
    // script value made by the program for the message's reply would belong to a script
    // machine of the program's own, and the web view's heap breaks on such foreign values
    // after a few hundred answers.
    call_page_function(view, "if (window.__merovant) window.__merovant.__answer(id, answer);",
        { { "id", call_id }, { "answer", encode_answer(answer) } });
}

}
