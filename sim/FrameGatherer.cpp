/*
 * Separates command frames from plain data as line bytes arrive. A start byte while no frame is
 * open begins one, and bytes gather until there are eleven; the whole frame then becomes a
 * command, or is released as data. A frame whose next byte comes after its deadline is released as
 * data before that byte is looked at, and that byte may then start a new frame.
 */
#include "sim/FrameGatherer.h"

#include <algorithm>
#include <utility>

namespace sim {

FrameGatherer::Output FrameGatherer::add(LineByte byte, SimClock::duration stallLimit)
{
    Output output;
    output.data = takeStalled(byte.in);
    if (m_frame.empty() && byte.value != kFrameStart) {
        output.data.push_back(byte);
        return output;
    }
    m_frame.push_back(byte);
    // Each byte renews the deadline, so only a gap longer than stallLimit breaks a frame.
    m_deadline = byte.in + stallLimit;
    if (m_frame.size() < kCommandFrameSize)
        return output;

    const std::vector<LineByte> frame = std::exchange(m_frame, {});
    std::vector<std::uint8_t> values(frame.size());
    std::transform(frame.begin(), frame.end(), values.begin(), [](const LineByte& b) { return b.value; });
    if (const std::optional<Command> command = ParseCommandFrame(values))
        output.command = ReceivedCommand{*command, frame.back().in};
    else
        output.data.insert(output.data.end(), frame.begin(), frame.end());
    return output;
}

std::vector<LineByte> FrameGatherer::takeStalled(SimClock::time_point now)
{
    // At exactly the deadline the frame counts as stalled.
    if (m_frame.empty() || now < m_deadline)
        return {};
    return std::exchange(m_frame, {});
}

std::optional<SimClock::time_point> FrameGatherer::stallDeadline() const
{
    if (m_frame.empty())
        return std::nullopt;
    return m_deadline;
}

} // namespace sim
