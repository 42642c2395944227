#include "serial/PortReturnWait.h"

#ifdef Q_OS_LINUX
#include "serial/DeviceReturnWatch.h"
#endif

// A device is waited for through file notifications, on Linux. A port on the network has
// no file to watch: it is not waited for.
std::unique_ptr<PortReturnWait> MakePortReturnWait(const PortLocation& location)
{
#ifdef Q_OS_LINUX
    if (location.kind == PortLocation::Kind::Device)
        return DeviceReturnWatch::make(location);
#else
    Q_UNUSED(location);
#endif
    return nullptr;
}
