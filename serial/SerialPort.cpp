#include "serial/SerialPort.h"

#include "serial/SystemConsole.h"

#include <algorithm>

#ifdef Q_OS_LINUX
#include "serial/LineReadback.h"
#endif
#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

constexpr int kWriteStallMs = 2000;            // give up a write only when the device takes nothing for this long
constexpr qint64 kReadBufferBytes = 64 * 1024; // over five seconds at 115200 baud

QSerialPort::Parity ToQt(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

#ifndef Q_OS_LINUX
// Where the device's own settings cannot be read back, it is taken to hold what Qt set.
LineSettings FromQt(const QSerialPort& port)
{
    Parity parity = Parity::None;
    if (port.parity() == QSerialPort::OddParity)
        parity = Parity::Odd;
    else if (port.parity() == QSerialPort::EvenParity)
        parity = Parity::Even;
    return LineSettings{static_cast<std::uint32_t>(port.baudRate()), static_cast<std::uint8_t>(port.dataBits()), parity,
                        port.stopBits() == QSerialPort::TwoStop ? StopBits::Two : StopBits::One};
}
#endif

} // namespace

SerialPort::SerialPort(QObject* parent)
    : Port(parent)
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

OpenResult SerialPort::open(const PortLocation& location)
{
    close();
    ++m_openCount;
    OpenResult result;
    if (!location.exists())
        result.failure = OpenFailure::NoSuchDevice;
    else if (IsConsoleByGuess(location))
        result
            = {.failure = OpenFailure::SystemConsole, .portsEntry = PortsFolder() + QLatin1Char('/') + location.name};
    else
        result = openDevice(location.device);
    result.device = location.shownDevice();
    return result;
}

OpenResult SerialPort::openDevice(const QString& device)
{
#ifdef Q_OS_LINUX
    if (OpenResult claimed = m_claim.take(device); !claimed)
        return claimed;
#endif
    // Opened under its real name, the device's lock keeps out every other name for it.
    m_port.setPortName(device);
    m_open = m_port.open(QIODevice::ReadWrite);
    if (m_open)
        return {};

    OpenResult refused{.failure = OpenFailure::Other, .systemText = m_port.errorString()};
    switch (m_port.error()) {
    case QSerialPort::DeviceNotFoundError: refused.failure = OpenFailure::NoSuchDevice; break;
    // Qt's word for a device in use, or one whose lock file it could not make.
    case QSerialPort::PermissionError:
#ifdef Q_OS_LINUX
        refused = m_claim.explainRefusal();
#else
        refused = {.failure = OpenFailure::InUse};
#endif
        break;
    default: break;
    }
    release();
    return refused;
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

LineSettingsResult SerialPort::applyLineSettings(const LineSettings& settings)
{
    if (!m_port.isOpen())
        return {};
    // All or nothing: a request the device refuses in any part puts back what it held,
    // so that the line is never left half changed. Some devices (pseudo-terminals among
    // them) take a request without complaint and keep something else; what they hold is
    // what counts.
    const std::optional<LineSettings> before = heldSettings();
    const bool set = setLineSettings(settings);
    LineSettingsResult result{.accepted = false, .held = heldSettings()};
    result.accepted = set && result.held && SettingsNotKept(settings, *result.held).empty();
    if (!result.accepted && before)
        setLineSettings(*before);
    return result;
}

// Asks for each setting, even after one is refused, so that what the device holds afterwards
// shows which it did not take. True when Qt took them all.
bool SerialPort::setLineSettings(const LineSettings& settings)
{
    const bool dataBitsExist = settings.byteSize >= 5 && settings.byteSize <= 8;
    bool taken = m_port.setBaudRate(static_cast<qint32>(settings.baudRate));
    taken = dataBitsExist && m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings.byteSize)) && taken;
    taken = m_port.setParity(ToQt(settings.parity)) && taken;
    taken
        = m_port.setStopBits(settings.stopBits == StopBits::Two ? QSerialPort::TwoStop : QSerialPort::OneStop) && taken;
    return taken;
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
    if (!m_port.isOpen())
        return {};
    // A copy of exactly what is there. Reading the port's buffer whole would hand over its
    // 16 KiB block for a few bytes: the traffic record would keep a block per chunk of a
    // fast stream, and the port would take a new block for every chunk.
    QByteArray bytes(m_port.bytesAvailable(), Qt::Uninitialized);
    bytes.resize(std::max<qint64>(0, m_port.read(bytes.data(), bytes.size())));
    return bytes;
}
