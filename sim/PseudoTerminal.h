#pragma once

#include <string>
#include <system_error>

namespace sim {

// A pseudo-terminal whose slave side is the module's serial port as the program sees
// it. The simulator holds the master, and also keeps a descriptor of the slave open for
// its whole life: the program may open and close the slave as it likes without the
// master ever seeing a hang-up.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens both sides and sets the line to raw 9600 8N1. The master is non-blocking.
    std::error_code open();
    void close();
    // Puts two stop bits on the line and locks them there (TIOCSLCKTRMIOS on the slave):
    // whatever the program asks later, the stop bits stay. Needs CAP_SYS_ADMIN.
    std::error_code lockTwoStopBits();

    int masterFd() const { return m_masterFd; }
    const std::string& slavePath() const { return m_slavePath; }

private:
    int m_masterFd = -1;
    int m_slaveFd = -1;
    std::string m_slavePath;
};

} // namespace sim
