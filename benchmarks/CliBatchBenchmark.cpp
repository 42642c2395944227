// Times one tavrin-cli write of 12, 32 and 64 simulated modules against one write of a
// single module, in the same run: with every port on its own thread, a batch should take
// hardly longer than one. Each write reads the module, writes it and reads it back; the
// program's start is in every figure. COM1 to COM12 are linked in a ports folder; the
// modules beyond are named by their device paths.
//
// Usage: cli_batch_benchmark [rounds]

#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedConfigHome.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kBatchSizes[] = {1, 12, 32, 64};
constexpr int kListedPorts = 12;

// One write of the ports to the channel given; its time, or a message and exit on failure.
double TimedWrite(const std::vector<std::string>& ports, int channel)
{
    std::vector<std::string> arguments{"write"};
    arguments.insert(arguments.end(), ports.begin(), ports.end());
    arguments.insert(arguments.end(), {"--channel", std::to_string(channel)});
    const auto start = Clock::now();
    ChildProcess child(TAVRIN_CLI_PATH, arguments);
    const std::optional<int> status = child.waitForExit(std::chrono::seconds(60));
    const double elapsed = Milliseconds(Clock::now() - start).count();
    if (status != 0) {
        std::fprintf(stderr, "tavrin-cli failed (%d):\n%s%s", status.value_or(-1), child.standardOutput().c_str(),
                     child.standardError().c_str());
        std::exit(1);
    }
    return elapsed;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr int kModules = kBatchSizes[std::size(kBatchSizes) - 1];

    ScopedConfigHome configHome;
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
            times[size].push_back(TimedWrite({ports.begin(), ports.begin() + kBatchSizes[size]}, channel));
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
