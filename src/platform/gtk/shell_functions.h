#pragma once

#include <array>
#include <string_view>

// The shell's own functions that the page calls through the command bridge, beside the
// 45 commands of the command table. Their names carry the "plugin:" prefix, which no
// command has, so the two never mix.
//
//   "plugin:dialog|open"      {multiple?, directory?, filters?: [{name, extensions}], title?, defaultPath?}
//                             → a path, a list of paths (multiple) or null when cancelled
//   "plugin:dialog|save"      {defaultPath?, filters?, title?} → a path or null
//   "plugin:dialog|message"   {message, title?, kind?: "info"|"warning"|"error",
//                              buttons?: "Ok"|"OkCancel"|"YesNo"|"YesNoCancel"|{ok, cancel?, no?}}
//                             → the label of the pressed button ("Ok", "Cancel", "Yes", "No" or a custom label)
//   "plugin:opener|open_url"  {url} → null; only http:, https:, mailto: and tel: addresses
//   "plugin:app|version"      → "0.0.9"
//   "plugin:app|reload_reason" → why the shell reloaded the page after the view's process
//                             ended: "crashed" (also killed), "memory" or "ended" (by the
//                             program); null when it did not. Answered once per reload.
//   "plugin:updater|check"    → {version, currentVersion, body?, date?} or null
//   "plugin:updater|download_and_install"  {channel} → null once installed; the channel gets
//                             {event: "Started", data: {contentLength?}}, {event: "Progress",
//                             data: {chunkLength}} and {event: "Finished"}
//   "plugin:process|restart"  → starts the program file anew and ends this process
//   "plugin:process|exit"     {code?} → ends the program with the code (default 0)
//   "plugin:print|print"      {orientation?: "portrait"|"landscape"} → "printed" once the print has
//                             finished, "cancelled" when the user cancelled the print dialog; fails with
//                             "Drucken fehlgeschlagen: …". Prints the page as it stands on A4 with zero
//                             margins; the orientation is set in the page setup (the web view ignores
//                             @page size and margins). One print at a time.
//   "plugin:print|missing_glyphs" {text} → the characters of the text (each once, in order) that no
//                             installed font holds, which a print would show as boxes or leave out
//   "plugin:zoom|step"        {step: "in"|"out"|"reset"} → the page's new zoom level (0.5 to 4, 1 is
//                             100 %), kept for the next start; the page asks on Ctrl and +, - or 0
//   "plugin:secrets|load"     {} → {key: value, …}, the stored secret settings
//   "plugin:secrets|store"    {key, value} → null; an empty value deletes the key. Only the keys
//                             "merovant_anthropic_key", "merovant_ki_token", "merovant_adzuna_key",
//                             "merovant_jooble_key", "merovant_rapidapi_key", "merovant_zefix_pass";
//                             any other fails with "Unbekannte geheime Einstellung: <key>". Kept in the
//                             desktop's Secret Service, else in a file of mode 0600 in the data folder.
//
// A page download (an <a download> of the page's own blob: or data: address) asks for its
// destination in the save dialog and is written whole or not at all; any other download is
// refused.
//
// Events from the shell reach the page through window.__merovant.listen(event, handler):
//   "drag-drop"  {type: "enter", paths, position: {x, y}}, {type: "over", position},
//                {type: "drop", paths, position}, {type: "leave"}
//   "download"   {state: "saved", name, path}, {state: "cancelled", name},
//                {state: "failed", name, error: "Speichern fehlgeschlagen: …"}, {state: "refused", url}
namespace merovant::platform::gtk::shell_function {

inline constexpr std::string_view dialog_open = "plugin:dialog|open";
inline constexpr std::string_view dialog_save = "plugin:dialog|save";
inline constexpr std::string_view dialog_message = "plugin:dialog|message";
inline constexpr std::string_view opener_open_url = "plugin:opener|open_url";
inline constexpr std::string_view app_version = "plugin:app|version";
inline constexpr std::string_view app_reload_reason = "plugin:app|reload_reason";
inline constexpr std::string_view updater_check = "plugin:updater|check";
inline constexpr std::string_view updater_download_and_install = "plugin:updater|download_and_install";
inline constexpr std::string_view process_restart = "plugin:process|restart";
inline constexpr std::string_view process_exit = "plugin:process|exit";
inline constexpr std::string_view print_print = "plugin:print|print";
inline constexpr std::string_view print_missing_glyphs = "plugin:print|missing_glyphs";
inline constexpr std::string_view zoom_step = "plugin:zoom|step";
inline constexpr std::string_view secrets_load = "plugin:secrets|load";
inline constexpr std::string_view secrets_store = "plugin:secrets|store";

// What the page is permitted to call of the shell; any other "plugin:" name is unknown.
inline constexpr std::array<std::string_view, 15> permitted {
    dialog_open,
    dialog_save,
    dialog_message,
    opener_open_url,
    app_version,
    app_reload_reason,
    updater_check,
    updater_download_and_install,
    process_restart,
    process_exit,
    print_print,
    print_missing_glyphs,
    zoom_step,
    secrets_load,
    secrets_store,
};

// Parts of the shell itself rather than registered plug-ins: always there.
inline constexpr std::array<std::string_view, 4> own_parts { "app", "print", "zoom", "secrets" };

inline constexpr std::string_view prefix = "plugin:";

inline constexpr std::string_view drag_drop_event = "drag-drop";
inline constexpr std::string_view download_event = "download";

}
