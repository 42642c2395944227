#pragma once

#include "tests/support/ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// ser2net serving devices on the network, each as a com port control (RFC 2217) port of
// its own on a free port of 127.0.0.1, from a configuration file in folder. It runs from
// construction until stopped, killed or destroyed. Only the loopback address is used.
class Ser2net {
public:
    Ser2net(const std::vector<std::string>& devices, const std::filesystem::path& folder);
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    // True once every port listens; otherwise error() says why not.
    bool started() const { return m_started; }
    std::string error() const;

    // rfc2217://127.0.0.1:PORT for the device at index.
    std::string url(std::size_t index = 0) const;
    std::uint16_t port(std::size_t index = 0) const { return m_ports.at(index); }
    // Ends it at once, as a server that goes away does: its connections drop.
    void kill();

private:
    std::unique_ptr<ChildProcess> m_process;
    std::vector<std::uint16_t> m_ports;
    bool m_started = false;
};

// A TCP port of 127.0.0.1 where nothing listens, for as long as nothing takes it.
std::uint16_t FreeLoopbackPort();
