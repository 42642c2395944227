#pragma once

#include <cstdint>
#include <string>
#include <thread>

// A com port control server of the test's own on 127.0.0.1, for what ser2net does not do
// in front of a pseudo-terminal: it answers each setting with the value asked, except the
// stop size, which its device keeps at two; a question (a zero) it answers with 9600 8N2.
// One client; values without 0xFF.
class TwoStopBitServer {
public:
    TwoStopBitServer();
    ~TwoStopBitServer();
    TwoStopBitServer(const TwoStopBitServer&) = delete;
    TwoStopBitServer& operator=(const TwoStopBitServer&) = delete;

    std::string url() const { return "rfc2217://127.0.0.1:" + std::to_string(m_port); }

private:
    void serve();

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::thread m_thread;
};
