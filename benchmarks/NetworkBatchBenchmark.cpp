// Times tavrin-cli writes through ser2net on 127.0.0.1 against the same write on a local
// pseudo-terminal, in the same run: one module on its pseudo-terminal, one module behind
// ser2net (the network port's own cost; target within 1.1 times the local one), and
// twelve modules behind one ser2net written at once (target within 1.2 times one). Each
// write reads the module, writes it and reads it back; the program's start is in every
// figure.
//
// Usage: network_batch_benchmark [rounds]

#include "benchmarks/CliTiming.h"
#include "sim/ModuleSimulator.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/Ser2net.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kServed = 12;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    ScopedConfigHome configHome;
    // The first module is written on its pseudo-terminal; the others behind ser2net.
    std::vector<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::vector<std::string> served;
    for (int number = 0; number <= kServed; ++number) {
        modules.push_back(std::make_unique<sim::ModuleSimulator>());
        if (!modules.back()->start()) {
            std::fprintf(stderr, "cannot start a simulator: %s\n", modules.back()->startError().message().c_str());
            return 1;
        }
        if (number > 0)
            served.push_back(modules.back()->devicePath());
    }
    const Ser2net server(served, configHome.path());
    if (!server.started()) {
        std::fprintf(stderr, "%s\n", server.error().c_str());
        return 1;
    }
    std::vector<std::string> urls;
    for (int index = 0; index < kServed; ++index)
        urls.push_back(server.url(static_cast<std::size_t>(index)));

    struct Batch {
        const char* name;
        std::vector<std::string> ports;
        std::vector<double> times;
    };
    Batch batches[] = {{"local pseudo-terminal, 1 port ", {modules[0]->devicePath()}, {}},
                       {"through ser2net,       1 port ", {urls[0]}, {}},
                       {"through ser2net,      12 ports", urls, {}}};
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t batch = 0; batch < std::size(batches); ++batch) {
            // A channel of its own each time, so that every write changes the modules.
            const int channel = static_cast<int>((round * std::size(batches) + batch) % 90) + 1;
            batches[batch].times.push_back(TimedCliWrite(batches[batch].ports, channel));
        }
    }
    for (const Batch& batch : batches)
        std::printf("write, %s: median %6.1f ms  best %6.1f ms  worst %6.1f ms\n", batch.name, Median(batch.times),
                    *std::min_element(batch.times.begin(), batch.times.end()),
                    *std::max_element(batch.times.begin(), batch.times.end()));
    const double local = Median(batches[0].times);
    const double one = Median(batches[1].times);
    std::printf("one port through ser2net / local: %.2f (target at most 1.10)\n", one / local);
    std::printf("twelve ports through ser2net / one: %.2f (target at most 1.20)  (%d rounds)\n",
                Median(batches[2].times) / one, rounds);
    return 0;
}
