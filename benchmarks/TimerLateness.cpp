// A reference for the event-loop stall figures of terminal_stream_benchmark: one thread on
// each processor sleeps 5 ms at a time, as plainly as a C loop does, and notes how late each
// wake-up comes. A stall of the window at a moment when these sleepers were late as well
// belongs to the machine, not to the window. Runs until SIGTERM or SIGINT, then prints:
//   cpu N longest MS
//   late CPU DUE WOKE      every wake-up 2 ms late or more, in seconds of the monotonic clock

#include <atomic>
#include <chrono>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kSleep{5};
constexpr std::chrono::milliseconds kWorthNoting{2};

struct Late {
    Clock::time_point due;
    Clock::time_point woke;
};

struct Sleeper {
    int cpu = 0;
    Clock::duration longest{};
    std::vector<Late> late;
};

std::atomic<bool> g_stop{false};

void SleepOn(Sleeper& sleeper)
{
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(sleeper.cpu, &only);
    pthread_setaffinity_np(pthread_self(), sizeof only, &only);
    const timespec sleep{0, std::chrono::nanoseconds(kSleep).count()};
    while (!g_stop.load(std::memory_order_relaxed)) {
        const Clock::time_point due = Clock::now() + kSleep;
        clock_nanosleep(CLOCK_MONOTONIC, 0, &sleep, nullptr);
        const Clock::time_point woke = Clock::now();
        sleeper.longest = std::max(sleeper.longest, woke - due);
        if (woke - due >= kWorthNoting)
            sleeper.late.push_back({due, woke});
    }
}

double Seconds(Clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

} // namespace

int main()
{
    // Only this thread takes the signals that end the run.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<Sleeper> sleepers;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            sleepers.push_back({cpu, {}, {}});
    }
    std::vector<std::thread> threads;
    for (Sleeper& sleeper : sleepers)
        threads.emplace_back(SleepOn, std::ref(sleeper));
    std::printf("started\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&ending, &signal);
    g_stop = true;
    for (std::thread& thread : threads)
        thread.join();
    for (const Sleeper& sleeper : sleepers) {
        std::printf("cpu %d longest %.3f\n", sleeper.cpu,
                    std::chrono::duration<double, std::milli>(sleeper.longest).count());
        for (const Late& late : sleeper.late)
            std::printf("late %d %.6f %.6f\n", sleeper.cpu, Seconds(late.due), Seconds(late.woke));
    }
    return 0;
}
