/*
 * Runs tavrin-cli as a child process and times it on a steady clock from launch to exit, so
 * start-up is in every figure. A failed run, or one that has not exited within 60 seconds, ends
 * the whole benchmark.
 */
#include "benchmarks/CliTiming.h"

#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

double TimedCliRun(const std::vector<std::string>& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child(TAVRIN_CLI_PATH, arguments);
    const std::optional<int> status = child.waitForExit(std::chrono::seconds(60));
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // A run still going after 60 s leaves status empty, which also compares unequal to 0 and is
    // printed as -1.
    if (status != 0) {
        std::fprintf(stderr, "tavrin-cli failed (%d):\n%s%s", status.value_or(-1), child.standardOutput().c_str(),
                     child.standardError().c_str());
        std::exit(1);
    }
    return elapsed.count();
}

double TimedCliWrite(const std::vector<std::string>& ports, int channel)
{
    std::vector<std::string> arguments{"write"};
    arguments.insert(arguments.end(), ports.begin(), ports.end());
    arguments.insert(arguments.end(), {"--channel", std::to_string(channel)});
    return TimedCliRun(arguments);
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper middle value: of 4 sorted times, index 2. Empty input
    // is not allowed.
    return times[times.size() / 2];
}
