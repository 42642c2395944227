#include "config/HexCodec.h"

namespace {

std::uint8_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

} // namespace

void HexToBytes(std::string text, std::uint8_t* bytes, std::uint8_t digitCount)
{
    std::size_t n = digitCount;
    if (text.size() < n)
        n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t v = DigitValue(text[i]);
        if (i % 2 == 0)
            bytes[i / 2] = v;
        else
            bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] * 16 + v);
    }
}

std::string BytesToHex(const std::uint8_t* bytes, std::uint8_t count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2u * count);
    for (std::uint8_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}
