// Whether the window would find no display, judged before Qt is started, from what Qt
// itself looks at: the -platform argument, QT_QPA_PLATFORM and the display variables.
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct DisplayCase {
    const char* name;
    std::vector<const char*> arguments; // after the program's name
    std::map<std::string, std::string> environment;
    // Whether DisplayIsMissing must report that no display would be found.
    bool missing;
};

void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayCheckTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, FindsTheDisplayMissingOnlyWhenEveryPlatformQtWouldTryNeedsOne)
{
    const DisplayCase& c = GetParam();
    // argv starts with a program name, as main would receive it, so the arguments under test begin
    // at index 1.
    std::vector<const char*> argv{"Tavrin_Config"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Stands in for getenv: an unset name gives nullptr, and c_str points into the case's map,
    // which lives for the whole test.
    const auto environment = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DisplayIsMissing(static_cast<int>(argv.size()), argv.data(), environment), c.missing);
}

// Empty variables count as unset. A ';' list is missing only if every entry needs a display (xcb,
// wayland, wayland-egl), and options after ':' are ignored. A -platform or --platform argument
// overrides QT_QPA_PLATFORM, and the last one wins. -platform with no value, or a bare "offscreen"
// that follows no -platform, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Starts, DisplayCheckTest,
    testing::Values(
        DisplayCase{"NothingSet", {}, {}, true}, DisplayCase{"X11Display", {}, {{"DISPLAY", ":0"}}, false},
        DisplayCase{"WaylandDisplay", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        DisplayCase{"EmptyDisplayCountsAsUnset", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
        DisplayCase{"OffscreenByVariable", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        DisplayCase{"EmptyPlatformVariable", {}, {{"QT_QPA_PLATFORM", ""}}, true},
        DisplayCase{"X11ByVariable", {}, {{"QT_QPA_PLATFORM", "xcb"}}, true},
        DisplayCase{"WaylandThenX11", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        DisplayCase{"WaylandEgl", {}, {{"QT_QPA_PLATFORM", "wayland-egl"}}, true},
        DisplayCase{"X11ThenOffscreen", {}, {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, false},
        DisplayCase{"PlatformOptions", {}, {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, false},
        DisplayCase{"X11WithOptions", {}, {{"QT_QPA_PLATFORM", "xcb:nodpi"}}, true},
        DisplayCase{"OffscreenByArgument", {"-platform", "offscreen"}, {}, false},
        DisplayCase{"OffscreenByDoubleDashArgument", {"--platform", "offscreen"}, {}, false},
        DisplayCase{"VncByArgument", {"-platform", "vnc"}, {}, false},
        DisplayCase{"X11ArgumentOverOffscreenVariable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        DisplayCase{
            "OffscreenArgumentOverX11Variable", {"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, false},
        DisplayCase{"LastArgumentCounts", {"-platform", "offscreen", "-platform", "xcb"}, {}, true},
        DisplayCase{"ArgumentWithoutName", {"-platform"}, {}, true},
        DisplayCase{"OtherArguments", {"-style", "fusion", "offscreen"}, {}, true}),
    testing::PrintToStringParamName());

} // namespace
