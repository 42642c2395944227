#include "serial/DeviceClaim.h"

#include "serial/LockFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

QString SystemWords(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// Why opening the device failed, from the system's own reason.
OpenFailure FailureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV: return OpenFailure::NoSuchDevice;
    case EACCES:
    case EPERM: return OpenFailure::NoPermission;
    case EBUSY: return OpenFailure::InUse;
    default: return OpenFailure::Other;
    }
}

bool Exclusive(int fd)
{
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

} // namespace

DeviceClaim::~DeviceClaim()
{
    release();
}

OpenResult DeviceClaim::fail(OpenResult result)
{
    release();
    return result;
}

OpenResult DeviceClaim::take(const QString& device)
{
    release();
    // Without O_NONBLOCK, opening a terminal may wait for its carrier; with it, the open
    // changes no setting. As the only opener the line comes up as it would for Qt, which
    // opens it next, before this descriptor closes.
    m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        return fail({.failure = FailureOf(error), .systemText = SystemWords(error)});
    }
    if (Exclusive(m_fd))
        return fail({.failure = OpenFailure::InUse});
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail({.failure = OpenFailure::InUse});

    const QString lockFile = LockFilePath(device);
    if (lockFile.isEmpty())
        return {}; // Qt will say it has nowhere to put its lock file
    const LockFileCheck check = ClearLeftOverLockFile(lockFile);
    switch (check.state) {
    case LockFileCheck::State::Free: return {};
    case LockFileCheck::State::Held: return fail({.failure = OpenFailure::InUse, .lockFile = lockFile});
    case LockFileCheck::State::Unknown: break;
    }
    return fail({.failure = OpenFailure::Other,
                 .systemText = QStringLiteral("%1: %2").arg(lockFile, SystemWords(check.error))});
}

OpenResult DeviceClaim::explainRefusal()
{
    // Qt needs descriptors for its lock file and the device. When not even a copy of the
    // held one can be made, the process has run out (ports that open side by side share
    // the limit); otherwise another program came in between the look and Qt's open.
    const int copy = ::dup(m_fd);
    const int error = errno;
    if (copy >= 0)
        ::close(copy);
    if (copy < 0 && (error == EMFILE || error == ENFILE))
        return fail({.failure = OpenFailure::Other, .systemText = SystemWords(error)});
    return fail({.failure = OpenFailure::InUse});
}

void DeviceClaim::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
