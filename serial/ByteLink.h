#pragma once

#include <cstdint>
#include <span>

// The serial line as the module exchanges use it.
class ByteLink {
public:
    virtual ~ByteLink() = default;

    virtual void purge(bool transmit, bool receive) = 0;
    // Hands all bytes to the line before it returns.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // True with a byte when one is waiting or arrives within about 100 ms; false is an empty read.
    virtual bool readByte(std::uint8_t& byte) = 0;
};
