#pragma once

#include "terminal/RepeatPeriod.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class Port;
class TrafficRecord;

// What one tick of the test terminal takes from the line, gathered without ever waiting
// on the port: what has arrived since the last showing, then each byte as it arrives,
// until no byte has come for the quiet time, or the bound is reached under a line that
// never falls quiet. Then collected hands the bytes over; the rest waits for the next tick.
// Every byte taken from the port goes into the traffic record as it is taken.
//
// With the tick once a second: 100 ms quiet and an 850 ms bound, which leaves a tenth of a
// second to show the bytes before the next tick and still holds a burst of 100 bytes at
// 1200 baud whole.
class TerminalCollector : public QObject {
    Q_OBJECT

public:
    TerminalCollector(Port& port, TrafficRecord& traffic);

    // The times of the collections to come.
    void setTimes(const CollectionTimes& times);

    // Collects from another port from now on; not while collecting.
    void usePort(Port& port);

    void start();
    bool isCollecting() const { return m_bound.isActive(); }
    // Ends a running collection at once. Returns all that has arrived since the last
    // showing, collected or still waiting in the port.
    QByteArray takeAll();

signals:
    void collected(const QByteArray& bytes);

private:
    void takeArrived();
    QByteArray takeFromPort();
    void finish();

    Port* m_port = nullptr;
    QMetaObject::Connection m_arrivals;
    TrafficRecord& m_traffic;
    QByteArray m_bytes;
    QTimer m_quiet;
    QTimer m_bound;
};
