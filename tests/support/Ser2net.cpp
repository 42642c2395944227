/*
 * Starts ser2net as a child, serving each device as an RFC 2217 port on a loopback port picked
 * beforehand. It then waits until the kernel's TCP table shows every port listening. started() and
 * error() report how that went, and destruction or kill() ends the process.
 */
#include "tests/support/Ser2net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Whether the kernel lists a socket listening on 127.0.0.1:port.
bool Listening(std::uint16_t port)
{
    std::ifstream table("/proc/net/tcp");
    std::ostringstream local;
    // Builds the local-address field as /proc/net/tcp writes it: the loopback address in the
    // table's hex form, then the port as four uppercase hex digits, so port 7000 gives
    // "0100007F:1B58".
    local << "0100007F:" << std::uppercase << std::hex;
    local.width(4);
    local.fill('0');
    local << port;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string slot, address, remote, state;
        fields >> slot >> address >> remote >> state;
        // 0A is the listening state in that table; the header line never matches.
        if (address == local.str() && state == "0A")
            return true;
    }
    return false;
}

std::string Ser2netProgram()
{
    for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"}) {
        if (access(path, X_OK) == 0)
            return path;
    }
    return {};
}

} // namespace

std::uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    // Binding to port 0 lets the kernel choose. The port is released on close and stays free only
    // until something takes it; 0 means none was found.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

Ser2net::Ser2net(const std::vector<std::string>& devices, const std::filesystem::path& folder)
{
    const std::string program = Ser2netProgram();
    if (program.empty())
        return;
    const std::filesystem::path configFile = folder / "ser2net.yaml";
    {
        std::ofstream config(configFile);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            m_ports.push_back(FreeLoopbackPort());
            // One connection per device, each at 9600 baud with eight data bits, no parity and one
            // stop bit.
            config << "connection: &port" << i << "\n"
                   << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_ports.back() << "\n"
                   << "  connector: serialdev," << devices[i] << ",9600n81,local\n\n";
        }
    }
    m_process = std::make_unique<ChildProcess>(program, std::vector<std::string>{"-n", "-c", configFile.string()});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls every 20 ms for up to ten seconds; on timeout m_started stays false and error() shows
    // the output.
    while (std::chrono::steady_clock::now() < deadline && m_process->pid() != 0) {
        m_started = std::all_of(m_ports.begin(), m_ports.end(), Listening);
        if (m_started)
            return;
        std::this_thread::sleep_for(20ms);
    }
}

Ser2net::~Ser2net()
{
    if (m_process && m_process->pid() != 0) {
        m_process->sendSignal(SIGTERM);
        m_process->waitForExit(5s);
    }
}

std::string Ser2net::error() const
{
    if (!m_process)
        return "ser2net is not installed (scripts/install-deps.sh --test installs it)";
    return "ser2net did not start listening; it printed: " + m_process->standardOutput() + m_process->standardError();
}

std::string Ser2net::url(std::size_t index) const
{
    return "rfc2217://127.0.0.1:" + std::to_string(port(index));
}

void Ser2net::kill()
{
    // Call only when a ser2net program was found, since m_process is null otherwise.
    m_process->sendSignal(SIGKILL);
    m_process->waitForExit(5s);
}
