// Counts how often the window wakes when it has nothing to do. The program runs as a user
// runs it (offscreen here) with COM1 linked to tavrin-sim, in two states, each for a while:
//   idle:    the port open, nothing asked of it (the ports folder watched already, for a
//            link made anew);
//   waiting: the module has gone away, the "disconnected" message is up, and the window
//            waits for the device to come back (the port let go, its file notifications
//            confirmed set).
// A wake-up is a sleep of one of the program's threads that something ended: a voluntary
// switch off the processor, as the kernel counts them in /proc. (Being taken off the
// processor by another program is not a wake-up, and depends on the machine's load.)
//
// Usage: idle_wakeup_benchmark [seconds per state]   (default 30)

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedConfigHome.h"

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Before each count: what start-up or the loss set going ends, Qt's pooled threads among
// it (they end after half a minute of idleness).
constexpr std::chrono::seconds kSettle{35};

// Each thread's sleeps so far.
std::map<std::string, long> Sleeps(pid_t pid)
{
    std::map<std::string, long> sleeps;
    for (const fs::directory_entry& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:"))
                sleeps[task.path().filename().string()] = std::atol(line.substr(line.find(':') + 1).c_str());
        }
    }
    return sleeps;
}

// The inotify watches the process holds.
int InotifyWatches(pid_t pid)
{
    int watches = 0;
    for (const fs::directory_entry& fd : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fdinfo")) {
        std::ifstream info(fd.path());
        for (std::string line; std::getline(info, line);)
            watches += line.starts_with("inotify wd:") ? 1 : 0;
    }
    return watches;
}

// Whether the process holds the device open.
bool HoldsOpen(pid_t pid, const std::string& device)
{
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd")) {
        if (fs::read_symlink(fd.path(), error) == device)
            return true;
    }
    return false;
}

template <typename Condition> bool WaitFor(Condition condition)
{
    for (int i = 0; i < 100; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Counted thread by thread: a thread that ends takes its count along, which a sum over the
// process would lose.
double WakeupsPerSecond(pid_t pid, int seconds)
{
    const std::map<std::string, long> before = Sleeps(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    long wakeups = 0;
    for (const auto& [thread, count] : Sleeps(pid)) {
        const auto earlier = before.find(thread);
        wakeups += count - (earlier == before.end() ? 0 : earlier->second);
    }
    return static_cast<double>(wakeups) / seconds;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const ScopedConfigHome configHome;
    ChildProcess simulator(TAVRIN_SIM_PATH, {"--link", "COM1"});
    const std::optional<std::string> deviceLine = simulator.readLine(std::chrono::seconds(5)); // "device PATH"
    if (!deviceLine || !simulator.readLine(std::chrono::seconds(5)))
        Fail("tavrin-sim did not start");
    const std::string device = deviceLine->substr(deviceLine->find(' ') + 1);

    ChildProcess window(TAVRIN_CONFIG_PATH, {});
    const pid_t pid = window.pid();
    if (!WaitFor([&] { return HoldsOpen(pid, device); }))
        Fail("the window did not open COM1");
    std::this_thread::sleep_for(kSettle);
    const int idleWatches = InotifyWatches(pid);
    const double idle = WakeupsPerSecond(pid, seconds);

    simulator.sendSignal(SIGTERM);
    if (!WaitFor([&] { return !HoldsOpen(pid, device) && InotifyWatches(pid) > 0; }))
        Fail("the window did not start waiting for the device");
    std::this_thread::sleep_for(kSettle);
    const int watches = InotifyWatches(pid);
    const double waiting = WakeupsPerSecond(pid, seconds);

    std::printf("idle    %3d s: %5.2f wake-ups per second, the port open, %d folders watched\n", seconds, idle,
                idleWatches);
    std::printf("waiting %3d s: %5.2f wake-ups per second, %d folders watched for the device\n", seconds, waiting,
                watches);
    return 0;
}
