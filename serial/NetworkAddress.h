#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A serial port on the network: a com port control server (RFC 2217, as ser2net and
// serial device servers speak it) named rfc2217://HOST:PORT, an IPv6 address in brackets.
struct NetworkAddress {
    QString host;
    std::uint16_t port;

    // The name in its one written form: rfc2217://bench3:2217, rfc2217://[::1]:2217.
    QString url() const;
};

// Whether text is meant as a network port: it starts with rfc2217:// in any letter case.
bool IsNetworkPortName(const QString& text);
// The address text names; none unless it is a whole rfc2217://HOST:PORT and nothing more.
std::optional<NetworkAddress> ParseNetworkAddress(const QString& text);
