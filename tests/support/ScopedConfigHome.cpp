/*
 * Sets XDG_CONFIG_HOME to a fresh temporary folder and remembers any earlier value; on destruction
 * it restores or unsets the variable and deletes the folder.
 */
#include "tests/support/ScopedConfigHome.h"

#include <cstdlib>
#include <string>

ScopedConfigHome::ScopedConfigHome()
{
    if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
        m_previous = previous;
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-sim-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; when it fails, m_path stays empty.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
    setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome()
{
    if (m_previous)
        setenv("XDG_CONFIG_HOME", m_previous->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
