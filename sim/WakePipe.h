#pragma once

namespace sim {

// A pipe that wakes a thread out of poll: the thread polls readFd, others call wake.
// Both ends are non-blocking and closed on exec.
class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // False when the system had no pipe to give.
    bool isOpen() const { return m_readFd >= 0; }
    int readFd() const { return m_readFd; }

    void wake();
    // Takes every wake-up so far, so that the next poll waits again.
    void drain();

private:
    int m_readFd = -1;
    int m_writeFd = -1;
};

} // namespace sim
