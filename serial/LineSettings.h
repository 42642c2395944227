#pragma once

#include <cstdint>

// The four line settings that the program ever changes, with the serial API's codes.
struct LineSettings {
    std::uint32_t baudRate;
    std::uint8_t byteSize;
    std::uint8_t parity;   // kNoParity, kOddParity, kEvenParity
    std::uint8_t stopBits; // kOneStopBit, kTwoStopBits

    bool operator==(const LineSettings&) const = default;
};

inline constexpr std::uint8_t kNoParity = 0;
inline constexpr std::uint8_t kOddParity = 1;
inline constexpr std::uint8_t kEvenParity = 2;
inline constexpr std::uint8_t kOneStopBit = 0;
inline constexpr std::uint8_t kTwoStopBits = 2;

// Configuration mode: what the module speaks for Read and Config.
inline constexpr LineSettings kConfigurationMode{9600, 8, kNoParity, kOneStopBit};
