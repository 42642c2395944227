#pragma once

#include "config/ModuleConfig.h"
#include "config/ModuleFrames.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sim {

enum class CommandKind { Read, Write };

struct Command {
    CommandKind kind;
    ModuleConfig config; // what a write carries; unused for a read
};

// The command an 11-byte frame holds: 02 30 <any 8> 03 reads, 02 31 C0 <7 bytes> 03
// writes. Anything else is no command.
std::optional<Command> ParseCommandFrame(std::span<const std::uint8_t> frame);

// One line for a log: "read", or "write" and the configuration it carries in hex.
std::string CommandText(const Command& command);

} // namespace sim
