#pragma once

#include <string_view>

namespace merovant::platform::gtk {

// Runs first in every page: defines window.__merovant with invoke(name, args) → promise,
// listen(event, handler) → unsubscribe and channel(handler) → id, over the script message
// handler "merovant". Answers arrive as {ok: value} or {err: text}; invoke turns the second
// into a rejection with the text.
extern std::string_view const bridge_page_script;

// The dialog plug-in's script: window.alert shows a native message box, window.confirm a
// native confirmation whose answer comes later (it returns a promise at once).
extern std::string_view const dialog_page_script;

// The opener plug-in's script: primary-button clicks on http, https, mailto and tel links
// with target "_blank", or with Control or Shift held, go to the system's handler.
extern std::string_view const link_click_page_script;

}
