#pragma once

#include "serial/LineSettings.h"

#include <optional>

// The line settings a terminal device really holds, read from its descriptor
// (custom baud rates included). On a pseudo-terminal's master side this reads the
// settings of the far side.
std::optional<LineSettings> ReadLineSettings(int fd);
