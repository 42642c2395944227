// The terminal's receive rules: bytes arrive in ticks, each showing goes into the receive box
// behind a stamp, as text or as hex.
//
// The first byte picks how characters are cut (every byte alone, UTF-8 or GB18030; a character
// split between ticks is held back) and how long the box is to start with. The rest is a run
// of ticks: a byte whose low seven bits give how many of the following bytes arrived in that
// tick, the top bit whether the mode ended with it.
//
// Besides not crashing: while characters are held back, a tick with new bytes never ends its
// showing inside a character, so no stamp ever lands inside one: that showing and the next
// read as the same characters apart as together; the hex view of a tick's bytes reads back as
// those bytes; every showing is made of bytes that arrived, and when neither 0x00 nor CR came,
// all of them are shown, in order, once.
#include "terminal/HexText.h"
#include "terminal/TerminalReceiver.h"
#include "tests/fuzz/PropertyCheck.h"

#include <algorithm>
#include <variant>

namespace {

const QByteArray kStamp = "<--00:00:00-->\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return -1;
    const auto split = static_cast<CharacterSplit>(data[0] % 3);
    const bool holdBack = split != CharacterSplit::None;
    const TextEncoding encoding = split == CharacterSplit::Gb18030 ? TextEncoding::Gb18030 : TextEncoding::System;
    TerminalReceiver receiver(split);
    QByteArray box(static_cast<qsizetype>(data[0] / 3) * 8, 'x');

    QByteArray arrivedAll;
    QByteArray shownAll;
    QByteArray heldShowing; // the last showing, when it ended on a tick that brought bytes
    bool modeEnded = false;
    for (std::size_t i = 1; i < size;) {
        const std::size_t count = std::min<std::size_t>(data[i] & 0x7F, size - i - 1);
        const auto end = (data[i] & 0x80) != 0 ? TerminalReceiver::End::ModeEnded : TerminalReceiver::End::Tick;
        const QByteArray arrived(reinterpret_cast<const char*>(data + i + 1), static_cast<qsizetype>(count));
        i += 1 + count;

        const std::variant<QByteArray, HexRefusal> hexRead = ParseHexSend(QString::fromLatin1(HexPairs(arrived)));
        PROPERTY(std::holds_alternative<QByteArray>(hexRead) && std::get<QByteArray>(hexRead) == arrived);

        const QByteArray shown = receiver.take(arrived, end);
        arrivedAll += arrived;
        shownAll += shown;
        modeEnded = end == TerminalReceiver::End::ModeEnded;
        PROPERTY(!shown.contains('\0'));
        if (!shown.isEmpty()) {
            if (!heldShowing.isEmpty())
                PROPERTY(Decoded(heldShowing, encoding) + Decoded(shown, encoding)
                         == Decoded(heldShowing + shown, encoding));
            const bool held
                = holdBack && end == TerminalReceiver::End::Tick && !arrived.isEmpty() && !arrived.contains('\0');
            heldShowing = held ? shown : QByteArray();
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
