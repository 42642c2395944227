#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace sim {

// How data crosses the air between modules. The defaults are those of a typical module of
// this kind at its factory settings: packets of up to 64 bytes (the radio's buffer), cut
// when the UART falls quiet for three byte times, 9600 bits per second on the air, 10 ms
// for the preamble, the sync word and the receiver's own handling, and 512 bytes of
// memory each way between the UART and the radio.
struct AirOptions {
    std::size_t packetSize = 64;
    // The most a module holds of its UART's data until the air has carried it, and of the
    // air's until its UART has sent it on; what comes while it is full is dropped.
    std::size_t bufferSize = 512;
    std::size_t pauseBytes = 3;
    std::size_t airRate = 9600; // bits per second
    std::chrono::milliseconds latency{10};
    double lossPercent = 0;    // of the packets, each receiver drawn on its own
    double corruptPercent = 0; // of the packets that arrive: one byte is changed
    std::size_t seed = 1;
    // Each module also echoes what it is sent, as a lone module does.
    bool echo = false;
};

} // namespace sim
