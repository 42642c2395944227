#pragma once

#include "serial/Port.h"

#include <QSerialPort>

#include <optional>

#ifdef Q_OS_LINUX
#include "serial/DeviceClaim.h"
#endif

// A serial device on Qt Serial Port: the port of a location that names a device.
class SerialPort : public Port {
    Q_OBJECT

public:
    explicit SerialPort(QObject* parent = nullptr);

    OpenResult open(const PortLocation& location) override;
    void close() override;
    bool isOpen() const override;
    LineSettingsResult applyLineSettings(const LineSettings& settings) override;

    void purge(bool transmit, bool receive) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait) override;
    bool hungUp() const override;

    void send(const QByteArray& bytes) override;
    QByteArray takeArrived() override;

private:
    OpenResult openDevice(const QString& device);
    // Lets go of the device; the port may still count as open.
    void release();
    bool setLineSettings(const LineSettings& settings);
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
};
