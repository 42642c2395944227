#pragma once

#include "serial/ByteLink.h"
#include "serial/LineSettings.h"
#include "serial/OpenResult.h"
#include "serial/PortLocation.h"

#include <QByteArray>
#include <QObject>

#include <memory>

// A port that leads to a module: what the window, the terminal and tavrin-cli use, whatever
// carries the bytes. Closed, every operation does nothing: reads are empty, writes send
// nothing, line settings are refused.
//
// Two ways to use it: the module exchanges read and write through ByteLink and wait on
// the line; the test terminal sends and takes what has arrived without ever waiting,
// told by bytesArrived when there is something to take.
//
// A QObject with pure virtual operations, as Qt's own QIODevice is: users connect to the
// signals here, and each kind of port emits them.
class Port : public QObject, public ByteLink {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens what the location leads to, exclusively. A device that another program holds
    // is left as it is: its line, its settings and that program's hold.
    virtual OpenResult open(const PortLocation& location) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Applies the four settings, all or nothing: when the device refuses or does not keep
    // any of them, the line keeps the settings it held before the call.
    virtual LineSettingsResult applyLineSettings(const LineSettings& settings) = 0;

    // Whether the far end has gone under the open port: unplugged, or its far side closed.
    virtual bool hungUp() const = 0;

    // Queues the bytes; they go out as the line takes them, in order.
    virtual void send(const QByteArray& bytes) = 0;
    // Everything that has arrived and not been read yet.
    virtual QByteArray takeArrived() = 0;

signals:
    void bytesArrived();
    // The far end went away while open. Sent once per open; what was held is released at
    // once, and the port counts as open until closed.
    void deviceLost();
};

// A closed port of the kind that serves the location.
std::unique_ptr<Port> MakePort(const PortLocation& location);
