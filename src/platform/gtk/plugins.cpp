/*
 * Keeps the ordered list of plug-ins and extracts the plug-in name from a shell function name.
 * default_plugins registers dialog and opener with their page scripts, and updater and process
 * without one.
 */
#include "platform/gtk/plugins.h"

#include "platform/gtk/page_scripts.h"
#include "platform/gtk/shell_functions.h"

#include <algorithm>

namespace merovant::platform::gtk {

void PluginList::add(Plugin plugin)
{
    // Erasing before appending moves a re-registered name to the end, replacing its script.
    std::erase_if(m_entries, [&](Plugin const& entry) { return entry.name == plugin.name; });
    m_entries.push_back(std::move(plugin));
}

bool PluginList::contains(std::string_view name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](Plugin const& entry) { return entry.name == name; });
}

PluginList default_plugins()
{
    PluginList plugins;
    plugins.add({ "dialog", std::string(dialog_page_script) });
    plugins.add({ "opener", std::string(link_click_page_script) });
    plugins.add({ "updater", {} });
    plugins.add({ "process", {} });
    return plugins;
}

std::string_view plugin_of(std::string_view function_name)
{
    if (!function_name.starts_with(shell_function::prefix))
        return {};
    function_name.remove_prefix(shell_function::prefix.size());
    auto bar = function_name.find('|');
    // An empty plug-in name or an empty function part gives an empty result: "<prefix>|open" and
    // "<prefix>dialog|" both yield "".
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == function_name.size())
        return {};
    return function_name.substr(0, bar);
}

}
