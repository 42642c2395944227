#include "terminal/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* kGb18030 = "GB18030";

bool SystemEncodingIsUtf8()
{
    // The system decoder names itself "Locale" whatever it decodes, so try it on 中.
    return QString::fromLocal8Bit("\xE4\xB8\xAD") == QString(QChar(0x4E2D));
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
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

// GB18030's lead and trail bytes share their ranges, so the characters are counted from
// the start, as the decoder counts them: one byte below 0x80; a lead byte 0x81–0xFE with a
// trail byte (two bytes), or with a digit, a lead-range byte and a digit (four bytes). A
// lead byte that no such sequence follows stands alone, and the count starts again after it.
int IncompleteGb18030Tail(const QByteArray& data)
{
    const auto at = [&data](qsizetype index) { return static_cast<unsigned char>(data[index]); };
    qsizetype index = 0;
    while (index < data.size()) {
        if (!InRange(at(index), 0x81, 0xFE)) {
            ++index;
            continue;
        }
        const qsizetype left = data.size() - index;
        if (left == 1)
            return 1;
        const unsigned char trail = at(index + 1);
        if (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFE)) {
            index += 2;
            continue;
        }
        const bool fourBytes = InRange(trail, 0x30, 0x39) && (left == 2 || InRange(at(index + 2), 0x81, 0xFE))
            && (left <= 3 || InRange(at(index + 3), 0x30, 0x39));
        if (!fourBytes) {
            ++index;
            continue;
        }
        if (left < 4)
            return static_cast<int>(left);
        index += 4;
    }
    return 0;
}

} // namespace

QByteArray Encoded(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::System)
        return text.toLocal8Bit();
    QStringEncoder encoder(kGb18030);
    return encoder.encode(text);
}

QString Decoded(const QByteArray& bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::System)
        return QString::fromLocal8Bit(bytes);
    // The decoder keeps an unfinished character back for more; here nothing more comes.
    const int unfinished = IncompleteGb18030Tail(bytes);
    QStringDecoder decoder(kGb18030);
    QString text = decoder.decode(bytes.first(bytes.size() - unfinished));
    if (unfinished > 0)
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

CharacterSplit SplitOf(TextEncoding encoding)
{
    if (encoding == TextEncoding::Gb18030)
        return CharacterSplit::Gb18030;
    return SystemEncodingIsUtf8() ? CharacterSplit::Utf8 : CharacterSplit::None;
}

int IncompleteTail(const QByteArray& data, CharacterSplit split)
{
    switch (split) {
    case CharacterSplit::Utf8: return IncompleteUtf8Tail(data);
    case CharacterSplit::Gb18030: return IncompleteGb18030Tail(data);
    case CharacterSplit::None: break;
    }
    return 0;
}
