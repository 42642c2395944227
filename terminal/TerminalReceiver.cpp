/*
 * Turns each tick's arrived bytes into text to show, carrying held-back partial characters and a
 * trailing-CR flag between calls. It also composes the receive box's next text and formats a
 * local-time stamp.
 */
#include "terminal/TerminalReceiver.h"

#include <ctime>
#include <utility>

QByteArray TerminalReceiver::take(const QByteArray& arrived, End end)
{
    QByteArray chunk = std::exchange(m_heldBack, QByteArray()) + arrived;
    // With a non-empty chunk the flag is reset whatever the chunk starts with, so only an LF that
    // comes first after a shown CR is dropped.
    if (!chunk.isEmpty() && std::exchange(m_shownEndsWithCr, false) && chunk.startsWith('\n'))
        chunk.remove(0, 1);

    const qsizetype zero = chunk.indexOf('\0');
    if (zero >= 0) {
        chunk.truncate(zero);
    } else if (end == End::Tick && !arrived.isEmpty()) {
        const int tail = IncompleteTail(chunk, m_split);
        m_heldBack = chunk.right(tail);
        chunk.chop(tail);
    }
    if (!chunk.isEmpty())
        m_shownEndsWithCr = chunk.endsWith('\r');
    return chunk;
}

std::optional<QByteArray> ComposeReceiveText(const QByteArray& boxText, const QByteArray& shown,
                                             const QByteArray& stamp)
{
    if (shown.isEmpty())
        return std::nullopt;

    QByteArray text = boxText.size() > kReceiveLimit ? QByteArray() : boxText;
    text += stamp;
    text += shown;
    return text;
}

QByteArray TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "<--%H:%M:%S-->\r\n", &local);
    return QByteArray(text, static_cast<qsizetype>(length));
}
