// The terminal's receive rules, in text mode: bytes arrive in ticks, each showing goes into
// the receive box behind a stamp.
//
// The first byte picks whether characters split between ticks are held back (UTF-8 text)
// and how long the box is to start with. The rest is a run of ticks: a byte whose low
// seven bits give how many of the following bytes arrived in that tick, the top bit
// whether the mode ended with it.
//
// Besides not crashing: while characters are held back, a tick with new bytes never ends
// its showing inside a character that the next showing finishes, so no stamp ever lands
// inside one; every showing is made of bytes that arrived, and when neither 0x00 nor CR
// came, all of them are shown, in order, once.
#include "terminal/TerminalReceiver.h"
#include "tests/fuzz/PropertyCheck.h"

#include <algorithm>

namespace {

const QByteArray kStamp = "<--00:00:00-->\r\n";

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// How many bytes the UTF-8 sequence that lead starts takes.
int SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    return (byte & 0xF8) == 0xF0 ? 4 : 1;
}

// Whether next starts with the bytes that the unfinished sequence tail still lacks.
bool Finishes(const QByteArray& tail, const QByteArray& next)
{
    const qsizetype missing = SequenceLength(tail.front()) - tail.size();
    return next.size() >= missing && std::all_of(next.begin(), next.begin() + missing, IsContinuation);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return -1;
    const bool holdBack = (data[0] & 1) != 0;
    TerminalReceiver receiver(holdBack);
    QByteArray box(static_cast<qsizetype>(data[0] >> 1) * 8, 'x');

    QByteArray arrivedAll;
    QByteArray shownAll;
    QByteArray openTail; // the last showing's unfinished sequence, when a stamp must not split it
    bool modeEnded = false;
    for (std::size_t i = 1; i < size;) {
        const std::size_t count = std::min<std::size_t>(data[i] & 0x7F, size - i - 1);
        const auto end = (data[i] & 0x80) != 0 ? TerminalReceiver::End::ModeEnded : TerminalReceiver::End::Tick;
        const QByteArray arrived(reinterpret_cast<const char*>(data + i + 1), static_cast<qsizetype>(count));
        i += 1 + count;

        const QByteArray shown = receiver.take(arrived, end);
        arrivedAll += arrived;
        shownAll += shown;
        modeEnded = end == TerminalReceiver::End::ModeEnded;
        PROPERTY(!shown.contains('\0'));
        if (!shown.isEmpty()) {
            PROPERTY(openTail.isEmpty() || !Finishes(openTail, shown));
            const bool held = holdBack && end == TerminalReceiver::End::Tick && !arrived.isEmpty();
            openTail = held && !arrived.contains('\0') ? shown.right(IncompleteUtf8Tail(shown)) : QByteArray();
        }

        const std::optional<QByteArray> text = ComposeReceiveText(box, shown, kStamp);
        PROPERTY(text.has_value() == !shown.isEmpty());
        if (text) {
            PROPERTY(text->endsWith(kStamp + shown));
            PROPERTY(text->size() <= std::max<qsizetype>(box.size(), 0) + kStamp.size() + shown.size());
            box = *text;
        }
    }
    if (!modeEnded)
        shownAll += receiver.take(QByteArray(), TerminalReceiver::End::ModeEnded);

    PROPERTY(shownAll.size() <= arrivedAll.size());
    if (!arrivedAll.contains('\0') && !arrivedAll.contains('\r'))
        PROPERTY(shownAll == arrivedAll);
    return 0;
}
