#pragma once

#include "serial/ByteLink.h"

#include <atomic>

// A port's line that goes quiet once the program is interrupted: nothing more is sent,
// every read is empty at once and no pause is kept, so that an exchange under way ends within a few reads.
class InterruptibleLink : public ByteLink {
public:
    InterruptibleLink(ByteLink& line, const std::atomic<bool>& interrupted)
        : m_line(line)
        , m_interrupted(interrupted)
    {
    }

    void purge(bool transmit, bool receive) override { m_line.purge(transmit, receive); }
    void write(std::span<const std::uint8_t> bytes) override
    {
        if (m_interrupted)
            return;
        m_line.write(bytes);
        ++m_writesSent;
    }
    bool readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait) override
    {
        return !m_interrupted && m_line.readByteWithin(byte, wait);
    }
    // An interrupted run has nothing left to wait for.
    void pause(std::chrono::milliseconds duration) override
    {
        if (!m_interrupted)
            m_line.pause(duration);
    }

    // How many writes went out to the line.
    int writesSent() const { return m_writesSent; }

private:
    ByteLink& m_line;
    const std::atomic<bool>& m_interrupted;
    int m_writesSent = 0;
};
