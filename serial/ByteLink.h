#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <thread>

// The serial line as the module exchanges use it.
class ByteLink {
public:
    // How long a read waits for a byte unless told otherwise.
    static constexpr std::chrono::milliseconds kReadWait{100};

    virtual ~ByteLink() = default;

    virtual void purge(bool transmit, bool receive) = 0;
    // Hands all bytes to the line before it returns.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // True with a byte when one is waiting or arrives within wait; false is an empty read.
    virtual bool readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait) = 0;
    // Gives the module time, as between a write's acknowledgement and its read-back.
    virtual void pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

    // A read with the usual wait, about 100 ms.
    bool readByte(std::uint8_t& byte) { return readByteWithin(byte, kReadWait); }
};
