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

bool DeviceClaim::fail(OpenFailure failure, const QString& detail)
{
    release();
    m_failure = failure;
    m_detail = detail;
    return false;
}

bool DeviceClaim::take(const QString& device)
{
    release();
    m_failure = OpenFailure::None;
    m_detail.clear();
    // Without O_NONBLOCK, opening a terminal may wait for its carrier; with it, the open
    // changes no setting. As the only opener the line comes up as it would for Qt, which
    // opens it next, before this descriptor closes.
    m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        return fail(FailureOf(error), SystemWords(error));
    }
    if (Exclusive(m_fd))
        return fail(OpenFailure::InUse, QString());
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail(OpenFailure::InUse, QString());

    const QString lockFile = LockFilePath(device);
    if (lockFile.isEmpty())
        return true; // Qt will say it has nowhere to put its lock file
    const LockFileCheck check = ClearLeftOverLockFile(lockFile);
    switch (check.state) {
    case LockFileCheck::State::Free: return true;
    case LockFileCheck::State::Held: return fail(OpenFailure::InUse, lockFile);
    case LockFileCheck::State::Unknown: break;
    }
    return fail(OpenFailure::Other, QStringLiteral("%1: %2").arg(lockFile, SystemWords(check.error)));
}

void DeviceClaim::explainRefusal()
{
    // Qt needs descriptors for its lock file and the device. When not even a copy of the
    // held one can be made, the process has run out (ports that open side by side share
    // the limit); otherwise another program came in between the look and Qt's open.
    const int copy = ::dup(m_fd);
    const int error = errno;
    if (copy >= 0)
        ::close(copy);
    if (copy < 0 && (error == EMFILE || error == ENFILE))
        fail(OpenFailure::Other, SystemWords(error));
    else
        fail(OpenFailure::InUse, QString());
}

void DeviceClaim::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
