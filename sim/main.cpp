// tavrin-sim: a radio module on a pseudo-terminal, for trying the program without one.
#include "sim/CommandLine.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>

int main(int argc, char* argv[])
{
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
    // simulator's thread starts, so that the thread inherits the mask and never takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, signal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The device and link lines come first: a command's line waits until they are out.
    std::mutex output;
    sim::Options options = commandLine.options;
    if (commandLine.verbose) {
        options.onCommand = [&output](const sim::Command& command) {
            const std::lock_guard lock(output);
            std::cout << sim::CommandText(command) << std::endl;
        };
    }
    sim::ModuleSimulator simulator(options);
    std::unique_lock heading(output);
    if (!simulator.start()) {
        std::cerr << "tavrin-sim: cannot open a pseudo-terminal: " << simulator.startError().message() << '\n';
        return 1;
    }
    std::unique_ptr<sim::PortLink> link;
    if (!commandLine.linkName.empty()) {
        try {
            link = std::make_unique<sim::PortLink>(commandLine.linkName, simulator.devicePath());
        } catch (const std::exception& error) {
            std::cerr << "tavrin-sim: cannot link " << commandLine.linkName << ": " << error.what() << '\n';
            return 1;
        }
    }

    std::cout << "device " << simulator.devicePath() << '\n';
    if (link)
        std::cout << "link " << link->path() << '\n';
    std::cout.flush();
    heading.unlock();

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
