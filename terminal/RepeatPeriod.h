#pragma once

#include "serial/LineSettings.h"

#include <QtGlobal>

#include <array>
#include <chrono>

// How often AutoRepeat sends, and how long each tick collects what comes back.

inline constexpr std::array<std::chrono::milliseconds, 7> kRepeatPeriods{
    std::chrono::milliseconds{100},   std::chrono::milliseconds{200},  std::chrono::milliseconds{500},
    std::chrono::milliseconds{1000},  std::chrono::milliseconds{2000}, std::chrono::milliseconds{5000},
    std::chrono::milliseconds{10000},
};
inline constexpr std::chrono::milliseconds kDefaultRepeatPeriod{1000};

// A tick collects until no byte has come for the quiet time, or at most until the bound.
struct CollectionTimes {
    std::chrono::milliseconds quiet;
    std::chrono::milliseconds bound;

    bool operator==(const CollectionTimes&) const = default;
};

// The bound ends a collection a little before the next tick, which Qt's coarse timer may
// bring up to 5 % early, and leaves time to show the bytes. The quiet time is a tenth of
// a second, or half the bound where that is shorter: long enough for the echo of the
// tick's send to start even on a busy machine. At one second: 100 ms and 850 ms.
CollectionTimes CollectionTimesFor(std::chrono::milliseconds period);

// Whether the echo of bytes sent at a tick comes back within that tick's collection: the
// line carries them and a byte's time more to the module and back.
bool EchoFitsPeriod(qsizetype bytes, const LineSettings& line, std::chrono::milliseconds period);
