/*
 * Wraps a non-blocking pipe: wake writes one byte and drain reads until the pipe is empty. A
 * failed pipe2 leaves both descriptors at -1.
 */
#include "sim/WakePipe.h"

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

WakePipe::WakePipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
}

WakePipe::~WakePipe()
{
    if (!isOpen())
        return;
    close(m_readFd);
    close(m_writeFd);
}

void WakePipe::wake()
{
    const std::uint8_t byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(m_writeFd, &byte, 1);
}

void WakePipe::drain()
{
    std::uint8_t bytes[64];
    // Non-blocking, so the loop stops on an empty pipe instead of waiting.
    while (read(m_readFd, bytes, sizeof bytes) > 0) {}
}

} // namespace sim
