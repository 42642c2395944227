#include "sim/LinkLock.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sim {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error)
{
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// " (process 1234)", from what the holder wrote in the file; empty when it wrote nothing yet.
std::string Holder(int fd)
{
    char text[16] = {};
    const ssize_t count = pread(fd, text, sizeof text - 1, 0);
    const std::string pid(text, count > 0 ? static_cast<std::size_t>(count) : 0);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return " (process " + pid + ")";
}

bool SameFile(int fd, const fs::path& path)
{
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

LinkLock::LinkLock(const fs::path& linkPath)
    : m_path(linkPath.parent_path() / ("." + linkPath.filename().string() + ".lock"))
{
    // A holder removes the file as it lets go; a copy that opened it just before then has
    // locked a file that is no longer there, and tries again.
    do {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd < 0)
            Fail("cannot open the lock file", m_path, errno);
        if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const std::string holder = Holder(m_fd);
            close(m_fd);
            if (error != EWOULDBLOCK)
                Fail("cannot lock", m_path, error);
            throw std::runtime_error(linkPath.filename().string() + " is linked by a tavrin-sim that is still running"
                                     + holder + "; stop it first, or link another name");
        }
    } while (!SameFile(m_fd, m_path));

    // For the message of a copy that finds the name taken; the lock holds without it.
    const std::string pid = std::to_string(getpid());
    if (ftruncate(m_fd, 0) == 0) {
        const ssize_t written = pwrite(m_fd, pid.data(), pid.size(), 0);
        static_cast<void>(written);
    }
}

LinkLock::~LinkLock()
{
    unlink(m_path.c_str());
    close(m_fd);
}

} // namespace sim
