#pragma once

#include <QString>

// Where a listed port name ("COM1" … "COM12") leads on this system.
// On Linux a link named like the port in the ports folder wins; otherwise a fixed
// table maps COM1–4 to ttyS0–3, COM5–8 to ttyUSB0–3 and COM9–12 to ttyACM0–3.
// Elsewhere the name is the device.
QString PortsFolder();
QString DevicePathFor(const QString& listedName);
