#pragma once

#include "serial/LineSettings.h"

#include <cstdint>
#include <vector>

namespace sim {

// How bytes fare between a line and a UART that speak other settings: at about the same
// rate each byte is taken, but wrongly; at a rate far off the UART finds no byte at all.
enum class UartMatch { Same, Garbled, Lost };

UartMatch MatchOf(const LineSettings& line, const LineSettings& uart);

// Each byte as a UART of other settings takes it: never the byte that was sent.
std::uint8_t Garbled(std::uint8_t byte);

} // namespace sim
