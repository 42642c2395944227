// Times Read and Config against the simulated module with no processing delay, and prints
// each as a ratio to what the line itself needs at 9600 baud: Read moves 11 + 8 bytes,
// Config 11 + 3 + 11 + 8 bytes and waits 200 ms before its read-back.
//
// Then times the single reads the exchanges are made of: one that finds nothing gives up
// after about a tenth of a second; one that finds a byte waiting, and one on a closed
// port, should return at once.
//
// Usage: exchange_benchmark [rounds]

#include "config/HexCodec.h"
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
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kByteTimeMs = 10.0 * 1000.0 / 9600.0; // start, 8 data, stop
constexpr double kReadMinimumMs = 19 * kByteTimeMs;
constexpr double kConfigMinimumMs = 33 * kByteTimeMs + 200.0;

// With a line minimum, the ratio of the median to it.
void Report(const char* name, std::vector<double> times, double minimumMs = 0)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-13s rounds %zu  median %7.2f ms  best %7.2f ms  worst %7.2f ms", name, times.size(), median,
                times.front(), times.back());
    if (minimumMs > 0)
        std::printf("  line minimum %6.1f ms  ratio %.2f", minimumMs, median / minimumMs);
    std::printf("\n");
}

// prepare runs before each round, outside its time.
std::vector<double> Time(int rounds, const std::function<bool()>& exchange, const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        if (prepare)
            prepare();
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
    if (!port.open(LocatePort("COM1")) || !port.applyLineSettings(kConfigurationMode)) {
        std::fprintf(stderr, "cannot open the simulated port\n");
        return 1;
    }

    ModuleConfig config{};
    HexToBytes(kDefaultConfigText, config, kConfigTextLength);
    Report("Read", Time(rounds, [&] { return ReadModuleConfig(port).ok(); }), kReadMinimumMs);
    Report("Config", Time(rounds, [&] { return WriteModuleConfig(port, config).ok(); }), kConfigMinimumMs);

    std::uint8_t byte = 0;
    Report("empty read", Time(rounds, [&] { return !port.readByte(byte); }));
    Report("waiting byte",
           Time(
               rounds, [&] { return port.readByte(byte) && byte == 'Z'; },
               [&] {
                   const char waiting = 'Z';
                   if (::write(module.masterFd(), &waiting, 1) != 1) {
                       std::perror("write");
                       std::exit(1);
                   }
                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
               }));
    SerialPort closed;
    Report("closed port", Time(rounds, [&] { return !closed.readByte(byte); }));
    return 0;
}
