#include "cli/request/PlanInput.h"

#include "cli/UsageError.h"
#include "texts/CommandLineTexts.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kInterruptionCheckMs = 100; // how soon a wait for input notices Ctrl+C
constexpr qsizetype kChunkBytes = 64 * 1024;

// Closes a descriptor the reader opened, and leaves standard input alone.
struct OpenedInput {
    int fd;
    bool own;
    ~OpenedInput()
    {
        if (own)
            ::close(fd);
    }
};

} // namespace

void ReadPlanInput(const QString& path, const QString& shownName, Language language,
                   const std::atomic<bool>& interrupted, const std::function<void(QStringView)>& take)
{
    const auto cannotRead = [&](int error) {
        FailAt(shownName, kCannotBeRead.in(language).arg(qt_error_string(error)), language, EX_NOINPUT);
    };
    const bool standardInput = path == QLatin1String("-");
    // Non-blocking, so that opening a FIFO does not wait for a writer; the wait is in poll.
    const OpenedInput input{
        standardInput ? STDIN_FILENO
                      : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC),
        !standardInput};
    if (input.fd < 0)
        cannotRead(errno);

    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (interrupted)
            FailAt(shownName, kReadingInterrupted.in(language), language, EX_NOINPUT);
        pollfd ready{input.fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kInterruptionCheckMs);
        if (polled < 0 && errno != EINTR)
            cannotRead(errno);
        if (polled <= 0)
            continue;
        const ssize_t count = ::read(input.fd, chunk.data(), static_cast<std::size_t>(chunk.size()));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            cannotRead(errno);
        }
        // What lies within the bound is read first: an error there is the one to tell of.
        const QString text = decoder(QByteArrayView(chunk.constData(), std::min<qint64>(count, kPlanMaxBytes - total)));
        take(text);
        total += count;
        if (total > kPlanMaxBytes)
            FailAt(shownName, kPlanTooLarge.in(language).arg(kPlanMaxBytes), language);
    }
}
