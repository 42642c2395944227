#pragma once

#include <functional>

// A window needs a display. Started without one, Qt aborts the program; so before the
// application is made, the program looks at what Qt would look at and says so itself.

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Whether neither display is set (DISPLAY for X11, WAYLAND_DISPLAY for Wayland) and Qt
// would try only platforms that need one: the platforms named by -platform, else by
// QT_QPA_PLATFORM, else the desktop's. Any other platform (offscreen, vnc, eglfs...) is
// Qt's to try. Never true on Windows and macOS, whose platforms need no such variable.
bool DisplayIsMissing(int argc, const char* const* argv, const EnvironmentLookup& environment);

// What the program prints on standard error before it ends, in Chinese and English.
extern const char* const kNoDisplayText;
