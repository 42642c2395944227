#include "cli/run/Interruption.h"

#include <csignal>
#include <pthread.h>

namespace {

sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP); // a dropped SSH session: the ports still get their records
    return signals;
}

} // namespace

Interruption::Interruption()
{
    // A reader that goes away (a closed pipe) makes writes to it fail instead of ending the
    // program half-way through a write to a module, with the rest of the records unlogged.
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    m_watcher = std::thread([this, signals] {
        int taken = 0;
        sigwait(&signals, &taken);
        if (m_closing)
            return;
        m_signal = taken;
        m_interrupted = true;
    });
}

Interruption::~Interruption()
{
    // The watcher is woken by a signal of its own; told that the program is closing, it sets nothing.
    m_closing = true;
    pthread_kill(m_watcher.native_handle(), SIGTERM);
    m_watcher.join();
}
