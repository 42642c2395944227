#pragma once

#include "serial/Port.h"
#include "telnet/TelnetStream.h"

#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A serial port on the network, through a com port control server (RFC 2217: ser2net,
// serial device servers): Telnet over QTcpSocket. The line settings and purges go to the
// server, which answers each with what the device now uses; the data passes with 0xFF
// escaped both ways. A connection that drops is a device lost; one the server closes
// while it greets is a port that another client holds.
class NetworkPort : public Port {
    Q_OBJECT

public:
    explicit NetworkPort(QObject* parent = nullptr);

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
    enum class ComPortControl { Unknown, Agreed, Refused };

    // Connects and greets the server, and reads the settings the device holds.
    OpenResult connectTo(const QString& host, std::uint16_t port);
    // Asks for each of the four settings (or, with none, what the device holds), and
    // waits for the server's answers; true when all four came.
    bool exchangeSettings(const std::optional<LineSettings>& wanted, std::chrono::milliseconds wait);
    // Takes in what the server sent: data, its answers, its negotiation (answered here).
    void takeIn();
    // Waits until done() holds, taking in what comes; false when the connection goes or
    // the wait runs out first.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait);
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    bool connected() const;
    void onDisconnected();
    void release();

    QTcpSocket m_socket;
    telnet::TelnetStream m_stream;
    ComPortControl m_comPort = ComPortControl::Unknown;
    QByteArray m_arrived;
    // The server's latest answer to each command, by the client's code.
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_answers;
    // Data that came before the answer to a purge of the receive side is dropped.
    bool m_discarding = false;
    std::optional<LineSettings> m_held;
    bool m_open = false;
    bool m_lostTold = false;
    unsigned m_openCount = 0;
};
