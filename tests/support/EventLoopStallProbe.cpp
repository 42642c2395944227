/*
 * Measures how late a 5 ms single-shot precise timer fires on this thread's event loop. It keeps
 * the longest wait seen and the thread's resource usage across it. Each firing rearms the timer,
 * so it runs until the probe is destroyed.
 */
#include "tests/support/EventLoopStallProbe.h"

#include <sys/resource.h>

namespace {

constexpr std::chrono::milliseconds kInterval{5};

EventLoopStallProbe::ThreadUsage ThreadUsageNow()
{
    rusage usage{};
    // RUSAGE_THREAD counts only the calling thread, the one whose loop runs the timer.
    getrusage(RUSAGE_THREAD, &usage);
    const auto micros = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    return {micros(usage.ru_utime) + micros(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw,
            usage.ru_minflt + usage.ru_majflt};
}

} // namespace

EventLoopStallProbe::EventLoopStallProbe()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const Clock::time_point now = Clock::now();
        const ThreadUsage usage = ThreadUsageNow();
        // Lateness is measured from when the timer fell due. Example: due at 5 ms and fired at 12
        // ms, a wait of 7 ms replaces a longest of 3 ms.
        if (now - m_dueAt > m_longestEnd - m_longestStart) {
            m_longestStart = m_dueAt;
            m_longestEnd = now;
            m_usageOverLongest
                = {usage.cpu - m_usageAtLastLook.cpu, usage.voluntarySwitches - m_usageAtLastLook.voluntarySwitches,
                   usage.forcedSwitches - m_usageAtLastLook.forcedSwitches,
                   usage.pageFaults - m_usageAtLastLook.pageFaults};
            if (m_onNewLongest)
                m_onNewLongest();
        }
        m_usageAtLastLook = usage;
        ++m_looks;
        rearm();
    });
    rearm();
}

void EventLoopStallProbe::rearm()
{
    m_dueAt = Clock::now() + kInterval;
    m_timer.start(kInterval);
}
