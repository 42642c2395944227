#include "sim/LineTiming.h"

#include "serial/LineReadback.h"

namespace sim {

SimClock::duration ByteTime(const LineSettings& settings)
{
    const int parityBits = settings.parity == Parity::None ? 0 : 1;
    const int stopBits = settings.stopBits == StopBits::Two ? 2 : 1;
    const long long bits = 1 + settings.byteSize + parityBits + stopBits;
    return std::chrono::nanoseconds(bits * 1'000'000'000LL / settings.baudRate);
}

SimClock::duration CurrentByteTime(int masterFd)
{
    const std::optional<LineSettings> settings = ReadLineSettings(masterFd);
    if (!settings || settings->baudRate == 0)
        return ByteTime(kConfigurationMode);
    return ByteTime(*settings);
}

} // namespace sim
