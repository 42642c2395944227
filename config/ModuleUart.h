#pragma once

#include "config/ModuleConfig.h"
#include "serial/LineSettings.h"

// The line settings of the module's own UART, which carries its transparent data. A code
// that no list entry carries counts as its list's default entry, as the window shows it.
LineSettings ModuleUartSettings(const ModuleConfig& config);
