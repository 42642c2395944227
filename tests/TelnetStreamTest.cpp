// The Telnet stream of a network port, fed bytes as the server sends them: data unescaped,
// negotiation answered without loops, com port control answers taken whole.
#include "telnet/TelnetStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

// Everything the stream gives for bytes fed one at a time, as a slow network delivers them.
struct Taken {
    // Data bytes of every Data message, joined in the order they arrived, so it does not matter
    // how the stream splits data into messages.
    Bytes data;
    // Every byte the stream asked to send back, joined across all feeds; empty means no
    // negotiation reply was produced.
    Bytes sent;
    std::vector<Received> messages; // all but data
};

// Calls feed() once per byte, so each command, escape pair and subnegotiation arrives spread over
// several calls. The stream must therefore keep its parser state from one call to the next for
// these tests to pass. Data messages are merged into one buffer and all other messages are kept in
// order.
Taken FeedByteByByte(TelnetStream& stream, const Bytes& bytes)
{
    Taken taken;
    for (const std::uint8_t byte : bytes) {
        // A one-element vector each time; the output of each call is taken at once, before the
        // next byte.
        const TelnetStream::Output out = stream.feed(std::vector<std::uint8_t>{byte});
        taken.sent.insert(taken.sent.end(), out.toSend.begin(), out.toSend.end());
        for (const Received& received : out.received) {
            if (received.kind == Received::Kind::Data)
                taken.data.insert(taken.data.end(), received.bytes.begin(), received.bytes.end());
            else
                taken.messages.push_back(received);
        }
    }
    return taken;
}

// The values 0 to 255 in order. The counter is an int because a uint8_t counter would wrap at 256
// and the loop would never end.
Bytes AllByteValues()
{
    Bytes all;
    for (int value = 0; value < 256; ++value)
        all.push_back(static_cast<std::uint8_t>(value));
    return all;
}

TEST(TelnetStream, EveryByteValuePassesBothWays)
{
    const Bytes all = AllByteValues();
    const Bytes escaped = TelnetStream::escape(all);
    // 256 values plus one extra byte: only 0xFF is doubled, and because 0xFF is the last value the
    // escaped buffer ends in the doubled pair.
    ASSERT_EQ(escaped.size(), 257U);
    EXPECT_EQ(Bytes(escaped.end() - 2, escaped.end()), (Bytes{0xFF, 0xFF}));

    TelnetStream stream;
    // Fed one byte at a time, the doubled 0xFF comes in two calls, so the first 0xFF must be held
    // until the second shows that it is data.
    const Taken taken = FeedByteByByte(stream, escaped);
    EXPECT_EQ(taken.data, all);
    // Plain data, an escaped 0xFF included, must draw no reply and give no message of any other
    // kind.
    EXPECT_TRUE(taken.sent.empty());
    EXPECT_TRUE(taken.messages.empty());
}

TEST(TelnetStream, DataAroundCommandsKeepsItsOrder)
{
    TelnetStream stream;
    // 'a', a NOP, 'b', then a whole com port subnegotiation with code 112 and a one-byte value 3,
    // then 'c', all in one call.
    const TelnetStream::Output out
        = stream.feed(Bytes{'a', kIac, 0xF1 /* NOP */, 'b', kIac, kSb, kComPort, 112, 3, kIac, kSe, 'c'});
    // The NOP gives no message, so 'a' and 'b' join in one Data message. The subnegotiation sits
    // between them and 'c', so 'c' comes after the answer in a message of its own.
    ASSERT_EQ(out.received.size(), 3U);
    EXPECT_EQ(out.received[0].bytes, (Bytes{'a', 'b'}));
    EXPECT_EQ(out.received[1].kind, Received::Kind::ComPortAnswer);
    EXPECT_EQ(out.received[1].code, 112);
    // The bytes of an answer are the value after the code byte, with the framing removed.
    EXPECT_EQ(out.received[1].bytes, Bytes{3});
    EXPECT_EQ(out.received[2].bytes, Bytes{'c'});
}

