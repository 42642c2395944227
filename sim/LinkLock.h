#pragma once

#include <filesystem>

namespace sim {

// A running simulator's claim on a port name: an flock on a hidden file beside the link
// (".COM3.lock" in the ports folder), held for as long as this object lives. The kernel
// drops the lock when its process ends, however it ends, so the link a dead copy left
// behind can be taken over, and the link of a copy still running cannot.
class LinkLock {
public:
    // Throws std::runtime_error, naming the process that holds the name, when another holds
    // it; a std::filesystem::filesystem_error when the lock file cannot be made.
    explicit LinkLock(const std::filesystem::path& linkPath);
    ~LinkLock();
    LinkLock(const LinkLock&) = delete;
    LinkLock& operator=(const LinkLock&) = delete;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace sim
