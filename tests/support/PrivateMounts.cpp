/*
 * Runs a test case again under unshare(1) in a private mount namespace. The rerun knows itself by
 * comparing its namespace with the one passed through the environment. There it covers /dev and
 * the lock-file folder with tmpfs mounts that hold only bind-mounted devices. RunInPrivateMounts
 * belongs to the outer run; UseOwnDevices and BindOver belong only to the rerun.
 */
#include "tests/support/PrivateMounts.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set for the child: the mount namespace it was started from, which it must not be in.
constexpr const char* kOutsideVariable = "TAVRIN_TEST_MOUNTS_OUTSIDE";
constexpr const char* kUnshare = "/usr/bin/unshare";

std::string MountNamespace()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/ns/mnt", error).string();
}

void Mount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
           const char* options = nullptr)
{
    if (::mount(source.c_str(), target.c_str(), type, flags, options) != 0)
        throw std::system_error(errno, std::generic_category(), "mount " + source + " on " + target);
}

} // namespace

bool InPrivateMounts()
{
    const char* outside = std::getenv(kOutsideVariable);
    // A process started without the variable, or still in the namespace the variable names, counts
    // as outside.
    return outside != nullptr && MountNamespace() != outside;
}

void RunInPrivateMounts()
{
    if (::geteuid() != 0 || ::access(kUnshare, X_OK) != 0)
        GTEST_SKIP() << "needs root and " << kUnshare << " for a mount namespace of the test's own";
    // A trial unshare shows whether a namespace can be made here at all before the case is run
    // again.
    ChildProcess probe(kUnshare, {"--mount", "true"});
    if (probe.waitForExit(10s) != 0)
        GTEST_SKIP() << "no mount namespace to be had here: " << probe.standardError();
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // The rerun is this same test binary, filtered to the current case, with the outer namespace
    // recorded in the environment for InPrivateMounts.
    ChildProcess child(kUnshare,
                       {"--mount", "--propagation", "private", "/usr/bin/env",
                        std::string(kOutsideVariable) + "=" + MountNamespace(),
                        fs::read_symlink("/proc/self/exe").string(),
                        std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name()});
    const std::optional<int> status = child.waitForExit(100s);
    const std::string output = child.standardOutput() + child.standardError();
    // A rerun that skipped passes its skip on; an empty status after the wait compares unequal to
    // 0 and so fails below.
    if (status == 0 && output.find("[  SKIPPED ]") != std::string::npos)
        GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    // An exit status of 0 alone does not show that the filter matched the case and that it ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << "the case did not run:\n" << output;
}

void UseOwnDevices()
{
    if (!InPrivateMounts())
        throw std::logic_error("the devices of the system are not the test's to cover");
    // The system's /dev stays reachable through a descriptor, while a folder of the test's
    // own covers it.
    const int system = ::open("/dev", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (system < 0)
        throw std::system_error(errno, std::generic_category(), "open /dev");
    // Paths through this descriptor still reach the system's /dev after the tmpfs covers it.
    const std::string from = "/proc/self/fd/" + std::to_string(system) + "/";
    Mount("tavrin-test-dev", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, "mode=755");
    for (const std::string device : {"null", "zero", "full", "random", "urandom", "tty"})
        BindOver(from + device, "/dev/" + device);
    for (const std::string folder : {"pts", "shm"}) {
        if (!fs::is_directory(from + folder))
            continue;
        fs::create_directory("/dev/" + folder);
        Mount(from + folder, "/dev/" + folder, nullptr, MS_BIND | MS_REC);
    }
    ::close(system);
    // Opened inside the terminals' own folder, the multiplexer finds the folder its new
    // terminals go to.
    fs::create_symlink("pts/ptmx", "/dev/ptmx");
    fs::create_directory_symlink("/proc/self/fd", "/dev/fd");
    std::error_code error;
    // The lock folder is covered only when /var/lock resolves to an existing path; otherwise the
    // case gets none of its own.
    if (const fs::path locks = fs::canonical("/var/lock", error); !error)
        Mount("tavrin-test-lock", locks, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=1777");
}

void BindOver(const std::string& source, const std::string& target)
{
    // A bind mount needs an existing target, so a missing one is made as an empty file; a dangling
    // link counts as present.
    if (!fs::exists(fs::symlink_status(target)))
        std::ofstream{target};
    Mount(source, target, nullptr, MS_BIND);
}