// The client offers com port control and asks for 8-bit data and no go-aheads both ways;
// what the server says back to that is an answer and is not answered again.
TEST(TelnetStream, TheServersAnswersToTheGreetingAreNotAnswered)
{
    TelnetStream stream;
    // Five three-byte requests: WILL for com port, binary and suppress go-ahead, then DO for
    // binary and suppress go-ahead.
    EXPECT_EQ(stream.greeting(),
              (Bytes{kIac, kWill, kComPort, kIac, kWill, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kDo, kBinary,
                     kIac, kDo, kSuppressGoAhead}));
    // As ser2net greets: it also offers to echo and asks the client not to.
    const Taken taken
        = FeedByteByByte(stream, Bytes{kIac, kWill, 3,   kIac, kDo,  3,     kIac, kWill, 1,   kIac,    kDont,
                                       1,    kIac,  kDo, 0,    kIac, kWill, 0,    kIac,  kDo, kComPort});
    // Option 1 is the only one the server raises that the greeting did not ask for, so its refusal
    // is the one reply. The replies to the greeting's own requests, and the DONT of an option that
    // is already off, draw nothing. If they were answered, the two peers would keep answering each
    // other.
    EXPECT_EQ(taken.sent, (Bytes{kIac, kDont, 1}));
    ASSERT_EQ(taken.messages.size(), 1U);
    // The DO of com port answers the greeting's WILL; it gives exactly one ComPortAgreed message
    // and sets comPortAgreed().
    EXPECT_EQ(taken.messages[0].kind, Received::Kind::ComPortAgreed);
    EXPECT_TRUE(stream.comPortAgreed());
}

struct NegotiationCase {
    const char* name;
    // before is fed to the same stream first, only to set up the state of the option.
    Bytes before; // fed first, its answers not checked
    Bytes request;
    // The exact bytes expected in reply to request; empty when nothing may be sent.
    Bytes answer;
    // The kinds of the non-data messages that request must give, in order.
    std::vector<Received::Kind> messages;
};

// PrintToStringParamName builds each test's name from this output, so every case name must be a
// valid test name.
void PrintTo(const NegotiationCase& c, std::ostream* os)
{
    *os << c.name;
}

class TelnetNegotiation : public testing::TestWithParam<NegotiationCase> {};

// The output of before is thrown away; only what request gives is compared.
TEST_P(TelnetNegotiation, EachRequestIsAnsweredOnceAndAnswersAreNot)
{
    const NegotiationCase& c = GetParam();
    TelnetStream stream;
    FeedByteByByte(stream, c.before);
    // Fed as a separate call sequence on the same stream, so the option state that before left is
    // in effect.
    const Taken taken = FeedByteByByte(stream, c.request);
    EXPECT_EQ(taken.sent, c.answer);
    std::vector<Received::Kind> kinds;
    for (const Received& message : taken.messages)
        kinds.push_back(message.kind);
    EXPECT_EQ(kinds, c.messages);
}

// kEcho and kTerminalType are options the stream does not want, so requests for them are refused.
constexpr std::uint8_t kEcho = 1;
constexpr std::uint8_t kTerminalType = 24;

// Unwanted requests are refused, and wanted ones are agreed even when not asked for. A request
// that would not change the state draws no reply, and turning off an option that is on is
// acknowledged once. Com port changes also report a message.
INSTANTIATE_TEST_SUITE_P(
    Telnet, TelnetNegotiation,
    testing::Values(
        NegotiationCase{"UnwantedDoIsRefused", {}, {kIac, kDo, kTerminalType}, {kIac, kWont, kTerminalType}, {}},
        NegotiationCase{"UnwantedWillIsRefused", {}, {kIac, kWill, kEcho}, {kIac, kDont, kEcho}, {}},
        NegotiationCase{"WantedDoUnaskedIsAgreed", {}, {kIac, kDo, kBinary}, {kIac, kWill, kBinary}, {}},
        NegotiationCase{"WantedWillUnaskedIsAgreed", {}, {kIac, kWill, kBinary}, {kIac, kDo, kBinary}, {}},
        NegotiationCase{"ARepeatedDoChangesNothing", {kIac, kDo, kBinary}, {kIac, kDo, kBinary}, {}, {}},
        NegotiationCase{"ADontOfWhatIsOffIsNotAnswered", {}, {kIac, kDont, kEcho}, {}, {}},
        NegotiationCase{"AWontOfWhatIsOffIsNotAnswered", {}, {kIac, kWont, kBinary}, {}, {}},
        NegotiationCase{
            "ADontOfWhatIsOnIsAcknowledged", {kIac, kDo, kBinary}, {kIac, kDont, kBinary}, {kIac, kWont, kBinary}, {}},
        NegotiationCase{"ComPortOfferedUnasked",
                        {},
                        {kIac, kDo, kComPort},
                        {kIac, kWill, kComPort},
                        {Received::Kind::ComPortAgreed}},
        NegotiationCase{"ComPortWithdrawn",
                        {kIac, kDo, kComPort},
                        {kIac, kDont, kComPort},
                        {kIac, kWont, kComPort},
                        {Received::Kind::ComPortRefused}}),
    testing::PrintToStringParamName());

