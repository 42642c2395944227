#include "app/DisplayCheck.h"

#include <QtGlobal>

#include <cstring>
#include <string_view>

namespace {

// Windows and macOS have no display variables: their platforms always find their desktop.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
constexpr bool kDisplayNamedByEnvironment = true;
#else
constexpr bool kDisplayNamedByEnvironment = false;
#endif

bool IsSet(const EnvironmentLookup& environment, const char* name)
{
    const char* value = environment(name);
    return value && *value;
}

// The platforms the command line asks for: Qt takes the last -platform (or --platform).
const char* PlatformArgument(int argc, const char* const* argv)
{
    const char* platforms = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platforms = argv[++i];
    }
    return platforms;
}

// Whether a list of platforms ("wayland;xcb", each name with its options after ':') names
// only platforms that need a display server.
bool OnlyDisplayServers(std::string_view platforms)
{
    while (true) {
        const std::string_view entry = platforms.substr(0, platforms.find(';'));
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name != "xcb" && !name.starts_with("wayland"))
            return false;
        if (entry.size() == platforms.size())
            return true;
        platforms.remove_prefix(entry.size() + 1);
    }
}

} // namespace

bool DisplayIsMissing(int argc, const char* const* argv, const EnvironmentLookup& environment)
{
    if (!kDisplayNamedByEnvironment || IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY"))
        return false;
    const char* platforms = PlatformArgument(argc, argv);
    if (!platforms && IsSet(environment, "QT_QPA_PLATFORM"))
        platforms = environment("QT_QPA_PLATFORM");
    return !platforms || OnlyDisplayServers(platforms); // none named: the desktop's own
}

const char* const kNoDisplayText
    = "Tavrin_Config: 没有可用的图形显示（DISPLAY 和 WAYLAND_DISPLAY 都未设置）。"
      "请在桌面会话中启动，或通过 ssh -X 启动。\n"
      "Tavrin_Config: there is no graphical display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
      "is set). Start it from a desktop session, or through ssh -X.\n";
