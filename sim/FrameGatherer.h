#pragma once

#include "sim/CommandFrame.h"
#include "sim/SimClock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// A byte from the program with the moment its last bit was in, as the line's rate allows.
struct LineByte {
    std::uint8_t value;
    SimClock::time_point in;
};

struct ReceivedCommand {
    Command command;
    SimClock::time_point completeAt; // when its last byte was in
};

// Splits what the program sends into command frames and data. A byte 02 opens a frame
// that is gathered up to its eleventh byte; if the frame stalls, or its eleven bytes
// are no command, its bytes were data after all. Any other byte is data at once.
class FrameGatherer {
public:
    struct Output {
        std::vector<LineByte> data;
        std::optional<ReceivedCommand> command;
    };

    // stallLimit: how long the frame may wait for its next byte.
    Output add(LineByte byte, SimClock::duration stallLimit);

    // The bytes of a frame that has waited past its limit by now.
    std::vector<LineByte> takeStalled(SimClock::time_point now);
    std::optional<SimClock::time_point> stallDeadline() const;

private:
    std::vector<LineByte> m_frame;
    SimClock::time_point m_deadline;
};

} // namespace sim
