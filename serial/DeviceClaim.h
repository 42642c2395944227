#pragma once

#include "serial/OpenResult.h"

#include <QString>

// The program's own hold on a serial device: taken before Qt Serial Port opens the device,
// kept while it is open.
//
// Linux lets root past a terminal's exclusive mode, and Qt Serial Port clears that mode
// when it closes: as root it would share a device that another program holds, and leave
// that program unprotected afterwards. So the device is first opened in a way that touches
// neither its line nor its settings, and refused when another program holds it: in
// exclusive mode, by an flock (as terminal programs and serial libraries take), or by a
// lock file whose owner still runs. A lock file whose owner has gone is removed. The flock
// taken here stays until release, and keeps out the programs that ask for one.
class DeviceClaim {
public:
    DeviceClaim() = default;
    ~DeviceClaim();
    DeviceClaim(const DeviceClaim&) = delete;
    DeviceClaim& operator=(const DeviceClaim&) = delete;

    // Succeeds when the device was free and is now held; otherwise says why. The result
    // names no device: the caller knows which it asked for.
    OpenResult take(const QString& device);
    // After Qt refused to open the held device, as if it were in use: finds out whether the
    // program ran out of descriptors, or another program came in between.
    OpenResult explainRefusal();
    void release();

private:
    OpenResult fail(OpenResult result);

    int m_fd = -1;
};
