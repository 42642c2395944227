// The hexadecimal text of the configuration record.
#include "config/HexCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Marks destination bytes that decoding must leave as they were.
constexpr std::uint8_t kUntouched = 0xEE;

struct DecodeCase {
    const char* name;
    std::string text;
    std::uint8_t digitCount;
    std::vector<std::uint8_t> bytesAfter; // the first eight destination bytes
};

// Cases are shown, and named in the test list, by their names.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(HexDecode, WritesOnlyTheDecodedBytes)
{
    const DecodeCase& c = GetParam();
    std::array<std::uint8_t, 8> bytes;
    bytes.fill(kUntouched);

    HexToBytes(c.text, bytes, c.digitCount);

    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.bytesAfter);
}

constexpr std::uint8_t U = kUntouched;

// The count may ask for more than the bytes given can hold; what lies beyond them stays as it is.
TEST(HexDecodeBounds, NeverWritesPastTheBytesItIsGiven)
{
    std::array<std::uint8_t, 4> bytes{U, U, U, U};
    HexToBytes("046E0004080001", std::span(bytes).first(2), 14);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x04, 0x6E, U, U}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexDecode,
    testing::Values(
        DecodeCase{"DefaultConfiguration", "046E0004080001", 14, {0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, U}},
        DecodeCase{"LowerCase", "046e0004080001", 14, {0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, U}},
        DecodeCase{"EveryDigitLowerCase", "0123456789abcdef", 16, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
        // An odd count ends in a byte that holds the lone digit as its low nibble.
        DecodeCase{"OddCount", "ABCDEF", 3, {0xAB, 0x0C, U, U, U, U, U, U}},
        DecodeCase{"SingleDigit", "4", 1, {0x04, U, U, U, U, U, U, U}},
        // A short text decodes what it has; the count does not reach past it.
        DecodeCase{"TextShorterThanCount", "ABCD", 14, {0xAB, 0xCD, U, U, U, U, U, U}},
        DecodeCase{"CountShorterThanText", "046E0004080001", 4, {0x04, 0x6E, U, U, U, U, U, U}},
        DecodeCase{"EmptyText", "", 14, {U, U, U, U, U, U, U, U}},
        DecodeCase{"ZeroCount", "046E", 0, {U, U, U, U, U, U, U, U}},
        // Anything but a hexadecimal digit counts as 0, also the characters next to the digit ranges.
        DecodeCase{"NonDigitsAreZero", "G1 F", 4, {0x01, 0x0F, U, U, U, U, U, U}},
        DecodeCase{"NeighboursOfDigitRanges", "/:@G`g", 6, {0x00, 0x00, 0x00, U, U, U, U, U}}),
    testing::PrintToStringParamName());

struct EncodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string text;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(HexEncode, WritesTwoUpperCaseDigitsPerByte)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(BytesToHex(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, HexEncode,
    testing::Values(EncodeCase{"ThreeBytes", {0x0A, 0xFF, 0x00}, "0AFF00"}, EncodeCase{"NoBytes", {}, ""},
                    EncodeCase{"DefaultConfiguration", {0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01}, "046E0004080001"},
                    EncodeCase{"EveryNibble", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, "0123456789ABCDEF"}),
    testing::PrintToStringParamName());

// A Read turns the reply into text and the lists decode it again: every byte must survive,
// also when the text comes back in lower case.
TEST(HexCodec, EveryByteSurvivesTheRoundTrip)
{
    for (int value = 0; value <= 0xFF; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const std::string text = BytesToHex({&byte, 1});
        std::string lowerText = text;
        for (char& c : lowerText)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

        std::uint8_t decoded = 0;
        std::uint8_t decodedLower = 0;
        HexToBytes(text, {&decoded, 1}, 2);
        HexToBytes(lowerText, {&decodedLower, 1}, 2);
        EXPECT_EQ(decoded, byte) << text;
        EXPECT_EQ(decodedLower, byte) << lowerText;
    }
}

} // namespace
