/*
 * Compares the line settings asked for with those a device holds, and works out how long one byte
 * takes on the line.
 */
#include "serial/LineSettings.h"

#include <cstdlib>

std::vector<LineSetting> SettingsNotKept(const LineSettings& wanted, const LineSettings& held)
{
    std::vector<LineSetting> notKept;
    const double drift = std::abs(static_cast<double>(held.baudRate) - wanted.baudRate);
    // With 9600 asked, drift up to 192 counts as kept: 9792 passes, 9800 does not.
    if (drift > wanted.baudRate * 0.02)
        notKept.push_back(LineSetting::BaudRate);
    if (held.byteSize != wanted.byteSize)
        notKept.push_back(LineSetting::DataBits);
    if (held.parity != wanted.parity)
        notKept.push_back(LineSetting::Parity);
    if (held.stopBits != wanted.stopBits)
        notKept.push_back(LineSetting::StopBits);
    return notKept;
}

std::chrono::nanoseconds ByteTime(const LineSettings& settings)
{
    if (settings.baudRate == 0)
        return {};
    const int parityBits = settings.parity == Parity::None ? 0 : 1;
    const int stopBits = settings.stopBits == StopBits::Two ? 2 : 1;
    const long long bits = 1 + settings.byteSize + parityBits + stopBits;
    // Multiplied before dividing: 8N1 at 9600 gives 10 × 10⁹ / 9600 = 1041666 ns.
    return std::chrono::nanoseconds(bits * 1'000'000'000LL / settings.baudRate);
}
