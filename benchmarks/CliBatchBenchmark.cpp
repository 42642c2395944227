// Times one tavrin-cli write of 12, 32 and 64 simulated modules against one write of a
// single module, in the same run: with every port on its own thread, a batch should take
// hardly longer than one. Each write reads the module, writes it and reads it back; the
// program's start is in every figure. COM1 to COM12 are linked in a ports folder; the
// modules beyond are named by their device paths.
//
// First one port's read and write against a module that answers at once, each set against
// the least the line itself needs at 9600 baud, and against the figures of the build before
// the quiet-line wait learnt what the program knows of the line.
//
// Usage: cli_batch_benchmark [rounds]

#include "benchmarks/CliTiming.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ScopedConfigHome.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBatchSizes[] = {1, 12, 32, 64};
constexpr int kListedPorts = 12;

// A byte at 9600 baud, 8N1, and the least time the line needs: a read is the 11-byte
// command and the 8-byte reply; a write is that read, the write command, the 3-byte
// acknowledgement, the 200 ms the module is given, and the read-back.
constexpr double kByteMs = 10.0 / 9.6;
constexpr double kLineReadMs = 19 * kByteMs;
constexpr double kLineWriteMs = kLineReadMs + 14 * kByteMs + 200 + kLineReadMs;

// One port against a module that answers at once: the medians of the build before the
// quiet-line wait took what the program knows of the line into account (5 ms of quiet before
// every command), on a two-core machine shared with other work, runs of that build and of
// the next taking turns. The next gave read 49.2 ms, write 286.9 ms in the same runs.
constexpr double kReadMsBefore = 50.0;
constexpr double kWriteMsBefore = 294.2;

void PrintOnePort(const char* command, const std::vector<double>& times, double lineMs, double beforeMs, double target)
{
    const double median = Median(times);
    std::printf("%s, 1 port, no processing delay: median %6.1f ms = %.2f x the line's %5.1f ms (before: %6.1f ms = "
                "%.2f x; target at most %.2f x)\n",
                command, median, median / lineMs, lineMs, beforeMs, beforeMs / lineMs, target);
}

// One port's read and write, each run `runs` times, against a module that answers at once,
// alone on the machine: the simulators of the batches would take their share of it.
bool TimeOnePort(int runs)
{
    sim::Options atOnce;
    atOnce.processingDelay = std::chrono::milliseconds(0);
    sim::ModuleSimulator module(atOnce);
    if (!module.start()) {
        std::fprintf(stderr, "cannot start a simulator: %s\n", module.startError().message().c_str());
        return false;
    }
    std::vector<double> reads;
    std::vector<double> writes;
    for (int run = 0; run < runs; ++run) {
        reads.push_back(TimedCliRun({"read", module.devicePath()}));
        writes.push_back(TimedCliRun({"write", module.devicePath(), "--channel", std::to_string(run % 90 + 1)}));
    }
    PrintOnePort("read ", reads, kLineReadMs, kReadMsBefore, 1.5);
    PrintOnePort("write", writes, kLineWriteMs, kWriteMsBefore, 1.04);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr int kModules = kBatchSizes[std::size(kBatchSizes) - 1];

    ScopedConfigHome configHome;
    if (!TimeOnePort(4 * rounds))
        return 1;

    std::vector<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::vector<std::unique_ptr<sim::PortLink>> links;
    std::vector<std::string> ports;
    for (int number = 1; number <= kModules; ++number) {
        modules.push_back(std::make_unique<sim::ModuleSimulator>());
        if (!modules.back()->start()) {
            std::fprintf(stderr, "cannot start a simulator: %s\n", modules.back()->startError().message().c_str());
            return 1;
        }
        if (number > kListedPorts) {
            ports.push_back(modules.back()->devicePath());
            continue;
        }
        ports.push_back("COM" + std::to_string(number));
        links.push_back(std::make_unique<sim::PortLink>(ports.back(), modules.back()->devicePath()));
    }

    std::vector<std::vector<double>> times(std::size(kBatchSizes));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t size = 0; size < std::size(kBatchSizes); ++size) {
            // A channel of its own each time, so that every write changes the modules.
            const int channel = static_cast<int>((round * std::size(kBatchSizes) + size) % 90) + 1;
            times[size].push_back(TimedCliWrite({ports.begin(), ports.begin() + kBatchSizes[size]}, channel));
        }
    }
    const double one = Median(times[0]);
    for (std::size_t size = 0; size < std::size(kBatchSizes); ++size) {
        std::printf("write, %2d port(s): median %6.1f ms  best %6.1f ms  worst %6.1f ms", kBatchSizes[size],
                    Median(times[size]), *std::min_element(times[size].begin(), times[size].end()),
                    *std::max_element(times[size].begin(), times[size].end()));
        if (size == 0)
            std::printf("  (%d rounds)\n", rounds);
        else
            std::printf("  ratio %.2f (target at most 1.20)\n", Median(times[size]) / one);
    }
    return 0;
}
