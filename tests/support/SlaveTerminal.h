#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The program's end of a simulated module's line, opened as a plain raw terminal.
class SlaveTerminal {
public:
    explicit SlaveTerminal(const std::string& path, speed_t speed = B9600);
    ~SlaveTerminal();
    SlaveTerminal(const SlaveTerminal&) = delete;
    SlaveTerminal& operator=(const SlaveTerminal&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close();
    void setSpeed(speed_t speed);

    void send(const Bytes& bytes);
    // What arrives until count bytes are in or the timeout passes.
    Bytes receive(std::size_t count, std::chrono::milliseconds timeout);
    // Everything until the line has been quiet for the given time (five seconds at most).
    Bytes receiveUntilQuiet(std::chrono::milliseconds quiet);

private:
    int m_fd = -1;
};
