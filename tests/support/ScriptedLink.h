#pragma once

#include "serial/ByteLink.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// A module on a scripted line. Each read takes the next step of the script: a byte that
// arrives, or a read that comes back empty, however long it was to wait. Once the script is
// used up every read is empty. Every call is recorded with its time (and a read or a pause
// with its wait), so a test can check the whole exchange.
class ScriptedLink : public ByteLink {
public:
    enum class CallKind { Purge, Write, Read, Pause };

    struct Call {
        CallKind kind;
        bool purgeTransmit = false;
        bool purgeReceive = false;
        std::vector<std::uint8_t> written;
        bool gotByte = false;
        std::uint8_t byte = 0;
        std::chrono::milliseconds wait{0}; // of a read or a pause
        std::chrono::steady_clock::time_point at;
    };

    // Bytes that arrive one per read.
    ScriptedLink& thenBytes(std::initializer_list<std::uint8_t> bytes);
    ScriptedLink& thenBytes(const std::vector<std::uint8_t>& bytes);
    // Reads that find nothing within their timeout.
    ScriptedLink& thenEmptyReads(int count);
    // Bytes already waiting in the receive buffer: read like any others, but a purge of the
    // receive buffer that comes before them throws them away.
    ScriptedLink& thenWaitingBytes(std::initializer_list<std::uint8_t> bytes);

    void purge(bool transmit, bool receive) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait) override;
    // Recorded, not slept: the script takes no time.
    void pause(std::chrono::milliseconds duration) override;

    const std::vector<Call>& calls() const { return m_calls; }
    // The calls as text, e.g. "purge tx rx", "write 02 30 … 03", "read 4F", "read -",
    // "pause 200 ms"; a read with another wait than the usual one says so: "read - within 5 ms".
    std::vector<std::string> transcript() const;
    int readCount() const;
    std::size_t unreadSteps() const { return m_script.size(); }

private:
    struct Step {
        bool hasByte;
        std::uint8_t byte;
        bool waiting; // dropped by a receive purge
    };

    Call& record(CallKind kind);

    std::deque<Step> m_script;
    std::vector<Call> m_calls;
};

// "02 31 C0" for three bytes: the form the transcript uses.
std::string HexList(std::span<const std::uint8_t> bytes);
