#include "tests/support/EventLoopStallProbe.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds kInterval{5};

} // namespace

EventLoopStallProbe::EventLoopStallProbe()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const std::chrono::nanoseconds late = std::chrono::nanoseconds(m_clock.nsecsElapsed()) - m_dueAt;
        m_longest = std::max(m_longest, std::chrono::duration_cast<std::chrono::microseconds>(late));
        ++m_looks;
        rearm();
    });
    m_clock.start();
    rearm();
}

void EventLoopStallProbe::rearm()
{
    m_dueAt = std::chrono::nanoseconds(m_clock.nsecsElapsed()) + kInterval;
    m_timer.start(kInterval);
}
