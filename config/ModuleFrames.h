#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The bytes of the module's frames on the line, for the program and the simulator alike.
//
// Commands are eleven bytes: STX, a command code, eight bytes, ETX. The read command
// carries nothing; the write command carries C0 and the seven configuration bytes, the
// same eight bytes that the module sends back as its configuration reply.

inline constexpr std::size_t kCommandFrameSize = 11;
inline constexpr std::uint8_t kFrameStart = 0x02; // STX
inline constexpr std::uint8_t kFrameEnd = 0x03;   // ETX
inline constexpr std::uint8_t kReadCode = 0x30;   // '0'
inline constexpr std::uint8_t kWriteCode = 0x31;  // '1'
// Leads the configuration block of a write command and of the configuration reply.
inline constexpr std::uint8_t kConfigLeadByte = 0xC0;

using CommandFrame = std::array<std::uint8_t, kCommandFrameSize>;
// The configuration reply: C0, then the seven configuration bytes.
using ConfigReply = std::array<std::uint8_t, 8>;

inline constexpr CommandFrame kReadCommand{kFrameStart, kReadCode, 0, 0, 0, 0, 0, 0, 0, 0, kFrameEnd};

// The module's answer to a write it has taken: the text OK!.
inline constexpr std::array<std::uint8_t, 3> kAcknowledgement{'O', 'K', '!'};
// An answer that starts with E is an error reply, six bytes long.
inline constexpr std::uint8_t kErrorLeadByte = 'E';
inline constexpr std::size_t kErrorReplyLength = 6;
