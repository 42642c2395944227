/*
 * Points a symbolic link at a target, either by removing it and making it again or by renaming a
 * new link over it.
 */
#include "tests/support/LinkRenewal.h"

namespace fs = std::filesystem;

void PrintTo(const RenewalCase& c, std::ostream* out)
{
    *out << c.name;
}

void RenewLink(const fs::path& entry, const fs::path& target, Renewal renewal)
{
    fs::create_directories(entry.parent_path());
    if (renewal == Renewal::MoveOver) {
        const fs::path made = entry.parent_path() / ("." + entry.filename().string() + ".new");
        fs::create_symlink(target, made);
        // The rename replaces entry in one step, so the name never goes missing.
        fs::rename(made, entry);
        return;
    }
    fs::remove(entry);
    fs::create_symlink(target, entry);
}
