// Times Read and Config against the simulated module with no processing delay, and prints
// each as a ratio to what the line itself needs at 9600 baud: Read moves 11 + 8 bytes,
// Config 11 + 3 + 11 + 8 bytes and waits 200 ms before its read-back.
//
// Usage: exchange_benchmark [rounds]

#include "config/ModuleProtocol.h"
#include "serial/LineSettings.h"
#include "serial/SerialPort.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ScopedConfigHome.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kByteTimeMs = 10.0 * 1000.0 / 9600.0; // start, 8 data, stop
constexpr double kReadMinimumMs = 19 * kByteTimeMs;
constexpr double kConfigMinimumMs = 33 * kByteTimeMs + 200.0;

void Report(const char* name, std::vector<double> times, double minimumMs)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-6s rounds %zu  median %7.1f ms  best %7.1f ms  worst %7.1f ms  line minimum %6.1f ms  "
                "ratio %.2f\n",
                name, times.size(), median, times.front(), times.back(), minimumMs, median / minimumMs);
}

std::vector<double> Time(int rounds, const std::function<bool()>& exchange)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        if (!exchange()) {
            std::fprintf(stderr, "exchange failed in round %d\n", round);
            std::exit(1);
        }
        times.push_back(Milliseconds(Clock::now() - start).count());
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    ScopedConfigHome configHome;
    sim::ModuleSimulator module(sim::Options{.processingDelay = std::chrono::milliseconds(0)});
    if (!module.start()) {
        std::fprintf(stderr, "cannot start the simulator: %s\n", module.startError().message().c_str());
        return 1;
    }
    sim::PortLink link("COM1", module.devicePath());
    SerialPort port;
    if (!port.open("COM1") || !port.applyLineSettings(kConfigurationMode)) {
        std::fprintf(stderr, "cannot open the simulated port\n");
        return 1;
    }

    ConfigReply reply{};
    Report("Read", Time(rounds, [&] { return ReadModuleConfig(port, reply); }), kReadMinimumMs);
    Report("Config", Time(rounds, [&] { return WriteModuleConfig(port, "046E0004080001") == WriteOutcome::Verified; }),
           kConfigMinimumMs);
    return 0;
}
