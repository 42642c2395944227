#pragma once

#include <atomic>
#include <thread>

// Ctrl+C (SIGINT), SIGTERM and SIGHUP. They are blocked in every thread and taken by a
// thread of their own with sigwait, so that no work is done in a signal handler: a signal
// taken sets the flag, which the port jobs and every other wait look at. SIGPIPE is
// ignored: a write to a closed pipe fails, and the program goes on.
class Interruption {
public:
    // Make it before any other thread starts: threads take over the blocked signals.
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    const std::atomic<bool>& flag() const { return m_interrupted; }
    // The signal that interrupted the program, 0 when none did.
    int signal() const { return m_signal; }

private:
    std::atomic<bool> m_interrupted = false;
    std::atomic<int> m_signal = 0;
    std::atomic<bool> m_closing = false;
    std::thread m_watcher;
};
