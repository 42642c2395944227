/*
 * Runs a one-connection telnet server on a free loopback port in its own thread. It answers RFC
 * 2217 com port option requests, and every stop-size request hears of two stop bits. The
 * constructor sets up the listener and starts the thread, and the destructor stops it.
 */
#include "tests/support/TwoStopBitServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

TwoStopBitServer::TwoStopBitServer()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    listen(m_listener, 1);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

TwoStopBitServer::~TwoStopBitServer()
{
    // Shutting down the listener is what ends a serve() still waiting in accept; once a client is
    // connected, the join waits until that client closes.
    shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

void TwoStopBitServer::serve()
{
    const int fd = accept(m_listener, nullptr, nullptr);
    if (fd < 0)
        return;
    // IAC DO for option 44 invites the client to use com port control.
    const std::uint8_t agree[] = {0xFF, 0xFD, 44};
    send(fd, agree, sizeof agree, MSG_NOSIGNAL);
    const std::vector<std::uint8_t> start{0xFF, 0xFA, 44};
    const std::vector<std::uint8_t> end{0xFF, 0xF0};
    std::vector<std::uint8_t> in;
    std::uint8_t buffer[256];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        in.insert(in.end(), buffer, buffer + count);
        for (auto sb = std::search(in.begin(), in.end(), start.begin(), start.end()); sb != in.end();
             sb = std::search(in.begin(), in.end(), start.begin(), start.end())) {
            const auto se = std::search(sb, in.end(), end.begin(), end.end());
            // An unfinished subnegotiation stays in the buffer until more bytes arrive.
            if (se == in.end())
                break;
            // IAC SB 44, the code, the value, IAC SE.
            std::vector<std::uint8_t> answer(sb, se + 2);
            const std::uint8_t code = answer[3];
            const auto value = answer.begin() + 4;
            // A value of all zero bytes asks for the current setting.
            const bool question = std::all_of(value, answer.end() - 2, [](std::uint8_t b) { return b == 0; });
            if (code == 1 && question)
                std::copy_n(std::begin({0x00, 0x00, 0x25, 0x80}), 4, value); // 9600 baud
            else if (code == 2 && question)
                *value = 8;
            else if (code == 3 && question)
                *value = 1; // no parity
            else if (code == 4)
                *value = 2; // two stop bits, asked or not
            // Replies carry the request's code plus 100, so a code 4 request comes back as 104.
            answer[3] = static_cast<std::uint8_t>(code + 100);
            send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            // Drops everything up to the IAC SE, including any bytes before the IAC SB.
            in.erase(in.begin(), se + 2);
        }
    }
    close(fd);
}
