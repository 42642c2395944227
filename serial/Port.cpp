#include "serial/Port.h"

#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"

// Each kind of location has its kind of port; the compiler names a kind left out here.
std::unique_ptr<Port> MakePort(const PortLocation& location)
{
    switch (location.kind) {
    case PortLocation::Kind::Device: return std::make_unique<SerialPort>();
    case PortLocation::Kind::Network: return std::make_unique<NetworkPort>();
    }
    Q_UNREACHABLE();
    return nullptr;
}
