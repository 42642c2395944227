#include "terminal/TerminalReceiver.h"

#include <ctime>
#include <utility>

namespace {

constexpr qsizetype kReceiveLimit = 500;

} // namespace

QByteArray TerminalReceiver::take(const QByteArray& arrived, End end)
{
    QByteArray chunk = std::exchange(m_heldBack, QByteArray()) + arrived;
    if (!chunk.isEmpty() && std::exchange(m_shownEndsWithCr, false) && chunk.startsWith('\n'))
        chunk.remove(0, 1);

    const qsizetype zero = chunk.indexOf('\0');
    if (zero >= 0) {
        chunk.truncate(zero);
    } else if (m_holdBackUtf8 && end == End::Tick && !arrived.isEmpty()) {
        const int tail = IncompleteUtf8Tail(chunk);
        m_heldBack = chunk.right(tail);
        chunk.chop(tail);
    }
    if (!chunk.isEmpty())
        m_shownEndsWithCr = chunk.endsWith('\r');
    return chunk;
}

int IncompleteUtf8Tail(const QByteArray& data)
{
    // Find the lead byte of the last sequence within the last four bytes.
    for (int back = 1; back <= 4 && back <= data.size(); ++back) {
        const auto byte = static_cast<unsigned char>(data[data.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte
        int length = 1;
        if ((byte & 0xE0) == 0xC0)
            length = 2;
        else if ((byte & 0xF0) == 0xE0)
            length = 3;
        else if ((byte & 0xF8) == 0xF0)
            length = 4;
        return back < length ? back : 0;
    }
    return 0;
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
