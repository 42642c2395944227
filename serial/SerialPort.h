#pragma once

#include "ByteLink.h"
#include "LineSettings.h"

#include <QSerialPort>
#include <QString>

// The one serial port of the window. Closed, every operation does nothing: reads are
// empty, writes send nothing, line settings are refused.
class SerialPort : public ByteLink {
public:
    SerialPort();

    enum class OpenFailure { None, NoSuchDevice, NoPermission, InUse, Other };

    // Opens the device that the listed name maps to, exclusively; false when it cannot.
    bool open(const QString& listedName);
    void close();
    bool isOpen() const;

    // Why the last open failed, and the device it tried.
    OpenFailure openFailure() const { return m_openFailure; }
    QString devicePath() const { return m_devicePath; }
    QString openErrorText() const { return m_openErrorText; }

    // Applies the four settings; false when the device refuses or does not keep them.
    bool applyLineSettings(const LineSettings& settings);

    void purge(bool transmit, bool receive) override;
    void write(const std::uint8_t* bytes, std::size_t count) override;
    bool readByte(std::uint8_t& byte) override;

private:
    bool settingsKept(const LineSettings& wanted);
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    // Open as far as the window is concerned. The device below may have gone (unplugged,
    // its far side ended); then it is released, and every operation fails until the next open.
    bool m_open = false;
    OpenFailure m_openFailure = OpenFailure::None;
    QString m_devicePath;
    QString m_openErrorText;
};
