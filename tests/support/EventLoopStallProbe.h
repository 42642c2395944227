#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

// How long the event loop of the thread that makes the probe leaves an event waiting, as
// a click would wait: a timer falls due every few milliseconds for as long as the probe
// lives, and each time notes how late it came.
class EventLoopStallProbe {
public:
    EventLoopStallProbe();

    // The longest wait so far, and how many times the probe looked.
    std::chrono::microseconds longest() const { return m_longest; }
    long looks() const { return m_looks; }

private:
    void rearm();

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::chrono::nanoseconds m_dueAt{};
    std::chrono::microseconds m_longest{};
    long m_looks = 0;
};
