#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Points XDG_CONFIG_HOME at a new empty folder for as long as it lives, so that the
// ports folder of a test is its own; then restores the variable and removes the folder.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path portsFolder() const { return m_path / "Tavrin_Config" / "ports"; }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_previous;
};
