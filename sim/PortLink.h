#pragma once

#include "sim/LinkLock.h"

#include <filesystem>
#include <string>

namespace sim {

// A listed port name ("COM3") in the program's ports folder, made a link to a device
// for as long as this object lives. An older link of that name is replaced, unless a
// PortLink still alive holds the name, in this process or another (see LinkLock); any
// other file of that name is left alone. Either way the constructor throws.
class PortLink {
public:
    // Throws std::invalid_argument for a name the program does not list, and a
    // std::runtime_error or std::filesystem::filesystem_error when the link cannot be made
    // or the name is held.
    PortLink(const std::string& portName, const std::string& target);
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_target;
    LinkLock m_lock;
};

} // namespace sim
