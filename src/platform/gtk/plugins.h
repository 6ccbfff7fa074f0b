#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace merovant::platform::gtk {

// A part of the shell that the page reaches under "plugin:<name>|…", with the script it
// needs in every page before the page's own code (may be empty).
struct Plugin {
    std::string name;
    std::string page_script;
};

// The registered plug-ins in registration order. Registering a name again drops the
// earlier entry and appends the new one.
class PluginList {
public:
    void add(Plugin);
    [[nodiscard]] bool contains(std::string_view name) const;
    [[nodiscard]] std::vector<Plugin> const& entries() const { return m_entries; }

private:
    std::vector<Plugin> m_entries;
};

// The shell's four plug-ins in the order the program registers them: dialog, opener (with
// its link-click script), updater, process.
[[nodiscard]] PluginList default_plugins();

// The plug-in name of a shell function name: "plugin:dialog|open" → "dialog"; empty for
// anything that is not a shell function name.
[[nodiscard]] std::string_view plugin_of(std::string_view function_name);

}
