/*
 * Records what the simulator saw and did in four lists guarded by one mutex. Each add appends
 * under the lock and then wakes every waiter through one condition variable. Each accessor copies
 * a whole list under the lock. The waits block on that condition until a list is long enough.
 */
#include "sim/ActivityRecord.h"

namespace sim {

std::string DroppedText(const Dropped& dropped)
{
    return "dropped " + std::to_string(dropped.bytes) + " bytes from the "
        + (dropped.from == Dropped::From::Uart ? "UART" : "air") + ": the buffer was full";
}

void ActivityRecord::addReceived(const std::vector<ReceivedByte>& bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_received.insert(m_received.end(), bytes.begin(), bytes.end());
    }
    // Notified after the lock is released, so a woken waiter need not block again on the mutex.
    // Every waiter is woken, since waiters may be watching different lists.
    m_changed.notify_all();
}

void ActivityRecord::addCommand(const CommandSeen& command)
{
    {
        const std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
    }
    m_changed.notify_all();
}

void ActivityRecord::addReply(const ReplySent& reply)
{
    {
        const std::lock_guard lock(m_mutex);
        m_replies.push_back(reply);
    }
    m_changed.notify_all();
}

void ActivityRecord::addDropped(const Dropped& dropped)
{
    {
        const std::lock_guard lock(m_mutex);
        m_dropped.push_back(dropped);
    }
    m_changed.notify_all();
}

std::vector<ReceivedByte> ActivityRecord::received() const
{
    const std::lock_guard lock(m_mutex);
    // A copy made under the lock, so the caller can go through it while other threads keep adding.
    return m_received;
}

std::vector<CommandSeen> ActivityRecord::commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

std::vector<ReplySent> ActivityRecord::replies() const
{
    const std::lock_guard lock(m_mutex);
    return m_replies;
}

std::vector<Dropped> ActivityRecord::dropped() const
{
    const std::lock_guard lock(m_mutex);
    return m_dropped;
}

// Wakes no waiter, since emptying the lists can only put a waited-for count further off.
void ActivityRecord::clear()
{
    const std::lock_guard lock(m_mutex);
    m_received.clear();
    m_commands.clear();
    m_replies.clear();
    m_dropped.clear();
}

// Counts bytes, not calls: adds of 3 and then 4 bytes satisfy a count of 7.
bool ActivityRecord::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitForCount(m_received, count, timeout);
}

bool ActivityRecord::waitForCommands(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitForCount(m_commands, count, timeout);
}

bool ActivityRecord::waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitForCount(m_replies, count, timeout);
}

template <typename Entries>
bool ActivityRecord::waitForCount(const Entries& entries, std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is tested before any wait, so a count already reached (or 0) returns true at
    // once. At the timeout the result is the predicate's last value.
    return m_changed.wait_for(lock, timeout, [&] { return entries.size() >= count; });
}

} // namespace sim
