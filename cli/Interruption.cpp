#include "cli/Interruption.h"

#include <csignal>
#include <pthread.h>

namespace {

sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

Interruption::Interruption()
{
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
