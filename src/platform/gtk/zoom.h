#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The page's zoom, as a browser offers it (the page asks for a step on Ctrl and +, - or 0):
// a web view has no zoom of its own, and a user who needs larger text has no other way to it
// in this window. The level is kept for the next start.
namespace merovant::platform::gtk {

enum class ZoomStep {
    In,
    Out,
    Reset,
};

// The step of "plugin:zoom|step" {step: "in"|"out"|"reset"}; none for any other text.
[[nodiscard]] std::optional<ZoomStep> zoom_step_named(std::string_view name);

// The level after `step`: the next of the usual browser steps from 50 % to 400 % above or
// below `current` (a level between two steps moves to its neighbour), 1 for Reset.
[[nodiscard]] double next_zoom(double current, ZoomStep step);

// The level kept in `file`, when it holds one of the steps' range (a missing, damaged or
// strange file gives none, and the page shows at 100 %).
[[nodiscard]] std::optional<double> read_zoom(std::filesystem::path const& file);

// Keeps `level` in `file`; 100 % removes the file. Failures are ignored: the level then
// lasts only until the program ends.
void write_zoom(std::filesystem::path const& file, double level);

}
