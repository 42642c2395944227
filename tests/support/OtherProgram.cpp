/*
 * Acts as another program would on a device: it holds the device in exclusive mode or under an
 * flock, checks for those holds, plants a backdated lock file that goes when its object does, and
 * gives the number of a finished process.
 */
#include "tests/support/OtherProgram.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

OtherProgramHold::OtherProgramHold(const std::string& device, Kind kind)
    : m_fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    // When the open fails nothing is taken and held() stays false; LOCK_NB makes a lock held
    // elsewhere fail at once instead of blocking.
    if (m_fd >= 0)
        m_held = kind == Kind::Exclusive ? ::ioctl(m_fd, TIOCEXCL) == 0 : ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

OtherProgramHold::~OtherProgramHold()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void OtherProgramHold::letGo()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

bool Exclusive(int fd)
{
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

bool CanFlock(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A fresh open has its own open file description, so even an flock hold taken by this same
    // process makes this fail.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

ScopedLockFile::ScopedLockFile(const std::string& path, const std::string& text, std::chrono::seconds age)
    : m_path(path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    m_made = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    std::error_code error;
    // Backdates the modification time, so an age of 3600 seconds makes the file look an hour old.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age, error);
    m_made = m_made && !error;
}

ScopedLockFile::~ScopedLockFile()
{
    if (m_made)
        ::unlink(m_path.c_str());
}

std::string ScopedLockFile::text() const
{
    std::ifstream file(m_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Once the child is reaped, the number no longer names a live or zombie process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
