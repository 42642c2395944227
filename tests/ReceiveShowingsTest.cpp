// The receive box's showings since it was last emptied, shown again as text or hex from
// the traffic record.
#include "terminal/ReceiveShowings.h"

#include <gtest/gtest.h>

namespace {

using Direction = TrafficRecord::Direction;
using End = TerminalReceiver::End;

const QByteArray kStamp = "<--14:03:27-->\r\n";

class ReceiveShowingsTest : public testing::Test {
protected:
    void receive(const QByteArray& bytes) { traffic.append(Direction::In, bytes); }
    void send(const QByteArray& bytes) { traffic.append(Direction::Out, bytes); }

    TrafficRecord traffic;
    ReceiveShowings showings{traffic};
};

TEST_F(ReceiveShowingsTest, BothViewsShowTheSameShowingsUnderTheirStamps)
{
    receive("AB");
    send("sent"); // the box shows what came back only
    receive(QByteArray("C\0D", 3));
    showings.add(kStamp, End::Tick);
    receive("\r\n");
    showings.add({}, End::Tick);

    EXPECT_EQ(showings.asText(CharacterSplit::Utf8), kStamp + "ABC\r\n");
    EXPECT_EQ(showings.asHex(), kStamp + "41 42 43 00 44\r\n0D 0A\r\n");
    EXPECT_EQ(showings.received(), QByteArray("ABC\0D\r\n", 7));
}

// A long burst shows in rows of 32 bytes under its one stamp.
TEST_F(ReceiveShowingsTest, HexRowsHoldThirtyTwoBytes)
{
    receive(QByteArray(40, 'a'));
    showings.add(kStamp, End::Tick);

    const QByteArray row = QByteArray("61 ").repeated(31) + "61\r\n";
    EXPECT_EQ(showings.asHex(), kStamp + row + QByteArray("61 ").repeated(7) + "61\r\n");
}

// A showing that brings only a 0x00 first shows nothing as text, and its bytes as hex.
TEST_F(ReceiveShowingsTest, HexShowsWhatTextCannot)
{
    receive(QByteArray("\0AB", 3));
    showings.add(kStamp, End::Tick);

    EXPECT_EQ(showings.asText(CharacterSplit::Utf8), "");
    EXPECT_EQ(showings.asHex(), kStamp + "00 41 42\r\n");
}

// As the box showed it live: whole, with the showing that completed it.
TEST_F(ReceiveShowingsTest, ASplitCharacterShowsWholeWithTheShowingThatCompletesIt)
{
    receive("a\xE4\xB8");
    showings.add(kStamp, End::Tick);
    receive("\xAD");
    showings.add("<--14:03:28-->\r\n", End::Tick);

    EXPECT_EQ(showings.asText(CharacterSplit::Utf8), kStamp + "a<--14:03:28-->\r\n\xE4\xB8\xAD");
}

TEST_F(ReceiveShowingsTest, StartingOverKeepsOnlyTheShowingsAfter)
{
    receive("old");
    showings.add(kStamp, End::Tick);
    receive("new");
    showings.startOver();
    showings.add(kStamp, End::Tick);

    EXPECT_EQ(showings.asText(CharacterSplit::Utf8), kStamp + "new");
    EXPECT_EQ(showings.received(), "new");
}

TEST_F(ReceiveShowingsTest, ClearingDropsEvenWhatHasNotBeenShownYet)
{
    receive("old");
    showings.add(kStamp, End::Tick);
    receive("taken");
    showings.clear();
    receive("new");
    showings.add(kStamp, End::Tick);

    EXPECT_EQ(showings.asText(CharacterSplit::Utf8), kStamp + "new");
    EXPECT_EQ(showings.asHex(), kStamp + "6E 65 77\r\n");
}

// Bytes the record no longer holds are gone from both views; what it still holds shows.
TEST_F(ReceiveShowingsTest, BytesPastTheRecordsBoundAreGone)
{
    TrafficRecord small(TrafficRecord::Bound{4, 16});
    ReceiveShowings bounded(small);
    small.append(Direction::In, "abc");
    bounded.add({}, End::Tick);
    small.append(Direction::In, "def");
    bounded.add({}, End::Tick);

    EXPECT_EQ(bounded.received(), "cdef");
    EXPECT_EQ(bounded.asText(CharacterSplit::Utf8), "cdef");
}

} // namespace
