/*
 * Replays a queue of scripted steps to ByteLink reads while logging every call with a timestamp.
 * The builder methods append steps, and purge may drop steps marked waiting. transcript and
 * readCount turn the log into text or a count for assertions.
 */
#include "tests/support/ScriptedLink.h"

#include <cstdio>

// Each byte becomes two uppercase hex digits, separated by single spaces: {0x02, 0x31, 0xC0} gives
// "02 31 C0", and an empty span gives an empty string.
std::string HexList(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        if (i > 0)
            text += ' ';
        text += digits;
    }
    return text;
}

ScriptedLink& ScriptedLink::thenBytes(std::initializer_list<std::uint8_t> bytes)
{
    return thenBytes(std::vector<std::uint8_t>(bytes));
}

ScriptedLink& ScriptedLink::thenBytes(const std::vector<std::uint8_t>& bytes)
{
    for (std::uint8_t byte : bytes)
        m_script.push_back({true, byte, false});
    return *this;
}

ScriptedLink& ScriptedLink::thenEmptyReads(int count)
{
    // A count of zero or less appends nothing.
    for (int i = 0; i < count; ++i)
        m_script.push_back({false, 0, false});
    return *this;
}

ScriptedLink& ScriptedLink::thenWaitingBytes(std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        m_script.push_back({true, byte, true});
    return *this;
}

// The reference points into m_calls and holds only until the next record, since emplace_back may
// move the elements.
ScriptedLink::Call& ScriptedLink::record(CallKind kind)
{
    Call& call = m_calls.emplace_back();
    call.kind = kind;
    call.at = std::chrono::steady_clock::now();
    return call;
}

void ScriptedLink::purge(bool transmit, bool receive)
{
    Call& call = record(CallKind::Purge);
    call.purgeTransmit = transmit;
    call.purgeReceive = receive;
    if (receive) {
        // Only waiting steps at the front are dropped: one empty read or plain byte ahead of them
        // shields everything after it.
        while (!m_script.empty() && m_script.front().waiting)
            m_script.pop_front();
    }
}

void ScriptedLink::write(std::span<const std::uint8_t> bytes)
{
    record(CallKind::Write).written.assign(bytes.begin(), bytes.end());
}

bool ScriptedLink::readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait)
{
    Call& call = record(CallKind::Read);
    call.wait = wait;
    // Every read is logged, even past the end of the script; an empty step is used up but leaves
    // byte unchanged.
    if (m_script.empty())
        return false;
    const Step step = m_script.front();
    m_script.pop_front();
    if (!step.hasByte)
        return false;
    byte = step.byte;
    call.gotByte = true;
    call.byte = step.byte;
    return true;
}

void ScriptedLink::pause(std::chrono::milliseconds duration)
{
    record(CallKind::Pause).wait = duration;
}

std::vector<std::string> ScriptedLink::transcript() const
{
    std::vector<std::string> lines;
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case CallKind::Purge: {
            std::string line = "purge";
            if (call.purgeTransmit)
                line += " tx";
            if (call.purgeReceive)
                line += " rx";
            lines.push_back(line);
            break;
        }
        case CallKind::Write: lines.push_back("write " + HexList(call.written)); break;
        case CallKind::Read: {
            std::string line = call.gotByte ? "read " + HexList({&call.byte, 1}) : "read -";
            // kReadWait is the usual wait, so only other waits appear in the line.
            if (call.wait != kReadWait)
                line += " within " + std::to_string(call.wait.count()) + " ms";
            lines.push_back(line);
            break;
        }
        case CallKind::Pause: lines.push_back("pause " + std::to_string(call.wait.count()) + " ms"); break;
        }
    }
    return lines;
}

// Empty reads count as reads too.
int ScriptedLink::readCount() const
{
    int count = 0;
    for (const Call& call : m_calls) {
        if (call.kind == CallKind::Read)
            ++count;
    }
    return count;
}
