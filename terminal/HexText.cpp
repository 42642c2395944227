#include "terminal/HexText.h"

namespace {

int HexDigit(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    return -1;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

HexRefusal RefusalAt(const QString& text, qsizetype index)
{
    // A character beyond the first plane is named whole, not by half of it.
    const qsizetype length = text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return {text.mid(index, length), index + 1};
}

} // namespace

QByteArray HexPairs(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper();
}

std::variant<QByteArray, HexRefusal> ParseHexSend(const QString& text)
{
    QByteArray bytes;
    qsizetype index = 0;
    while (index < text.size()) {
        if (IsBlank(text[index])) {
            ++index;
            continue;
        }
        if (text[index] == u'0' && index + 1 < text.size() && (text[index + 1] == u'x' || text[index + 1] == u'X'))
            index += 2;
        for (int digit = 0; digit < 2; ++digit) {
            // A lone digit is named when nothing follows it; otherwise what stands in its way.
            if (index + digit >= text.size())
                return RefusalAt(text, index + digit - 1);
            if (HexDigit(text[index + digit]) < 0)
                return RefusalAt(text, index + digit);
        }
        bytes.append(static_cast<char>(HexDigit(text[index]) * 16 + HexDigit(text[index + 1])));
        index += 2;
    }
    return bytes;
}
