#pragma once

#include <array>
#include <cstdint>

// The module's seven configuration bytes, in the order they travel on the line
// and stand in the configuration text.
using ModuleConfig = std::array<std::uint8_t, 7>;

enum ConfigField {
    BandCodeField,
    ChannelField,
    InterfaceTypeField,
    BaudCodeField,
    DataBitsField,
    ParityCodeField,
    StopBitsField,
};

// What start-up puts into the configuration text: 400M, channel 110, COM1 TTL, 9600 8N1.
inline constexpr const char* kDefaultConfigText = "046E0004080001";
inline constexpr int kConfigTextLength = 14;
