#include "serial/LockFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto kSettleTime = std::chrono::seconds(1);

// The process number on the first line: Qt's lock files and the text lock files of other
// terminal programs ("%10d\n") both start with it. 0 when there is none.
pid_t OwnerProcess(int fd)
{
    char text[32];
    const ssize_t length = ::read(fd, text, sizeof text);
    if (length <= 0)
        return 0;
    bool ok = false;
    const int pid = QByteArray(text, length).split('\n').constFirst().trimmed().toInt(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool Running(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool StoodForSettleTime(const struct stat& info)
{
    const auto modified
        = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    return std::chrono::system_clock::now() - modified >= kSettleTime;
}

} // namespace

QString LockFilePath(const QString& device)
{
    // Qt's folders, in its order; the last one is the temporary folder.
    static const char* const kFolders[] = {"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                           "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
    QStringList folders;
    for (const char* folder : kFolders)
        folders << QLatin1String(folder);
    folders << QDir::tempPath();

    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1String("/LCK..") + name;
        const QByteArray folderName = QFile::encodeName(folder);
        if (::access(folderName.constData(), R_OK) == 0
            && (::access(QFile::encodeName(path).constData(), F_OK) == 0
                || ::access(folderName.constData(), W_OK) == 0))
            return path;
    }
    return QString();
}

LockFileCheck ClearLeftOverLockFile(const QString& path)
{
    using State = LockFileCheck::State;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {State::Free, 0};
        // A file this user may not read: whose it is, the user can find out.
        return errno == EACCES ? LockFileCheck{State::Held, 0} : LockFileCheck{State::Unknown, errno};
    }
    struct stat looked {};
    bool leftOver = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &looked) == 0) {
        const pid_t owner = OwnerProcess(fd);
        leftOver = owner != 0 ? !Running(owner) : StoodForSettleTime(looked);
    }
    // Removed only while it is still the file looked at, and while no one can flock it.
    struct stat now {};
    const bool removed = leftOver && ::stat(name.constData(), &now) == 0 && now.st_dev == looked.st_dev
        && now.st_ino == looked.st_ino && ::unlink(name.constData()) == 0;
    ::close(fd);
    return {removed ? State::Free : State::Held, 0};
}
