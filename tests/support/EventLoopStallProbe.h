#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// How long the event loop of the thread that makes the probe leaves an event waiting, as
// a click would wait: a timer falls due every few milliseconds for as long as the probe
// lives, and each time notes how late it came.
class EventLoopStallProbe {
public:
    using Clock = std::chrono::steady_clock;

    EventLoopStallProbe();

    // Called as soon as a wait longer than every wait before has ended, while what caused
    // it can still be looked into.
    void onNewLongest(std::function<void()> call) { m_onNewLongest = std::move(call); }

    // The longest wait so far, and how many times the probe looked.
    std::chrono::microseconds longest() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(m_longestEnd - m_longestStart);
    }
    long looks() const { return m_looks; }

    // What the thread did from the look before the longest wait to its end.
    struct ThreadUsage {
        std::chrono::microseconds cpu{};
        long voluntarySwitches = 0; // it slept
        long forcedSwitches = 0;    // it was taken off the processor
        long pageFaults = 0;
    };
    const ThreadUsage& usageOverLongest() const { return m_usageOverLongest; }
    // When the longest wait began (the timer fell due) and ended (the timer came).
    Clock::time_point longestStart() const { return m_longestStart; }
    Clock::time_point longestEnd() const { return m_longestEnd; }

private:
    void rearm();

    QTimer m_timer;
    Clock::time_point m_dueAt;
    Clock::time_point m_longestStart;
    Clock::time_point m_longestEnd;
    long m_looks = 0;
    ThreadUsage m_usageAtLastLook;
    ThreadUsage m_usageOverLongest;
    std::function<void()> m_onNewLongest;
};
