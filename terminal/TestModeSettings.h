#pragma once

#include "serial/LineSettings.h"

#include <string>

// Communication test mode: the module's own UART settings as the panel shows them.
// The baud and data-bits texts are read as decimal numbers, surrounding blanks ignored
// ("9600 " gives 9600); parity and stop bits come by list entry.
LineSettings TestModeSettings(const std::string& baudText, const std::string& dataBitsText, int parityEntry,
                              int stopBitsEntry);
