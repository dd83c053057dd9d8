/*
 * One pass copies the arguments in order and drops those found in three tables: options with a
 * separate value, options that stand alone, and options joined to their value by "=".
 */
#include "gui/Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ombrix::gui {
namespace {

// The options that QGuiApplication, QApplication and the X11 platform plugin
// read; each takes one or two leading dashes.
constexpr std::array<std::string_view, 14> kWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "style", "stylesheet", "name", "title"};
constexpr std::array<std::string_view, 6> kFlags{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
// Options that are written with their value after "=".
constexpr std::array<std::string_view, 3> kJoined{"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool Among(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> ProgramArguments(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The "--" itself is copied too, and nothing after it is compared with the tables.
        if (arg == "--") {
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string_view name = arg;
        if (name.size() < 2 || name[0] != '-') {
            out.push_back(arg);
            continue;
        }
        // "-style" and "--style" both become "style"; "---style" becomes "-style", matches nothing
        // and is kept.
        name.remove_prefix(name.size() > 2 && name[1] == '-' ? 2 : 1);
        if (Among(name, kWithValue)) {
            // Skipped whatever it looks like: "-platform", "--", "x" leaves only "x". With no
            // value after it, the option simply ends the loop.
            ++i;  // its value
            continue;
        }
        if (Among(name, kFlags)) continue;
        // Only these prefixes count: "-style=Fusion" is dropped, but "-title=x" is kept.
        const bool joined = std::any_of(kJoined.begin(), kJoined.end(),
                                        [&](std::string_view prefix) { return name.starts_with(prefix); });
        if (!joined) out.push_back(arg);
    }
    return out;
}

}  // namespace ombrix::gui
