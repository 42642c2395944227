#pragma once

#include "cli/request/Arguments.h"

#include <atomic>

// link: reads both modules, and unless they are on different channels (or forced), sends
// the packets between them and reports each direction. 0 when the loss stayed within the
// allowed, 1 when it did not, when the channels differ or a module failed its read, 2 when
// a port could not be opened or set, or went away.
int RunLink(const Request& request, const std::atomic<bool>& interrupted);
