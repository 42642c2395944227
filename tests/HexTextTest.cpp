// Bytes as hex pairs for the receive box, and send texts read as hex.
#include "terminal/HexText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the pair table: the raw bytes and the exact text expected for them; the name is what
// the test list shows.
struct PairsCase {
    const char* name;
    QByteArray bytes;
    QByteArray shown;
};

// Only the name is printed, and PrintToStringParamName builds each test's name from that print, so
// every case name must be unique and made of letters and digits alone.
void PrintTo(const PairsCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexPairsTest : public testing::TestWithParam<PairsCase> {};

TEST_P(HexPairsTest, ShowsEveryByteAsAnUpperCasePair)
{
    EXPECT_EQ(HexPairs(GetParam().bytes), GetParam().shown);
}

// Each byte becomes two upper-case digits, with one space between pairs and none at either end;
// "\xab" shows as "AB". The zero case needs the length-taking QByteArray constructor, because the
// plain char* one would stop at the zero byte and leave only "A".
INSTANTIATE_TEST_SUITE_P(Bytes, HexPairsTest,
                         testing::Values(PairsCase{"None", "", ""}, PairsCase{"One", "A", "41"},
                                         PairsCase{"ZeroDoesNotEndThem", QByteArray("A\0B", 3), "41 00 42"},
                                         PairsCase{"ControlAndHighBytes", "\r\n\x7F\xFF\xab", "0D 0A 7F FF AB"}),
                         testing::PrintToStringParamName());

// What one send text should give: either the bytes it spells, or the refusal naming its first bad
// character.
struct ParseCase {
    const char* name;
    QString text;
    std::variant<QByteArray, HexRefusal> parsed;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexSendTest : public testing::TestWithParam<ParseCase> {};

// The variant index is checked with ASSERT, so the std::get calls below are reached only when both
// sides hold the same alternative and cannot throw.
TEST_P(HexSendTest, ReadsPairsOrNamesTheFirstBadCharacter)
{
    const auto parsed = ParseHexSend(GetParam().text);
    ASSERT_EQ(parsed.index(), GetParam().parsed.index());
    if (const auto* refusal = std::get_if<HexRefusal>(&parsed)) {
        EXPECT_EQ(refusal->character, std::get<HexRefusal>(GetParam().parsed).character);
        EXPECT_EQ(refusal->position, std::get<HexRefusal>(GetParam().parsed).position);
    } else {
        EXPECT_EQ(std::get<QByteArray>(parsed), std::get<QByteArray>(GetParam().parsed));
    }
}

// Refusal positions count characters from 1, and a line break counts as one: in "41\n42\nZZ" the
// first Z is the seventh character. The digit pairs may run together or be spaced, and "0x" or
// "0X" may lead a pair even straight after one. A pair split by a blank is refused at the blank. A
// digit left alone at the end is refused at that digit. A prefix with no digits is refused at its
// x. The emoji is two UTF-16 units, yet it is reported whole as the character at position 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexSendTest,
    testing::Values(ParseCase{"Empty", "", QByteArray()}, ParseCase{"BlanksOnly", " \n\t ", QByteArray()},
                    ParseCase{"SpacedPairs", "41 42 0d", QByteArray("AB\r")},
                    ParseCase{"PairsRunTogether", "41420D0A", QByteArray("AB\r\n")},
                    ParseCase{"MixedCase", "aB Cd", QByteArray("\xAB\xCD")},
                    ParseCase{"Zeroes", "00 00", QByteArray(2, '\0')},
                    ParseCase{"LineBreaksAndTabs", "41\n42\r\n\t43", QByteArray("ABC")},
                    ParseCase{"Prefixes", "0x41 0X42 0x430x44", QByteArray("ABCD")},
                    ParseCase{"PrefixedZero", "0x00", QByteArray(1, '\0')},
                    ParseCase{"NotHexLetter", "41 4G", HexRefusal{"G", 5}},
                    ParseCase{"NotHexAtTheStart", "hello", HexRefusal{"h", 1}},
                    ParseCase{"LoneDigitAtTheEnd", "41 4", HexRefusal{"4", 4}},
                    ParseCase{"PairSplitByABlank", "4 1", HexRefusal{" ", 2}},
                    ParseCase{"PrefixWithoutDigits", "41 0x", HexRefusal{"x", 5}},
                    ParseCase{"LineBreakCountsOne", "41\n42\nZZ", HexRefusal{"Z", 7}},
                    ParseCase{"Chinese", QString::fromUtf8("41 中"), HexRefusal{QString::fromUtf8("中"), 4}},
                    ParseCase{"BeyondTheFirstPlane", QString::fromUtf8("😀"), HexRefusal{QString::fromUtf8("😀"), 1}},
                    ParseCase{"CommaBetweenPairs", "41,42", HexRefusal{",", 3}}),
    testing::PrintToStringParamName());

} // namespace
