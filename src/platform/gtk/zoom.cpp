#include "platform/gtk/zoom.h"

#include "core/files.h"

#include <array>
#include <cmath>
#include <sstream>
#include <system_error>

namespace merovant::platform::gtk {

namespace {

constexpr std::array<double, 14> steps { 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0 };
// Levels closer than this count as the same step (a level read back from its file).
constexpr double same_level = 0.005;
constexpr std::uintmax_t longest_zoom_file = 64;

}

std::optional<ZoomStep> zoom_step_named(std::string_view name)
{
    if (name == "in")
        return ZoomStep::In;
    if (name == "out")
        return ZoomStep::Out;
    if (name == "reset")
        return ZoomStep::Reset;
    return std::nullopt;
}

double next_zoom(double current, ZoomStep step)
{
    switch (step) {
    case ZoomStep::Reset:
        return 1.0;
    case ZoomStep::In:
        for (double level : steps) {
            if (level > current + same_level)
                return level;
        }
        return steps.back();
    case ZoomStep::Out:
        for (auto level = steps.rbegin(); level != steps.rend(); ++level) {
            if (*level < current - same_level)
                return *level;
        }
        return steps.front();
    }
    return current;
}

std::optional<double> read_zoom(std::filesystem::path const& file)
{
    // Read as the store reads its files: a pipe or a device in the file's place would hold
    // up the start, and no level is longer than a line.
    auto text = files::read_all_limited(file, longest_zoom_file, "");
    if (!text)
        return std::nullopt;
    std::istringstream parse(*text);
    parse.imbue(std::locale::classic());
    double level = 0;
    if (!(parse >> level) || !std::isfinite(level) || level < steps.front() - same_level
        || level > steps.back() + same_level)
        return std::nullopt;
    parse >> std::ws;
    if (!parse.eof())
        return std::nullopt;
    return level;
}

void write_zoom(std::filesystem::path const& file, double level)
{
    std::error_code ignored;
    if (std::abs(level - 1.0) < same_level) {
        std::filesystem::remove(file, ignored);
        return;
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << level << "\n";
    // Written beside and moved over, so a kill mid-write leaves the old level or the new
    // one; a link in the file's place is replaced itself, and what it leads to is not written.
    (void)files::write_atomically(file, text.str(), std::filesystem::perms(0600));
}

}
