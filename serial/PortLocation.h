#pragma once

#include <QString>

// The port names the program lists, on every system: COM1 to COM12.
inline constexpr int kListedPortCount = 12;
QString ListedPortName(int number);
bool IsListedPortName(const QString& name);
// The listed name that text is in any letter case ("com3" is COM3); empty for any other text.
QString ListedPortNameLike(const QString& text);

// Where a port name leads on this system, decided in this one place.
//
// A name rfc2217://HOST:PORT leads to that serial port on the network, and so does a
// listed name whose ports-folder entry is a symbolic link to such a name. Otherwise, on Linux a listed name leads to
// its entry in the ports folder when there is one (a link to any serial device), otherwise through a fixed table:
// COM1–4 to /dev/ttyS0–3, COM5–8 to /dev/ttyUSB0–3, COM9–12 to /dev/ttyACM0–3. Any other name is a path. On Windows the
// name is the device as it stands.
struct PortLocation {
    // What the location names: a device path, or a serial port on the network; each kind
    // has its kind of port (MakePort).
    enum class Kind { Device, Network };

    Kind kind = Kind::Device;
    QString name;         // as asked: "COM3", or a path
    QString path;         // what the name stands for: the ports-folder entry, the table's device, the path
    QString linkTarget{}; // where path points, when it is a symbolic link
    QString device{};     // the real device, every link followed, or the network port's URL;
                          // empty when there is none
    // A listed name without an entry: the device is the fixed table's guess, not one the
    // user named.
    bool fromFixedTable = false;

    bool isLink() const { return !linkTarget.isEmpty(); }
    bool exists() const { return !device.isEmpty(); }
    // The device to name to the user: the real one, or, when there is none, what is
    // missing (where the link points rather than the link).
    QString shownDevice() const;
};

PortLocation LocatePort(const QString& nameOrPath);

// $XDG_CONFIG_HOME/Tavrin_Config/ports (by default under ~/.config), whose entries give
// listed names a device of the user's choice.
QString PortsFolder();
