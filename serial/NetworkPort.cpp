#include "serial/NetworkPort.h"

#include "serial/HostLookup.h"
#include "serial/NetworkAddress.h"

#include <QNetworkProxy>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <array>
#include <utility>

using telnet::ComPortCode;

namespace {

using Clock = std::chrono::steady_clock;

// Connecting, greeting and reading the first settings give up together after this.
constexpr std::chrono::milliseconds kConnectWait{3000};
// The server answers each setting and purge at once; a slow network gets this long.
constexpr std::chrono::milliseconds kAnswerWait{2000};
constexpr int kWriteStallMs = 2000;               // as for a serial device
constexpr qsizetype kReadBufferBytes = 64 * 1024; // as a serial driver's buffer: more is dropped

constexpr std::array kSettingCodes{ComPortCode::SetBaudRate, ComPortCode::SetDataSize, ComPortCode::SetParity,
                                   ComPortCode::SetStopSize};

std::uint8_t Key(ComPortCode code)
{
    return static_cast<std::uint8_t>(code);
}

// The value of a setting command; zero asks what the device holds.
std::vector<std::uint8_t> SettingValue(ComPortCode code, const std::optional<LineSettings>& wanted)
{
    if (code == ComPortCode::SetBaudRate) {
        const std::uint32_t rate = wanted ? wanted->baudRate : 0;
        return {static_cast<std::uint8_t>(rate >> 24), static_cast<std::uint8_t>(rate >> 16),
                static_cast<std::uint8_t>(rate >> 8), static_cast<std::uint8_t>(rate)};
    }
    if (!wanted)
        return {0};
    switch (code) {
    case ComPortCode::SetDataSize: return {wanted->byteSize};
    case ComPortCode::SetParity: return {static_cast<std::uint8_t>(static_cast<int>(wanted->parity) + 1)};
    case ComPortCode::SetStopSize: return {static_cast<std::uint8_t>(static_cast<int>(wanted->stopBits) + 1)};
    default: return {0};
    }
}

// The settings the server's answers give, none when one is missing or is none of ours
// (mark or space parity, one and a half stop bits).
std::optional<LineSettings> SettingsAnswered(const std::map<std::uint8_t, std::vector<std::uint8_t>>& answers)
{
    const auto value = [&answers](ComPortCode code, std::size_t size) -> const std::vector<std::uint8_t>* {
        const auto found = answers.find(Key(code));
        return found != answers.end() && found->second.size() == size ? &found->second : nullptr;
    };
    const auto* rate = value(ComPortCode::SetBaudRate, 4);
    const auto* size = value(ComPortCode::SetDataSize, 1);
    const auto* parity = value(ComPortCode::SetParity, 1);
    const auto* stop = value(ComPortCode::SetStopSize, 1);
    if (!rate || !size || !parity || !stop || (*size)[0] < 5 || (*size)[0] > 8 || (*parity)[0] < 1 || (*parity)[0] > 3
        || (*stop)[0] < 1 || (*stop)[0] > 2)
        return std::nullopt;
    const std::vector<std::uint8_t>& r = *rate;
    return LineSettings{static_cast<std::uint32_t>(r[0] << 24 | r[1] << 16 | r[2] << 8 | r[3]), (*size)[0],
                        static_cast<Parity>((*parity)[0] - 1), static_cast<StopBits>((*stop)[0] - 1)};
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

std::chrono::milliseconds Left(Clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

} // namespace

NetworkPort::NetworkPort(QObject* parent)
    : Port(parent)
{
    // A serial line on the network goes straight to its server, never through a proxy.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_socket, &QTcpSocket::readyRead, this, &NetworkPort::takeIn);
    connect(&m_socket, &QTcpSocket::disconnected, this, &NetworkPort::onDisconnected);
}

OpenResult NetworkPort::open(const PortLocation& location)
{
    close();
    ++m_openCount;
    m_lostTold = false;
    const std::optional<NetworkAddress> address = ParseNetworkAddress(location.device);
    OpenResult result
        = address ? connectTo(address->host, address->port) : OpenResult{.failure = OpenFailure::NoSuchDevice};
    result.device = location.shownDevice();
    m_open = static_cast<bool>(result);
    if (!m_open)
        release();
    return result;
}

OpenResult NetworkPort::connectTo(const QString& host, std::uint16_t port)
{
    m_stream = telnet::TelnetStream();
    m_comPort = ComPortControl::Unknown;
    m_arrived.clear();
    m_answers.clear();
    m_discarding = false;
    const Clock::time_point deadline = Clock::now() + kConnectWait;

    // Qt would look the host up with no limit of its own while it waits for the connection.
    const std::optional<std::vector<QHostAddress>> addresses = LookUpHost(host, Left(deadline));
    if (!addresses)
        return {.failure = OpenFailure::Other,
                .systemText = QStringLiteral("the host name lookup did not end in time")};
    if (addresses->empty())
        return {.failure = OpenFailure::UnknownHost, .systemText = QStringLiteral("Host not found")};
    // Each address in turn, in the lookup's order, until one takes the connection.
    QString refusal;
    for (const QHostAddress& address : *addresses) {
        m_socket.connectToHost(address, port);
        if (m_socket.waitForConnected(static_cast<int>(Left(deadline).count())))
            break;
        refusal = m_socket.errorString();
        m_socket.abort();
    }
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return {.failure = OpenFailure::Other, .systemText = refusal};
    // Every byte goes out as it is written: the module's frames are small.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    sendRaw(m_stream.greeting());
    waitUntil([this] { return m_comPort != ComPortControl::Unknown; }, Left(deadline));
    if (m_comPort == ComPortControl::Refused)
        return {.failure = OpenFailure::Other,
                .systemText = QStringLiteral("the server does not offer com port control (RFC 2217)")};
    const bool answered = m_comPort == ComPortControl::Agreed && exchangeSettings(std::nullopt, Left(deadline));
    m_held = SettingsAnswered(m_answers);
    // A server that lets one client at a time use the port closes the connection of the
    // next, after its greeting (ser2net's "Port already in use").
    if (!connected())
        return {.failure = OpenFailure::InUse};
    if (!answered)
        return {.failure = OpenFailure::Other,
                .systemText = QStringLiteral("the server did not answer com port control in time")};
    return {};
}

void NetworkPort::close()
{
    m_open = false;
    release();
}

void NetworkPort::release()
{
    // What is queued still goes out before the connection closes.
    m_socket.flush();
    m_socket.abort();
}

bool NetworkPort::isOpen() const
{
    return m_open;
}

bool NetworkPort::connected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool NetworkPort::hungUp() const
{
    return m_open && !connected();
}

void NetworkPort::onDisconnected()
{
    if (!m_open)
        return;
    // Told from the event loop, as a serial device's loss is, never from inside a wait.
    QMetaObject::invokeMethod(
        this,
        [this, openCount = m_openCount] {
            if (openCount != m_openCount || !m_open || m_lostTold)
                return;
            m_lostTold = true;
            release();
            emit deviceLost();
        },
        Qt::QueuedConnection);
}

void NetworkPort::takeIn()
{
    if (!m_socket.isOpen())
        return;
    const QByteArray bytes = m_socket.readAll();
    if (bytes.isEmpty())
        return;
#ifdef Q_OS_LINUX
    // Acknowledged at once, not up to 40 ms later: a server that holds back its next small
    // answer until the last is acknowledged (Nagle's rule, as ser2net does) answers at once.
    // The kernel forgets this after a while, so it is said again after every read.
    const int on = 1;
    setsockopt(static_cast<int>(m_socket.socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
    const telnet::TelnetStream::Output out = m_stream.feed(Bytes(bytes));
    if (!out.toSend.empty())
        sendRaw(out.toSend);
    bool dataCame = false;
    for (const telnet::Received& received : out.received) {
        switch (received.kind) {
        case telnet::Received::Kind::Data:
            if (!m_discarding) {
                const QByteArrayView data(received.bytes);
                m_arrived.append(data.first(std::min(data.size(), kReadBufferBytes - m_arrived.size())));
                dataCame = true;
            }
            break;
        case telnet::Received::Kind::ComPortAnswer:
            if (received.code < telnet::kServerCodeOffset)
                break;
            m_answers[received.code - telnet::kServerCodeOffset] = received.bytes;
            if (received.code - telnet::kServerCodeOffset == Key(ComPortCode::PurgeData))
                m_discarding = false;
            break;
        case telnet::Received::Kind::ComPortAgreed: m_comPort = ComPortControl::Agreed; break;
        case telnet::Received::Kind::ComPortRefused: m_comPort = ComPortControl::Refused; break;
        }
    }
    if (dataCame)
        emit bytesArrived();
}

bool NetworkPort::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait)
{
    const Clock::time_point deadline = Clock::now() + wait;
    takeIn();
    while (!done()) {
        const std::chrono::milliseconds left = Left(deadline);
        if (!connected() || left.count() == 0)
            return false;
        m_socket.waitForReadyRead(static_cast<int>(left.count()));
        takeIn();
    }
    return true;
}

void NetworkPort::sendRaw(const std::vector<std::uint8_t>& bytes)
{
    const QByteArrayView view(bytes);
    m_socket.write(view.data(), view.size());
}

bool NetworkPort::exchangeSettings(const std::optional<LineSettings>& wanted, std::chrono::milliseconds wait)
{
    // In the order the protocol recommends: baud rate, data size, parity, stop size.
    for (const ComPortCode code : kSettingCodes) {
        m_answers.erase(Key(code));
        sendRaw(telnet::TelnetStream::comPortCommand(code, SettingValue(code, wanted)));
    }
    return waitUntil(
        [this] {
            return std::all_of(kSettingCodes.begin(), kSettingCodes.end(),
                               [this](ComPortCode code) { return m_answers.contains(Key(code)); });
        },
        wait);
}

LineSettingsResult NetworkPort::applyLineSettings(const LineSettings& settings)
{
    if (!m_open || !connected())
        return {};
    // All or nothing, as on a serial device: what the server answers is what the device
    // holds, and a request it does not keep in any part puts back what it held before.
    const std::optional<LineSettings> held
        = exchangeSettings(settings, kAnswerWait) ? SettingsAnswered(m_answers) : std::nullopt;
    LineSettingsResult result{.accepted = held && SettingsNotKept(settings, *held).empty(), .held = held};
    if (result.accepted)
        m_held = held;
    else if (m_held)
        exchangeSettings(*m_held, kAnswerWait);
    return result;
}

void NetworkPort::purge(bool transmit, bool receive)
{
    if (!m_open || !connected() || (!transmit && !receive))
        return;
    // The server empties its buffers: 1 what came from the device, 2 what goes to it.
    const std::uint8_t buffers = static_cast<std::uint8_t>((receive ? 1 : 0) | (transmit ? 2 : 0));
    if (receive) {
        m_arrived.clear();
        m_discarding = true;
    }
    m_answers.erase(Key(ComPortCode::PurgeData));
    sendRaw(telnet::TelnetStream::comPortCommand(ComPortCode::PurgeData, std::array{buffers}));
    // What the device sent before the purge comes in ahead of the answer, and is dropped.
    waitUntil([this] { return m_answers.contains(Key(ComPortCode::PurgeData)); }, kAnswerWait);
    m_discarding = false;
}

void NetworkPort::write(std::span<const std::uint8_t> bytes)
{
    if (!m_open || !connected() || bytes.empty())
        return;
    sendRaw(telnet::TelnetStream::escape(bytes));
    while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(kWriteStallMs)) {}
}

bool NetworkPort::readByteWithin(std::uint8_t& byte, std::chrono::milliseconds wait)
{
    if (!m_open || !waitUntil([this] { return !m_arrived.isEmpty(); }, wait))
        return false;
    byte = static_cast<std::uint8_t>(m_arrived.front());
    m_arrived.remove(0, 1);
    return true;
}

void NetworkPort::send(const QByteArray& bytes)
{
    if (m_open && connected())
        sendRaw(telnet::TelnetStream::escape(Bytes(bytes)));
}

QByteArray NetworkPort::takeArrived()
{
    return std::exchange(m_arrived, QByteArray());
}
