// Times one tavrin-cli write of twelve simulated modules against one write of a single
// module, in the same run: with every port on its own thread, twelve should take hardly
// longer than one. Each write reads the module, writes it and reads it back; the program's
// start is in both figures.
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

constexpr int kModules = 12;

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
        ports.push_back("COM" + std::to_string(number));
        links.push_back(std::make_unique<sim::PortLink>(ports.back(), modules.back()->devicePath()));
    }

    std::vector<double> one;
    std::vector<double> twelve;
    for (int round = 0; round < rounds; ++round) {
        // A channel of its own each time, so that every write changes the module.
        one.push_back(TimedWrite({ports.front()}, 2 * round + 1));
        twelve.push_back(TimedWrite(ports, 2 * round + 2));
    }
    const double oneMedian = Median(one);
    const double twelveMedian = Median(twelve);
    std::printf("write, 1 port:   median %6.1f ms  best %6.1f ms  worst %6.1f ms  (%d rounds)\n", oneMedian,
                *std::min_element(one.begin(), one.end()), *std::max_element(one.begin(), one.end()), rounds);
    std::printf("write, %d ports: median %6.1f ms  best %6.1f ms  worst %6.1f ms\n", kModules, twelveMedian,
                *std::min_element(twelve.begin(), twelve.end()), *std::max_element(twelve.begin(), twelve.end()));
    std::printf("ratio %.2f (target at most 1.20)\n", twelveMedian / oneMedian);
    return 0;
}
