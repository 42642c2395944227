#pragma once

#include <cstdint>

// The Telnet bytes the client speaks: commands, negotiation verbs and the options it uses.
namespace telnet {

inline constexpr std::uint8_t kIac = 0xFF; // starts every command; doubled, a data byte 0xFF
inline constexpr std::uint8_t kDont = 0xFE;
inline constexpr std::uint8_t kDo = 0xFD;
inline constexpr std::uint8_t kWont = 0xFC;
inline constexpr std::uint8_t kWill = 0xFB;
inline constexpr std::uint8_t kSb = 0xFA; // subnegotiation begins
inline constexpr std::uint8_t kSe = 0xF0; // subnegotiation ends

inline constexpr std::uint8_t kBinary = 0; // 8-bit clean data
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPort = 44; // com port control

// Com port control: what the client asks; the server answers each with the code plus
// kServerCodeOffset, carrying the value it now uses.
enum class ComPortCode : std::uint8_t {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    PurgeData = 12,
};
inline constexpr std::uint8_t kServerCodeOffset = 100;

} // namespace telnet
