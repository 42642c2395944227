/*
 * Counts held bytes against the capacity. Releases are recorded with their time and subtracted
 * only when a later take reaches that time, so room reopens on the simulated clock rather than at
 * the call.
 */
#include "sim/ModuleBuffer.h"

namespace sim {

ModuleBuffer::ModuleBuffer(std::size_t capacity)
    : m_capacity(capacity)
{
}

bool ModuleBuffer::take(SimClock::time_point at)
{
    std::erase_if(m_leaving, [this, at](const std::pair<SimClock::time_point, std::size_t>& leaving) {
        if (leaving.first > at)
            return false;
        m_held -= leaving.second;
        return true;
    });
    if (m_held >= m_capacity)
        return false;
    ++m_held;
    return true;
}

void ModuleBuffer::release(std::size_t count, SimClock::time_point at)
{
    m_leaving.emplace_back(at, count);
}

void ModuleBuffer::clear()
{
    m_held = 0;
    m_leaving.clear();
}

} // namespace sim
