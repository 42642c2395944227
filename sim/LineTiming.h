#pragma once

#include "serial/LineSettings.h"
#include "sim/SimClock.h"

namespace sim {

// The byte time at the settings the program has put on the pseudo-terminal right now,
// read through its master side; 9600 8N1 when they cannot be read or give no rate.
SimClock::duration CurrentByteTime(int masterFd);

} // namespace sim
