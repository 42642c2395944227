#include "sim/PortLink.h"

#include "serial/PortLocation.h"

#include <stdexcept>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The name's place in the ports folder, which is made if need be.
fs::path LinkPath(const std::string& portName)
{
    if (!IsListedPortName(QString::fromStdString(portName)))
        throw std::invalid_argument("not a port name: '" + portName + "'");
    const fs::path folder = PortsFolder().toStdString();
    fs::create_directories(folder);
    return folder / portName;
}

} // namespace

PortLink::PortLink(const std::string& portName, const std::string& target)
    : m_path(LinkPath(portName))
    , m_target(target)
    , m_lock(m_path)
{
    const fs::file_status existing = fs::symlink_status(m_path);
    if (fs::is_symlink(existing))
        fs::remove(m_path);
    else if (fs::exists(existing))
        throw std::runtime_error(m_path.string() + " exists and is not a link; leaving it alone");
    fs::create_symlink(m_target, m_path);
}

PortLink::~PortLink()
{
    // Only our own link goes: someone may have pointed the name elsewhere meanwhile.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(m_path, error)) && fs::read_symlink(m_path, error) == m_target)
        fs::remove(m_path, error);
}

} // namespace sim
