/*
 * Runs a test body in a forked child that has dropped to the user nobody, and makes a device and
 * the ports folders reachable for such a child. A body that opens the device needs HandToNobody
 * called before ExitStatusAsNobody.
 */
#include "tests/support/AsNobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

int ExitStatusAsNobody(const std::function<int()>& body)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return 3;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child == 0) {
        // Supplementary groups go first and the user last: once the user is nobody, the process
        // can no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        ::_exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool HandToNobody(const std::string& device, const ScopedConfigHome& configHome)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::chown(device.c_str(), nobody->pw_uid, nobody->pw_gid) != 0
        || ::chmod(device.c_str(), 0600) != 0)
        return false;
    // Each folder gets 0755, so nobody can list it and pass through it but cannot write to it.
    for (const fs::path& folder : {configHome.path(), configHome.path() / "Tavrin_Config", configHome.portsFolder()}) {
        std::error_code error;
        fs::permissions(folder,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                            | fs::perms::others_exec,
                        error);
        if (error)
            return false;
    }
    return true;
}
