/*
 * Converts between hexadecimal text and byte spans. Decoding accepts any characters, and encoding
 * always writes upper case.
 */
#include "config/HexCodec.h"

#include <algorithm>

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

void HexToBytes(std::string text, std::span<std::uint8_t> bytes, std::uint8_t digitCount)
{
    // With digitCount 14, text "046E" and 7 bytes, n is 4, so bytes[0] becomes 0x04, bytes[1]
    // becomes 0x6E, and the other five bytes are left as they were.
    const std::size_t n = std::min({std::size_t{digitCount}, text.size(), 2 * bytes.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t v = DigitValue(text[i]);
        // An even digit starts a byte, and an odd one shifts it up a nibble. For example, "ABC"
        // gives 0xAB, then 0x0C.
        if (i % 2 == 0)
            bytes[i / 2] = v;
        else
            bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] * 16 + v);
    }
}

std::string BytesToHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}
