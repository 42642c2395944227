/*
 * Opens a terminal device in raw mode and reads from it with poll. A test can write to the line
 * and collect what comes back, up to a byte count, a deadline or a quiet spell.
 */
#include "tests/support/SlaveTerminal.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// One poll and read of whatever is waiting; false when nothing came within the wait.
// Reads what is waiting, at most limit bytes, after waiting up to wait for the first.
bool ReadSome(int fd, Bytes& into, std::chrono::milliseconds wait, std::size_t limit)
{
    pollfd pfd{fd, POLLIN, 0};
    // A negative wait is clamped to 0 because poll would wait forever on it; a timeout or a poll
    // error both give false.
    if (poll(&pfd, 1, static_cast<int>(std::max<long long>(wait.count(), 0))) <= 0)
        return false;
    std::uint8_t buffer[256];
    // Reads at most 256 bytes per call, fewer when limit is smaller.
    const ssize_t count = read(fd, buffer, std::min(limit, sizeof buffer));
    if (count <= 0)
        return false;
    into.insert(into.end(), buffer, buffer + count);
    return true;
}

} // namespace

SlaveTerminal::SlaveTerminal(const std::string& path, speed_t speed)
    : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    termios settings{};
    tcgetattr(m_fd, &settings);
    cfmakeraw(&settings);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver; the flush then drops
    // anything queued before the test.
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&settings, speed);
    tcsetattr(m_fd, TCSANOW, &settings);
    tcflush(m_fd, TCIOFLUSH);
}

SlaveTerminal::~SlaveTerminal()
{
    close();
}

void SlaveTerminal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void SlaveTerminal::setSpeed(speed_t speed)
{
    termios settings{};
    tcgetattr(m_fd, &settings);
    cfsetspeed(&settings, speed);
    tcsetattr(m_fd, TCSANOW, &settings);
}

void SlaveTerminal::send(const Bytes& bytes)
{
    [[maybe_unused]] const ssize_t written = write(m_fd, bytes.data(), bytes.size());
}

Bytes SlaveTerminal::receive(std::size_t count, std::chrono::milliseconds timeout)
{
    Bytes bytes;
    const Clock::time_point deadline = Clock::now() + timeout;
    while (bytes.size() < count) {
        // The remaining time is recomputed each round, and only the missing bytes are asked for:
        // with count 10 and 4 in, the next read takes at most 6.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !ReadSome(m_fd, bytes, left, count - bytes.size()))
            break;
    }
    return bytes;
}

Bytes SlaveTerminal::receiveUntilQuiet(std::chrono::milliseconds quiet)
{
    Bytes bytes;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
    // Stops once a whole quiet period passes with nothing, or when the five-second cap is found
    // passed between reads.
    while (Clock::now() < giveUp && ReadSome(m_fd, bytes, quiet, SIZE_MAX)) {}
    return bytes;
}
