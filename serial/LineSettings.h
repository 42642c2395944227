#pragma once

#include <cstdint>
#include <string>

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

// Communication test mode: the module's own UART settings as the panel shows them.
// The baud and data-bits texts are read as decimal numbers, surrounding blanks ignored
// ("9600 " gives 9600); parity and stop bits come by list entry.
LineSettings TestModeSettings(const std::string& baudText, const std::string& dataBitsText, int parityEntry,
                              int stopBitsEntry);
