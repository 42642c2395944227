/*
 * Makes a pseudo-terminal pair and keeps both descriptors. open creates the master, unlocks and
 * names the slave, opens it, and sets it raw at 9600; if any step fails it closes whatever was
 * opened. lockTwoStopBits works on the slave descriptor, so it needs a successful open first.
 * close resets both descriptors and the path, so it may run any number of times.
 */
#include "sim/PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

std::error_code LastError()
{
    return {errno, std::system_category()};
}

bool SetRaw9600(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    // Raw mode leaves 8 data bits and no parity; CLOCAL ignores the modem lines and CREAD turns
    // the receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

std::error_code PseudoTerminal::open()
{
    // Reopening closes the old pair first, so an earlier terminal is not left open.
    close();
    const auto fail = [this] {
        // errno is read before close, which may change it.
        const std::error_code error = LastError();
        close();
        return error;
    };
    m_masterFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_masterFd < 0 || fcntl(m_masterFd, F_SETFD, FD_CLOEXEC) != 0 || fcntl(m_masterFd, F_SETFL, O_NONBLOCK) != 0
        || grantpt(m_masterFd) != 0 || unlockpt(m_masterFd) != 0)
        return fail();
    const char* name = ptsname(m_masterFd);
    if (name == nullptr)
        return fail();
    m_slavePath = name;
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveFd < 0 || !SetRaw9600(m_slaveFd))
        return fail();
    return {};
}

std::error_code PseudoTerminal::lockTwoStopBits()
{
    termios settings{};
    if (tcgetattr(m_slaveFd, &settings) != 0)
        return LastError();
    settings.c_cflag |= CSTOPB;
    if (tcsetattr(m_slaveFd, TCSANOW, &settings) != 0)
        return LastError();
    // Set bits of the lock mark the settings a later request cannot change.
    termios locked{};
    locked.c_cflag = CSTOPB;
    // Only CSTOPB is locked; every other setting stays open to the program.
    if (ioctl(m_slaveFd, TIOCSLCKTRMIOS, &locked) != 0)
        return LastError();
    return {};
}

void PseudoTerminal::close()
{
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    if (m_masterFd >= 0)
        ::close(m_masterFd);
    m_slaveFd = -1;
    m_masterFd = -1;
    m_slavePath.clear();
}

} // namespace sim
