// Measures the module simulator that the tests stand on: how closely a Read command's time
// on the line and the reply's own pace follow the byte times of the rate the program has
// set, and how much processor time the simulator spends while the line is idle, held open
// by the program and after the program has closed it.
//
// Usage: simulator_benchmark [rounds]   (default 20)

#include "sim/ModuleSimulator.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/SlaveTerminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

const Bytes kReadCommand{0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03};
constexpr std::size_t kReplySize = 8;
constexpr std::chrono::seconds kIdleTime{5};

struct Rate {
    const char* name;
    speed_t speed;
    int baud;
};

// Start bit, eight data bits, stop bit.
double ByteTimeMs(const Rate& rate)
{
    return 10.0 * 1000.0 / rate.baud;
}

void Report(const Rate& rate, const char* what, std::vector<double> times, double lineMs)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-6s %-18s median %7.2f ms  best %7.2f ms  worst %7.2f ms  byte times %7.2f ms  "
                "median over them %+6.2f ms\n",
                rate.name, what, median, times.front(), times.back(), lineMs, median - lineMs);
}

// The command's time from its first byte in to its last, and the reply's from its first
// byte written to its last.
void MeasurePace(sim::ModuleSimulator& simulator, SlaveTerminal& port, const Rate& rate, int rounds)
{
    port.setSpeed(rate.speed);
    std::vector<double> commandOnLine;
    std::vector<double> replyOnLine;
    for (int round = 0; round < rounds; ++round) {
        simulator.activity().clear();
        port.send(kReadCommand);
        if (port.receive(kReplySize, std::chrono::seconds(3)).size() != kReplySize
            || !simulator.activity().waitForReplies(1, std::chrono::seconds(1))) {
            std::fprintf(stderr, "no reply at %s baud in round %d\n", rate.name, round);
            std::exit(1);
        }
        const sim::SimClock::time_point firstArrival = simulator.activity().received().front().arrival;
        const sim::CommandSeen command = simulator.activity().commands().at(0);
        const sim::ReplySent reply = simulator.activity().replies().at(0);
        commandOnLine.push_back(Milliseconds(command.completeAt - firstArrival).count());
        replyOnLine.push_back(Milliseconds(reply.lastWritten - reply.firstWritten).count());
    }
    Report(rate, "command on line", commandOnLine, static_cast<double>(kReadCommand.size()) * ByteTimeMs(rate));
    Report(rate, "reply's own pace", replyOnLine, static_cast<double>(kReplySize - 1) * ByteTimeMs(rate));
}

// This thread sleeps meanwhile: the processor time is the simulator's. With the line
// closed, the simulator's side reads hang-ups; waiting on them must not make it spin.
void MeasureIdle(const char* what)
{
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(kIdleTime);
    const double cpu = ProcessCpuSeconds() - before;
    std::printf("idle, %-20s %lld s: CPU %5.2f %% of one core\n", what, static_cast<long long>(kIdleTime.count()),
                100.0 * cpu / static_cast<double>(kIdleTime.count()));
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    sim::ModuleSimulator simulator;
    if (!simulator.start()) {
        std::fprintf(stderr, "cannot start the simulator: %s\n", simulator.startError().message().c_str());
        return 1;
    }
    SlaveTerminal port(simulator.devicePath());
    if (!port.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", simulator.devicePath().c_str());
        return 1;
    }

    for (const Rate& rate : {Rate{"1200", B1200, 1200}, Rate{"9600", B9600, 9600}, Rate{"115200", B115200, 115200}})
        MeasurePace(simulator, port, rate, rounds);
    MeasureIdle("the line held open");
    port.close();
    MeasureIdle("the line closed");
    return 0;
}
