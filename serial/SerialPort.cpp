#include "serial/SerialPort.h"

#include "serial/PortLocation.h"

#include <cstdlib>

#ifdef Q_OS_LINUX
#include "serial/LineReadback.h"
#endif
#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

constexpr int kWriteStallMs = 2000;            // give up a write only when the device takes nothing for this long
constexpr qint64 kReadBufferBytes = 64 * 1024; // over five seconds at 115200 baud

bool ToQt(const LineSettings& s, QSerialPort::DataBits& dataBits, QSerialPort::Parity& parity,
          QSerialPort::StopBits& stopBits)
{
    if (s.byteSize < 5 || s.byteSize > 8)
        return false;
    dataBits = static_cast<QSerialPort::DataBits>(s.byteSize);
    switch (s.parity) {
    case kNoParity: parity = QSerialPort::NoParity; break;
    case kOddParity: parity = QSerialPort::OddParity; break;
    case kEvenParity: parity = QSerialPort::EvenParity; break;
    default: return false;
    }
    switch (s.stopBits) {
    case kOneStopBit: stopBits = QSerialPort::OneStop; break;
    case kTwoStopBits: stopBits = QSerialPort::TwoStop; break;
    default: return false;
    }
    return true;
}

#ifndef Q_OS_LINUX
// Where the device's own settings cannot be read back, it is taken to hold what Qt set.
LineSettings FromQt(const QSerialPort& port)
{
    std::uint8_t parity = kNoParity;
    if (port.parity() == QSerialPort::OddParity)
        parity = kOddParity;
    else if (port.parity() == QSerialPort::EvenParity)
        parity = kEvenParity;
    return LineSettings{static_cast<std::uint32_t>(port.baudRate()), static_cast<std::uint8_t>(port.dataBits()), parity,
                        port.stopBits() == QSerialPort::TwoStop ? kTwoStopBits : kOneStopBit};
}
#endif

} // namespace

SerialPort::SerialPort(QObject* parent)
    : QObject(parent)
{
    // Like a driver's input buffer: a chatty device that nobody reads fills it and no more.
    m_port.setReadBufferSize(kReadBufferBytes);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::bytesArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (!m_port.isOpen() || !deviceGone(error))
        return;
    // A device that has gone keeps signalling that it can be read; left open, it would keep
    // the program busy for nothing. Released later: not from inside the port's own notification.
    QMetaObject::invokeMethod(
        this,
        [this, openCount = m_openCount] {
            if (openCount != m_openCount || !m_port.isOpen())
                return;
            release();
            emit deviceLost();
        },
        Qt::QueuedConnection);
}

// Qt tells an unplugged device by ResourceError on some systems; on Linux a hung-up
// terminal reads as empty, which Qt calls a ReadError, so the descriptor is asked.
bool SerialPort::deviceGone(QSerialPort::SerialPortError error) const
{
    return (error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError)
        && hungUp();
}

bool SerialPort::hungUp() const
{
    if (!m_port.isOpen())
        return false;
#ifdef Q_OS_UNIX
    pollfd state{static_cast<int>(m_port.handle()), 0, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return m_port.error() == QSerialPort::ResourceError;
#endif
}

bool SerialPort::open(const QString& name)
{
    close();
    ++m_openCount;
    m_openFailure = OpenFailure::None;
    m_openErrorText.clear();
    const PortLocation location = LocatePort(name);
    m_devicePath = location.shownDevice();
    if (!location.exists()) {
        m_openFailure = OpenFailure::NoSuchDevice;
        return false;
    }
#ifdef Q_OS_LINUX
    if (!m_claim.take(location.device)) {
        m_openFailure = m_claim.failure();
        m_openErrorText = m_claim.detail();
        return false;
    }
#endif
    // Opened under its real name, the device's lock keeps out every other name for it.
    m_port.setPortName(location.device);
    m_open = m_port.open(QIODevice::ReadWrite);
    if (m_open)
        return true;

    m_openErrorText = m_port.errorString();
    switch (m_port.error()) {
    case QSerialPort::DeviceNotFoundError: m_openFailure = OpenFailure::NoSuchDevice; break;
    // Qt's word for a device in use, or one whose lock file it could not make.
    case QSerialPort::PermissionError:
#ifdef Q_OS_LINUX
        m_claim.explainRefusal();
        m_openFailure = m_claim.failure();
        m_openErrorText = m_claim.detail();
#else
        m_openFailure = OpenFailure::InUse;
#endif
        break;
    default: m_openFailure = OpenFailure::Other; break;
    }
    release();
    return false;
}

void SerialPort::close()
{
    m_open = false;
    release();
}

void SerialPort::release()
{
    if (m_port.isOpen())
        m_port.close();
#ifdef Q_OS_LINUX
    m_claim.release();
#endif
}

bool SerialPort::isOpen() const
{
    return m_open;
}

bool SerialPort::applyLineSettings(const LineSettings& settings)
{
    if (!m_port.isOpen())
        return false;
    // All or nothing: a request the device refuses in any part puts back what it held,
    // so that the line is never left half changed.
    const std::optional<LineSettings> before = heldSettings();
    if (setLineSettings(settings) && settingsKept(settings))
        return true;
    if (before)
        setLineSettings(*before);
    return false;
}

// Stops at the first setting Qt refuses.
bool SerialPort::setLineSettings(const LineSettings& settings)
{
    QSerialPort::DataBits dataBits;
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;
    return ToQt(settings, dataBits, parity, stopBits) && m_port.setBaudRate(static_cast<qint32>(settings.baudRate))
        && m_port.setDataBits(dataBits) && m_port.setParity(parity) && m_port.setStopBits(stopBits);
}

// Some devices (pseudo-terminals among them) take a request without complaint and
// keep something else; what they hold is what counts.
bool SerialPort::settingsKept(const LineSettings& wanted) const
{
    const std::optional<LineSettings> held = heldSettings();
    if (!held)
        return false;
    const double drift = std::abs(static_cast<double>(held->baudRate) - wanted.baudRate);
    return drift <= wanted.baudRate * 0.02 && held->byteSize == wanted.byteSize && held->parity == wanted.parity
        && held->stopBits == wanted.stopBits;
}

std::optional<LineSettings> SerialPort::heldSettings() const
{
#ifdef Q_OS_LINUX
    return ReadLineSettings(static_cast<int>(m_port.handle()));
#else
    return FromQt(m_port);
#endif
}

void SerialPort::purge(bool transmit, bool receive)
{
    if (!m_port.isOpen())
        return;
    QSerialPort::Directions directions;
    if (transmit)
        directions |= QSerialPort::Output;
    if (receive)
        directions |= QSerialPort::Input;
    m_port.clear(directions);
}

void SerialPort::write(std::span<const std::uint8_t> bytes)
{
    if (!m_port.isOpen() || bytes.empty())
        return;
    const QByteArrayView view(bytes);
    m_port.write(view.data(), view.size());
    while (m_port.bytesToWrite() > 0 && m_port.waitForBytesWritten(kWriteStallMs)) {}
}

bool SerialPort::readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(static_cast<int>(wait.count())))
        return false;
    char c = 0;
    if (!m_port.getChar(&c))
        return false;
    byte = static_cast<std::uint8_t>(c);
    return true;
}

void SerialPort::send(const QByteArray& bytes)
{
    if (m_port.isOpen())
        m_port.write(bytes);
}

QByteArray SerialPort::takeArrived()
{
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}
