/*
 * Wraps QApplication::notify to time each outermost event handling on the application's thread.
 * Each handling goes into a ring of recent handlings, and the slowest since the last forgetSlowest
 * is kept apart. handledWithin then sums up any span of time from that ring.
 */
#include "tests/support/TimedApplication.h"

#include <QMetaEnum>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr std::size_t kSlowestShown = 4;

} // namespace

TimedApplication::TimedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TimedApplication::notify(QObject* receiver, QEvent* event)
{
    // Events of other threads and events sent from within a handling are not timed apart.
    if (m_depth > 0 || QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    // Noted before the handling, which may delete the receiver and the event.
    Handling handling;
    handling.type = event->type();
    handling.receiverClass = receiver->metaObject()->className();
    handling.parentClass = receiver->parent() ? receiver->parent()->metaObject()->className() : nullptr;
    if (const auto* timer = qobject_cast<const QTimer*>(receiver))
        handling.timerInterval = timer->interval();
    ++m_depth;
    handling.start = Clock::now();
    const bool handled = QApplication::notify(receiver, event);
    handling.end = Clock::now();
    --m_depth;
    // m_next counts every handling and the slot is its value modulo 8192, so once the ring is full
    // the oldest entry is overwritten.
    m_handlings[m_next++ % kKept] = handling;
    // A default m_slowest has zero length, so the first handling that takes any time replaces it.
    if (handling.end - handling.start > m_slowest.end - m_slowest.start)
        m_slowest = handling;
    return handled;
}

TimedApplication::Span TimedApplication::handledWithin(Clock::time_point from, Clock::time_point to) const
{
    Span span;
    for (const Handling& handling : m_handlings) {
        // Slots never filled have no receiver class and are skipped, as are handlings wholly
        // outside the span.
        if (handling.receiverClass == nullptr || handling.end <= from || handling.start >= to)
            continue;
        ++span.handlings;
        // Only the overlapping part counts: a handling from 5 to 15 ms in a span from 10 to 20 ms
        // adds 5 ms.
        span.busy += std::chrono::duration_cast<std::chrono::microseconds>(std::min(handling.end, to)
                                                                           - std::max(handling.start, from));
        span.slowest.push_back(handling);
    }
    std::sort(span.slowest.begin(), span.slowest.end(),
              [](const Handling& a, const Handling& b) { return a.end - a.start > b.end - b.start; });
    span.slowest.resize(std::min(span.slowest.size(), kSlowestShown));
    return span;
}

QByteArray Describe(const TimedApplication::Handling& handling)
{
    QByteArray text = QMetaEnum::fromType<QEvent::Type>().valueToKey(handling.type);
    text += QByteArray(" to ") + handling.receiverClass;
    if (handling.timerInterval >= 0)
        text += " of " + QByteArray::number(handling.timerInterval) + " ms";
    if (handling.parentClass)
        text += QByteArray(" in ") + handling.parentClass;
    return text;
}
