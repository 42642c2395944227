#include "cli/run/DescriptorLimit.h"
#include "texts/CommandLineTexts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>

namespace {

// What a port's job holds while it works, as counted in /proc/PID/fd: the device twice
// (the descriptor that holds its flock, and Qt's), its lock file and the event notifier of
// the job's thread; and one more for a moment while the port opens (its lock file is
// looked at). Ports open at the same moment, so each counts with that one more. A port on
// the network holds fewer: its socket and the event notifier, and for a moment what the
// host name's lookup opens.
constexpr std::size_t kDescriptorsPerPort = 5;
// Room for what the program opens besides, for a moment.
constexpr std::size_t kDescriptorsToSpare = 4;

rlim_t SoftLimit()
{
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

// Free descriptors below the limit, counted up to wanted: a new descriptor takes the
// lowest free number, and numbers at or over the limit are never given.
std::size_t FreeDescriptors(rlim_t limit, std::size_t wanted)
{
    std::size_t free = 0;
    for (rlim_t fd = 0; fd < limit && free < wanted; ++fd) {
        if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF)
            ++free;
    }
    return free;
}

} // namespace

void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::optional<QString> DescriptorShortage(std::size_t ports, Language language)
{
    const std::size_t needed = ports * kDescriptorsPerPort + kDescriptorsToSpare;
    const rlim_t limit = SoftLimit();
    const std::size_t free = FreeDescriptors(limit, needed);
    if (free >= needed)
        return std::nullopt;
    return kTooFewDescriptors.in(language).arg(ports).arg(needed).arg(static_cast<qulonglong>(limit)).arg(free);
}
