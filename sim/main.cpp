// tavrin-sim: radio modules on pseudo-terminals, for trying the program without one.
#include "serial/StandardStreams.h"
#include "sim/CommandLine.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// One module of the run, and the name it is linked as, if any.
struct LinkedModule {
    std::unique_ptr<sim::ModuleSimulator> simulator;
    std::unique_ptr<sim::PortLink> link;
};

} // namespace

int main(int argc, char* argv[])
{
    HoldClosedStandardStreams();
    const sim::CommandLine commandLine = sim::ParseCommandLine({argv + 1, argv + argc});
    if (!commandLine.error.empty()) {
        std::cerr << "tavrin-sim: " << commandLine.error << "\nTry 'tavrin-sim --help'.\n";
        return 2;
    }
    if (commandLine.showHelp) {
        std::cout << sim::UsageText();
        return 0;
    }
    if (commandLine.showVersion) {
        std::cout << "tavrin-sim " << TAVRIN_VERSION << '\n';
        return 0;
    }

    // The stop signals are taken by sigwait below. They are blocked before the
    // simulators' threads start, so that the threads inherit the mask and never take them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, signal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A module with no link stands alone; two or more share the air.
    std::vector<sim::LinkRequest> links = commandLine.links;
    if (links.empty())
        links.push_back({});
    sim::Air air(commandLine.air);

    // The device and link lines come first: a command's line waits until they are out.
    std::mutex output;
    std::unique_lock heading(output);
    std::vector<LinkedModule> modules;
    for (const sim::LinkRequest& request : links) {
        sim::Options options = commandLine.options;
        options.config = request.config.value_or(options.config);
        options.air = links.size() > 1 ? &air : nullptr;
        // With more than one module, each line names its port.
        const std::string prefix = links.size() > 1 ? request.name + ": " : "";
        if (commandLine.verbose) {
            options.onCommand = [&output, prefix](const sim::Command& command) {
                const std::lock_guard lock(output);
                std::cout << prefix << sim::CommandText(command) << std::endl;
            };
        }
        options.onDropped = [&output, prefix](const sim::Dropped& dropped) {
            const std::lock_guard lock(output);
            std::cout << prefix << sim::DroppedText(dropped) << std::endl;
        };
        LinkedModule& module = modules.emplace_back(LinkedModule{std::make_unique<sim::ModuleSimulator>(options), {}});
        if (!module.simulator->start()) {
            std::cerr << "tavrin-sim: cannot open a pseudo-terminal: " << module.simulator->startError().message()
                      << '\n';
            return 1;
        }
        if (request.name.empty())
            continue;
        try {
            module.link = std::make_unique<sim::PortLink>(request.name, module.simulator->devicePath());
        } catch (const std::exception& error) {
            std::cerr << "tavrin-sim: cannot link " << request.name << ": " << error.what() << '\n';
            return 1;
        }
    }

    for (const LinkedModule& module : modules) {
        std::cout << "device " << module.simulator->devicePath() << '\n';
        if (module.link)
            std::cout << "link " << module.link->path() << '\n';
    }
    std::cout.flush();
    heading.unlock();

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
