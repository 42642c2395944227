#include "TerminalReceiver.h"

#include <ctime>
#include <utility>

namespace {

constexpr qsizetype kReceiveLimit = 500;

} // namespace

QByteArray TerminalReceiver::drain(ByteLink& link)
{
    QByteArray chunk;
    const auto deadline = std::chrono::steady_clock::now() + kDrainBound;
    std::uint8_t byte = 0;
    bool cutShort = false;
    while (link.readByte(byte)) {
        chunk.append(static_cast<char>(byte));
        if (std::chrono::steady_clock::now() >= deadline) {
            cutShort = true;
            break;
        }
    }
    // A quiet tick shows whatever was kept back, whole or not, so that nothing is lost.
    if (chunk.isEmpty())
        return std::exchange(m_heldBack, QByteArray());

    chunk.prepend(std::exchange(m_heldBack, QByteArray()));
    int tail = m_holdBackUtf8 ? IncompleteUtf8Tail(chunk) : 0;
    // The box turns a lone CR into a line break, so a CR LF that the bound splits would
    // show as two; a CR that ends a burst is shown at once.
    if (tail == 0 && cutShort && chunk.endsWith('\r'))
        tail = 1;
    m_heldBack = chunk.right(tail);
    chunk.chop(tail);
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

std::optional<QByteArray> ComposeReceiveText(const QByteArray& boxText, const QByteArray& chunk, const QByteArray& stamp)
{
    const qsizetype end = chunk.indexOf('\0');
    const QByteArray shown = end < 0 ? chunk : chunk.left(end);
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
