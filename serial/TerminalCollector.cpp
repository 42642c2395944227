/*
 * Gathers a burst of bytes from a SerialPort. start() clears the buffer and arms both single-shot
 * timers; each non-empty arrival restarts the quiet timer. Whichever timer fires first emits
 * collected, and takeAll() ends the collection early.
 */
#include "serial/TerminalCollector.h"

#include "serial/SerialPort.h"

#include <utility>

TerminalCollector::TerminalCollector(SerialPort& port)
    : m_port(port)
{
    for (QTimer* timer : {&m_quiet, &m_bound}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &TerminalCollector::finish);
    }
    m_quiet.setInterval(kQuietTime);
    m_bound.setInterval(kBound);
    // Bytes arriving while not collecting stay in the port for takeAll or the next start.
    connect(&m_port, &SerialPort::bytesArrived, this, [this] {
        if (isCollecting())
            takeArrived();
    });
}

void TerminalCollector::start()
{
    m_bytes.clear();
    m_bound.start();
    m_quiet.start();
    takeArrived();
}

QByteArray TerminalCollector::takeAll()
{
    m_quiet.stop();
    m_bound.stop();
    // Adds anything still waiting in the port to what was already gathered.
    return std::exchange(m_bytes, QByteArray()) + m_port.takeArrived();
}

void TerminalCollector::takeArrived()
{
    const QByteArray more = m_port.takeArrived();
    if (more.isEmpty())
        return;
    m_bytes += more;
    // Only a non-empty read restarts the quiet timer.
    m_quiet.start();
}

void TerminalCollector::finish()
{
    m_quiet.stop();
    m_bound.stop();
    emit collected(std::exchange(m_bytes, QByteArray()));
}
