/*
 * Gathers a tick's incoming bytes without blocking. start arms both single-shot timers and takes
 * what already waits in the port. During a collection each arrival appends bytes and restarts the
 * quiet timer, and whichever timer fires first calls finish, which emits the bytes. takeAll ends a
 * collection early and adds what still waits in the port.
 */
#include "terminal/TerminalCollector.h"

#include "serial/Port.h"
#include "terminal/TrafficRecord.h"

#include <utility>

TerminalCollector::TerminalCollector(Port& port, TrafficRecord& traffic)
    : m_traffic(traffic)
{
    for (QTimer* timer : {&m_quiet, &m_bound}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &TerminalCollector::finish);
    }
    setTimes(CollectionTimesFor(kDefaultRepeatPeriod));
    usePort(port);
}

void TerminalCollector::setTimes(const CollectionTimes& times)
{
    m_quiet.setInterval(times.quiet);
    m_bound.setInterval(times.bound);
}

void TerminalCollector::usePort(Port& port)
{
    disconnect(m_arrivals);
    m_port = &port;
    m_arrivals = connect(m_port, &Port::bytesArrived, this, [this] {
        // Outside a collection the bytes stay in the port until the next start or takeAll.
        if (isCollecting())
            takeArrived();
    });
}

void TerminalCollector::start()
{
    m_bytes.clear();
    m_bound.start();
    m_quiet.start();
    // Bytes that came before start lead the collection; when none are there, the quiet timer
    // simply runs out.
    takeArrived();
}

QByteArray TerminalCollector::takeAll()
{
    m_quiet.stop();
    m_bound.stop();
    return std::exchange(m_bytes, QByteArray()) + takeFromPort();
}

void TerminalCollector::takeArrived()
{
    const QByteArray more = takeFromPort();
    if (more.isEmpty())
        return;
    m_bytes += more;
    m_quiet.start();
}

QByteArray TerminalCollector::takeFromPort()
{
    const QByteArray bytes = m_port->takeArrived();
    m_traffic.append(TrafficRecord::Direction::In, bytes);
    return bytes;
}

void TerminalCollector::finish()
{
    m_quiet.stop();
    m_bound.stop();
    emit collected(std::exchange(m_bytes, QByteArray()));
}
