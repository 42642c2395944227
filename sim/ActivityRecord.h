#pragma once

#include "sim/CommandFrame.h"
#include "sim/SimClock.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct CommandSeen {
    CommandKind kind;
    // When its last byte was in, as the line's rate allows: eleven byte times after its
    // first byte came when the program sent it at once.
    SimClock::time_point completeAt;
};

struct ReplySent {
    std::vector<std::uint8_t> bytes;
    SimClock::time_point firstWritten;
    SimClock::time_point lastWritten;
};

// Bytes a module dropped because its buffer was full, since it last told of such bytes.
struct Dropped {
    enum class From { Uart, Air };
    From from; // the UART's data on its way to the air, or the air's on its way to the UART
    std::size_t bytes;
};

// "dropped 96 bytes from the UART: the buffer was full"
std::string DroppedText(const Dropped& dropped);

// What the simulator saw and did, for tests to look at. Safe to use from any thread;
// the accessors return copies.
class ActivityRecord {
public:
    void addReceived(const std::vector<ReceivedByte>& bytes);
    void addCommand(const CommandSeen& command);
    void addReply(const ReplySent& reply);
    void addDropped(const Dropped& dropped);

    std::vector<ReceivedByte> received() const;
    std::vector<CommandSeen> commands() const;
    std::vector<ReplySent> replies() const;
    std::vector<Dropped> dropped() const;
    void clear();

    // Each waits until at least count entries are recorded; false if the timeout passes first.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForCommands(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    template <typename Entries>
    bool waitForCount(const Entries& entries, std::size_t count, std::chrono::milliseconds timeout) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ReceivedByte> m_received;
    std::vector<CommandSeen> m_commands;
    std::vector<ReplySent> m_replies;
    std::vector<Dropped> m_dropped;
};

} // namespace sim
