#pragma once

#include "serial/ByteLink.h"
#include "serial/LineSettings.h"
#include "serial/OpenFailure.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

#ifdef Q_OS_LINUX
#include "serial/DeviceClaim.h"
#endif

// The one serial port of the window. Closed, every operation does nothing: reads are
// empty, writes send nothing, line settings are refused.
//
// Two ways to use it: the module exchanges read and write through ByteLink and wait on
// the line; the test terminal sends and takes what has arrived without ever waiting,
// told by bytesArrived when there is something to take.
class SerialPort : public QObject, public ByteLink {
    Q_OBJECT

public:
    explicit SerialPort(QObject* parent = nullptr);

    // Opens the device that a listed name or a path leads to, exclusively; false when it
    // cannot. A device that another program holds is left as it is: its line, its settings
    // and that program's hold.
    bool open(const QString& name);
    void close();
    bool isOpen() const;

    // Why the last open failed, and the device it tried (or, once open, the device in use).
    OpenFailure openFailure() const { return m_openFailure; }
    QString devicePath() const { return m_devicePath; }
    // More on why: for a port in use, the lock file that holds it when one does; for
    // another failure, the system's words.
    QString openErrorText() const { return m_openErrorText; }

    // Applies the four settings; false when the device refuses or does not keep any of
    // them, and then the line keeps the settings it held before the call.
    bool applyLineSettings(const LineSettings& settings);

    void purge(bool transmit, bool receive) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait) override;
    // Whether the device has hung up under the open port: unplugged, or its far side closed.
    bool hungUp() const;

    // Queues the bytes; they go out as the line takes them, in order.
    void send(const QByteArray& bytes);
    // Everything that has arrived and not been read yet.
    QByteArray takeArrived();

signals:
    void bytesArrived();
    // The device went away while open (unplugged, or its far side ended). Sent once per
    // open; the device is released at once, and the port counts as open until closed.
    void deviceLost();

private:
    // Lets go of the device; the port may still count as open.
    void release();
    bool setLineSettings(const LineSettings& settings);
    bool settingsKept(const LineSettings& wanted) const;
    // The four settings the device holds now.
    std::optional<LineSettings> heldSettings() const;
    void onError(QSerialPort::SerialPortError error);
    bool deviceGone(QSerialPort::SerialPortError error) const;

    QSerialPort m_port;
#ifdef Q_OS_LINUX
    DeviceClaim m_claim;
#endif
    // Open as far as the window is concerned. The device below may have gone; then it is
    // released, and every operation fails until the next open.
    bool m_open = false;
    // Counts the opens, so that a release meant for one device never reaches the next.
    unsigned m_openCount = 0;
    OpenFailure m_openFailure = OpenFailure::None;
    QString m_devicePath;
    QString m_openErrorText;
};
