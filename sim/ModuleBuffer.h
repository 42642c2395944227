#pragma once

#include "sim/SimClock.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace sim {

// What a module holds of the data from its UART until the air has carried it. A real
// module holds a few hundred bytes and drops what comes while it is full.
class ModuleBuffer {
public:
    explicit ModuleBuffer(std::size_t capacity);

    // Whether a byte coming in at `at` fits; one that fits is held until released.
    bool take(SimClock::time_point at);
    // count of the bytes held are gone from `at` on: their packet's last bit is off the air.
    void release(std::size_t count, SimClock::time_point at);
    void clear();

private:
    const std::size_t m_capacity;
    std::size_t m_held = 0;
    std::vector<std::pair<SimClock::time_point, std::size_t>> m_leaving; // when, how many
};

} // namespace sim
