#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

enum class Parity : std::uint8_t { None, Odd, Even };
enum class StopBits : std::uint8_t { One, Two };

// The four line settings that the program ever changes.
struct LineSettings {
    std::uint32_t baudRate;
    std::uint8_t byteSize;
    Parity parity;
    StopBits stopBits;

    bool operator==(const LineSettings&) const = default;
};

// How long one byte occupies the line: start bit, data bits, parity bit if any, stop bits.
std::chrono::nanoseconds ByteTime(const LineSettings& settings);

// Configuration mode: what the module speaks for Read and Config.
inline constexpr LineSettings kConfigurationMode{9600, 8, Parity::None, StopBits::One};

enum class LineSetting { BaudRate, DataBits, Parity, StopBits };

// The settings of wanted that a device holding held does not keep, in the order above. A
// baud rate within 2 % of the one asked counts as kept: UARTs divide their clock.
std::vector<LineSetting> SettingsNotKept(const LineSettings& wanted, const LineSettings& held);

// What became of a request for line settings.
struct LineSettingsResult {
    bool accepted = false;
    // What the device held when asked, when that could be read: on a refusal, what it
    // kept instead of the request (the line then goes back to what it held before).
    std::optional<LineSettings> held;

    explicit operator bool() const { return accepted; }
};