// The greeting's bytes are ignored; the call is made so that the stream has offered com port
// control before the server declines it.
TEST(TelnetStream, AComPortOfferTheServerDeclinesIsRefusedUnanswered)
{
    TelnetStream stream;
    stream.greeting();
    // A DONT that answers the stream's own offer needs no reply, but the refusal is still reported
    // and comPortAgreed() stays false.
    const Taken taken = FeedByteByByte(stream, Bytes{kIac, kDont, kComPort});
    EXPECT_TRUE(taken.sent.empty());
    ASSERT_EQ(taken.messages.size(), 1U);
    EXPECT_EQ(taken.messages[0].kind, Received::Kind::ComPortRefused);
    EXPECT_FALSE(stream.comPortAgreed());
}

// comPortCommand frames the value as IAC SB com port, code 1 for SetBaudRate, the value with each
// 0xFF doubled, then IAC SE.
TEST(TelnetStream, ComPortCommandsEscapeTheirValue)
{
    // 16777215 baud: three bytes of 0xFF in the value.
    EXPECT_EQ(TelnetStream::comPortCommand(ComPortCode::SetBaudRate, Bytes{0x00, 0xFF, 0xFF, 0xFF}),
              (Bytes{kIac, kSb, kComPort, 1, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, kIac, kSe}));

    TelnetStream stream;
    // Incoming, the doubled 0xFFs inside the subnegotiation go back to single bytes, which gives
    // code 101 and the four-byte value.
    const Taken taken
        = FeedByteByByte(stream, Bytes{kIac, kSb, kComPort, 101, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, kIac, kSe});
    ASSERT_EQ(taken.messages.size(), 1U);
    EXPECT_EQ(taken.messages[0].code, 101);
    EXPECT_EQ(taken.messages[0].bytes, (Bytes{0x00, 0xFF, 0xFF, 0xFF}));
    // Nothing from inside the subnegotiation may leak out as data.
    EXPECT_TRUE(taken.data.empty());
}

struct SubnegotiationCase {
    const char* name;
    Bytes bytes;
    Bytes data;           // what comes through as data
    // Counts the answers only; their contents are checked elsewhere.
    std::size_t messages; // com port answers taken
};

void PrintTo(const SubnegotiationCase& c, std::ostream* os)
{
    *os << c.name;
}

class TelnetSubnegotiation : public testing::TestWithParam<SubnegotiationCase> {};

// Each case ends with data after the subnegotiation; it must come through whether or not the
// subnegotiation counted.
TEST_P(TelnetSubnegotiation, OnlyWholeComPortMessagesCount)
{
    const SubnegotiationCase& c = GetParam();
    TelnetStream stream;
    // The streams start fresh, so com port control has not been agreed when these answers arrive.
    const Taken taken = FeedByteByByte(stream, c.bytes);
    EXPECT_EQ(taken.data, c.data);
    EXPECT_EQ(taken.messages.size(), c.messages);
}

// A com port subnegotiation with code 100 and 1000 bytes of payload, then the data byte 'd'. The
// case expects no message and 'd' kept, so the stream must drop the whole message and still find
// its end.
Bytes Overlong()
{
    Bytes bytes{kIac, kSb, kComPort, 100};
    bytes.insert(bytes.end(), 1000, 'x');
    bytes.insert(bytes.end(), {kIac, kSe, 'd'});
    return bytes;
}

// A subnegotiation of another option, and one with no code byte, give no message. One ended by a
// command other than SE counts, and so does that command. Without its end, a subnegotiation gives
// nothing yet.
INSTANTIATE_TEST_SUITE_P(
    Telnet, TelnetSubnegotiation,
    testing::Values(SubnegotiationCase{"OtherOptionIsSkipped", {kIac, kSb, 24, 0, 'x', kIac, kSe, 'd'}, {'d'}, 0},
                    SubnegotiationCase{"EmptyIsSkipped", {kIac, kSb, kComPort, kIac, kSe, 'd'}, {'d'}, 0},
                    SubnegotiationCase{"OverlongIsDroppedWhole", Overlong(), {'d'}, 0},
                    // A command inside ends it: the message counts, and so does the command.
                    SubnegotiationCase{
                        "EndedByAnotherCommand", {kIac, kSb, kComPort, 112, 3, kIac, 0xF1, 'd'}, {'d'}, 1},
                    SubnegotiationCase{"UnfinishedGivesNothingYet", {kIac, kSb, kComPort, 112, 3}, {}, 0}),
    testing::PrintToStringParamName());

} // namespace
