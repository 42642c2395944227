#pragma once

#include "serial/PortLocation.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The wait for a port whose device went away to be back where the user opened it. What
// it waits for is fixed when the user opens the port: the entry of the ports folder, or
// the fixed table's device, that the name led to then. It never falls back on another
// place, so that nothing is opened that the user did not open before.
//
// Made before the port opens and kept while it is open, since what happens meanwhile may
// count: a pseudo-terminal comes back only through a link made anew, and that link may
// already be there when the loss is seen. Each kind of port has its kind of wait.
class PortReturnWait : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The open port's device went away: the wait begins.
    virtual void portLost(const QString& device) = 0;
    // The port is open again at location: the wait ends, ready for the next loss.
    virtual void portBack(const PortLocation& location) = 0;
    virtual bool waiting() const = 0;
    // Where to open the port now, while waiting; none while it is not back.
    virtual std::optional<PortLocation> returned() const = 0;
    // Where the wait looks, to tell the user: the link, or the device.
    virtual QString place() const = 0;

signals:
    // Something changed that may bring the port back: see returned().
    void mayBeBack();
};

// The wait for a port opened at location; none where the program cannot wait for it.
std::unique_ptr<PortReturnWait> MakePortReturnWait(const PortLocation& location);
