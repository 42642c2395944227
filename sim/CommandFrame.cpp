/*
 * Turns an 11-byte frame into a read or write command, and a command into one log line.
 */
#include "sim/CommandFrame.h"

#include "config/HexCodec.h"

#include <algorithm>

namespace sim {

std::optional<Command> ParseCommandFrame(std::span<const std::uint8_t> frame)
{
    if (frame.size() != kCommandFrameSize || frame.front() != kFrameStart || frame.back() != kFrameEnd)
        return std::nullopt;
    // A read is known by its second byte alone; the eight bytes after it are ignored.
    if (frame[1] == kReadCode)
        return Command{CommandKind::Read, {}};
    if (frame[1] == kWriteCode && frame[2] == kConfigLeadByte) {
        Command write{CommandKind::Write, {}};
        // The configuration is the bytes after the lead byte, up to the closing end byte.
        std::copy_n(frame.begin() + 3, write.config.size(), write.config.begin());
        return write;
    }
    return std::nullopt;
}

std::string CommandText(const Command& command)
{
    if (command.kind == CommandKind::Read)
        return "read";
    return "write " + BytesToHex(command.config);
}

} // namespace sim
