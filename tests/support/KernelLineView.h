#pragma once

#include "serial/LineSettings.h"

#include <optional>
#include <ostream>

// The four settings a terminal holds as the kernel reports them (termios2, custom baud
// rates included), decoded here and not by the program's own read-back, so that a fault
// there cannot hide. On a pseudo-terminal's master side: the settings of the slave.
std::optional<LineSettings> KernelLineSettings(int fd);

// How a test shows line settings: "9600 8N1".
void PrintTo(const LineSettings& settings, std::ostream* out);
