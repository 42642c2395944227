/*
 * Gives the byte time at the line settings now on the pseudo-terminal, falling back to
 * configuration mode when they are unreadable or rateless.
 */
#include "sim/LineTiming.h"

#include "serial/LineReadback.h"

namespace sim {

SimClock::duration CurrentByteTime(int masterFd)
{
    const std::optional<LineSettings> settings = ReadLineSettings(masterFd);
    if (!settings || settings->baudRate == 0)
        return ByteTime(kConfigurationMode);
    return ByteTime(*settings);
}

} // namespace sim
