// The read and write exchanges with the module, the window's and the checked ones of
// tavrin-cli, against a scripted line.
#include "config/CheckedExchange.h"
#include "config/HexCodec.h"
#include "config/ModuleProtocol.h"
#include "tests/support/ScriptedLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A line script for the tables: byte values, and kEmpty for a read that finds nothing.
using Script = std::vector<int>;
// -1 lies outside 0 to 255, so it can never be confused with a byte step.
constexpr int kEmpty = -1;

using Lines = std::vector<std::string>;

// Takes the first operand by value and appends to it, so scripts and transcripts can be built with
// + without changing the constants.
Script operator+(Script first, const Script& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Lines operator+(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Script Silence(int emptyReads)
{
    return Script(static_cast<std::size_t>(emptyReads), kEmpty);
}

// Each step becomes one scripted read: kEmpty is a read that returns nothing, and any other step
// returns a single byte. A reply therefore arrives one byte per read.
void Load(ScriptedLink& link, const Script& script)
{
    for (int step : script) {
        if (step == kEmpty)
            link.thenEmptyReads(1);
        else
            link.thenBytes({static_cast<std::uint8_t>(step)});
    }
}

// How the transcript shows the first `count` reads of a script; past its end reads are empty.
Lines ReadsOf(const Script& script, int count)
{
    // Mirrors Load: one line per read. For example, ReadsOf({}, 10) gives ten "read -" lines, and
    // ReadsOf(kOk, 3) gives "read 4F", "read 4B", "read 21".
    Lines lines;
    for (int i = 0; i < count; ++i) {
        const int step = i < static_cast<int>(script.size()) ? script[static_cast<std::size_t>(i)] : kEmpty;
        if (step == kEmpty) {
            lines.push_back("read -");
        } else {
            const auto byte = static_cast<std::uint8_t>(step);
            lines.push_back("read " + HexList({&byte, 1}));
        }
    }
    return lines;
}

constexpr const char* kDefaultText = "046E0004080001";
// A whole read reply: the 0xC0 lead byte followed by the seven configuration bytes of
// kDefaultText.
const Script kDefaultReply{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};
const Script kOk{0x4F, 0x4B, 0x21};

// How each exchange opens on the line.
const Lines kDefaultWriteStart{"write 02 31 C0 04 6E 00 04 08 00 01 03", "purge rx"};
// A read exchange purges both directions before it writes, whereas a write exchange (the line
// above) writes first and then purges only the receive side.
const Lines kReadExchangeStart{"purge tx rx", "write 02 30 00 00 00 00 00 00 00 00 03"};
// The module's time between the acknowledgement and the read-back.
const Lines kPauseBeforeReadBack{"pause 200 ms"};

// Decodes hex text into the seven configuration bytes, the same way the tests expect the exchange
// code to read it.
ModuleConfig ConfigOf(const char* text)
{
    ModuleConfig config{};
    HexToBytes(text, config, kConfigTextLength);
    return config;
}

ModuleConfig DefaultConfig()
{
    return ConfigOf(kDefaultText);
}

// Comparing hex strings rather than vectors makes failures print readable bytes; the Script
// overload drops kEmpty steps.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    return HexList(bytes);
}

std::string Hex(const Script& script)
{
    std::vector<std::uint8_t> bytes;
    for (int step : script) {
        if (step != kEmpty)
            bytes.push_back(static_cast<std::uint8_t>(step));
    }
    return HexList(bytes);
}

// ---------------------------------------------------------------------------------------

struct WriteCommandCase {
    const char* name;
    const char* text;
    CommandFrame frame;
};

// Cases are shown, and named in the test list, by their names.
void PrintTo(const WriteCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteCommand : public testing::TestWithParam<WriteCommandCase> {};

// The write frame is 02 31 C0, the seven decoded bytes, then 03. LowerCase shows that hex digits
// are accepted in either case, and EveryDigit catches swapped nibbles.
TEST_P(WriteCommand, FramesTheSevenBytesOfTheText)
{
    EXPECT_EQ(BuildWriteCommand(ConfigOf(GetParam().text)), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WriteCommand,
    testing::Values(
        WriteCommandCase{"Default", kDefaultText, {0x02, 0x31, 0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03}},
        WriteCommandCase{
            "LowerCase", "046e0004080001", {0x02, 0x31, 0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03}},
        WriteCommandCase{
            "EveryDigit", "0123456789ABCD", {0x02, 0x31, 0xC0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0x03}}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    Script script;
    // How many scripted reads the exchange makes before it stops, checked against the transcript.
    int readsMade;
    ExchangeFault fault;
    Script received;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadExchange : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadExchange, PurgesAsksAndCountsReads)
{
    const ReadCase& c = GetParam();
    ScriptedLink link;
    Load(link, c.script);

    const ExchangeResult result = ReadModuleConfig(link);

    // The transcript must end after exactly readsMade reads; an extra or missing read changes the
    // line count.
    EXPECT_EQ(link.transcript(), kReadExchangeStart + ReadsOf(c.script, c.readsMade));
    EXPECT_EQ(result.step, ExchangeStep::Read);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(Hex(result.received), Hex(c.received));
    // On success the configuration is the received record without its lead byte.
    if (result.ok()) {
        EXPECT_EQ(Hex(std::vector<std::uint8_t>(result.config.begin(), result.config.end())),
                  Hex(Script(c.received.begin() + 1, c.received.end())));
    }
}

constexpr ExchangeFault kWhole = ExchangeFault::None;
constexpr ExchangeFault kNoReply = ExchangeFault::NoReply;
constexpr ExchangeFault kShort = ExchangeFault::ShortReply;

// Collection stops at eight bytes or at the tenth empty read counted over the whole read. Worked
// counts: SilentModule makes 10 empty reads; SevenBytesThenSilence makes 7 + 10 = 17;
// NineEmptyReadsBetweenBytes makes 9 empty reads and 8 bytes, 17 in all, and succeeds;
// TenEmptyReadsSpreadOverReply reaches 3 + 4 + 3 = 10 empty reads after six bytes, so 16 reads
// give ShortReply.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadExchange,
    testing::Values(ReadCase{"WholeReply", kDefaultReply, 8, kWhole, kDefaultReply},
                    // The lead byte is not looked at.
                    ReadCase{"LeadByteNotC0", Script{0x00, 0x09, 0x5D, 0x02, 0x0A, 0x09, 0x02, 0x02}, 8, kWhole,
                             Script{0x00, 0x09, 0x5D, 0x02, 0x0A, 0x09, 0x02, 0x02}},
                    ReadCase{"SilentModule", {}, 10, kNoReply, {}},
                    ReadCase{"SevenBytesThenSilence", Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00}, 17, kShort,
                             Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00}},
                    // Bytes past the eighth stay on the line for the next purge.
                    ReadCase{"LongerReply", kDefaultReply + Script{0x0D, 0x0A}, 8, kWhole, kDefaultReply},
                    ReadCase{"NineEmptyReadsBeforeReply", Silence(9) + kDefaultReply, 17, kWhole, kDefaultReply},
                    ReadCase{"NineEmptyReadsBetweenBytes",
                             Script{kEmpty, 0xC0, kEmpty, 0x04, kEmpty, 0x6E, kEmpty, 0x00, kEmpty, 0x04, kEmpty, 0x08,
                                    kEmpty, 0x00, kEmpty, kEmpty, 0x01},
                             17, kWhole, kDefaultReply},
                    // The empty count is never reset: the tenth empty read ends it though the rest would come.
                    ReadCase{"TenEmptyReadsSpreadOverReply",
                             Silence(3) + Script{0xC0, 0x04, 0x6E} + Silence(4) + Script{0x00, 0x04, 0x08} + Silence(3)
                                 + Script{0x00, 0x01},
                             16, kShort, Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08}}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// Calls up to the read-back: write command, receive purge, OK!, then the read-back's start.
Lines AcknowledgedWrite()
{
    // The three reads of OK!, the 200 ms pause, and then the read-back opens exactly like a plain
    // read.
    return kDefaultWriteStart + ReadsOf(kOk, 3) + kPauseBeforeReadBack + kReadExchangeStart;
}

TEST(WriteExchange, AcceptsOkAndMatchingReadBack)
{
    ScriptedLink link;
    Load(link, kOk + kDefaultReply);

    const ExchangeResult result = WriteModuleConfig(link, DefaultConfig());

    EXPECT_TRUE(result.ok());
    // On success the step is the last one reached, ReadBack.
    EXPECT_EQ(result.step, ExchangeStep::ReadBack);
    EXPECT_EQ(result.config, DefaultConfig());
    EXPECT_EQ(link.transcript(), AcknowledgedWrite() + ReadsOf(kDefaultReply, 8));
}

TEST(WriteExchange, ComparesReadBackWithTheTextWritten)
{
    const char* text = "095D020A090202";
    const Script reply{0xC0, 0x09, 0x5D, 0x02, 0x0A, 0x09, 0x02, 0x02};

    ScriptedLink matching;
    Load(matching, kOk + reply);
    EXPECT_TRUE(WriteModuleConfig(matching, ConfigOf(text)).ok());
    // The command carries the text's bytes, so the read-back is compared with what was written
    // rather than with a fixed value.
    EXPECT_EQ(matching.transcript().front(), "write 02 31 C0 09 5D 02 0A 09 02 02 03");

    ScriptedLink other;
    Load(other, kOk + kDefaultReply);
    EXPECT_EQ(WriteModuleConfig(other, ConfigOf(text)).fault, ExchangeFault::ReadBackDiffers);
}

TEST(WriteExchange, StopsCollectingAfterTheThirdByteOfOk)
{
    // A line break after OK! sits in the receive buffer until the read-back's purge.
    ScriptedLink link;
    Load(link, kOk);
    // These bytes wait in the receive buffer without a scripted read; the transcript shows they
    // are never read because the read-back's purge drops them.
    link.thenWaitingBytes({0x0D, 0x0A});
    Load(link, kDefaultReply);

    EXPECT_TRUE(WriteModuleConfig(link, DefaultConfig()).ok());
    EXPECT_EQ(link.transcript(), AcknowledgedWrite() + ReadsOf(kDefaultReply, 8));
}

// The acknowledgement takes 9 + 3 = 12 reads and the read-back 9 + 8 = 17. A shared counter would
// reach ten empty reads during the read-back, so each collection starts its own count.
TEST(WriteExchange, ReadBackCountsItsOwnEmptyReads)
{
    ScriptedLink link;
    const Script acknowledgement = Silence(9) + kOk;
    const Script readBack = Silence(9) + kDefaultReply;
    Load(link, acknowledgement + readBack);

    EXPECT_TRUE(WriteModuleConfig(link, DefaultConfig()).ok());
    EXPECT_EQ(link.transcript(),
              kDefaultWriteStart + ReadsOf(acknowledgement, 12) + kPauseBeforeReadBack + kReadExchangeStart
                  + ReadsOf(readBack, 17));
}

// ---------------------------------------------------------------------------------------

struct AcknowledgementCase {
    const char* name;
    Script script;
    int readsMade;
    ExchangeFault fault;
};

void PrintTo(const AcknowledgementCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedAcknowledgement : public testing::TestWithParam<AcknowledgementCase> {};

TEST_P(RefusedAcknowledgement, FailsWithoutWaitOrReadBack)
{
    const AcknowledgementCase& c = GetParam();
    ScriptedLink link;
    Load(link, c.script);

    const ExchangeResult result = WriteModuleConfig(link, DefaultConfig());

    // A refusal stops at the Acknowledgement step, so the transcript below has neither the pause
    // nor a read-back.
    EXPECT_EQ(result.step, ExchangeStep::Acknowledgement);
    EXPECT_EQ(result.fault, c.fault);
    // No pause, no read-back.
    EXPECT_EQ(link.transcript(), kDefaultWriteStart + ReadsOf(c.script, c.readsMade));
}

constexpr ExchangeFault kNotOk = ExchangeFault::NotAcknowledgement;
constexpr ExchangeFault kError = ExchangeFault::ErrorReply;

// Worked counts: OnlyTwoBytes takes 2 + 10 = 12 reads and gives ShortReply.
// EmptyReadsBetweenBytesOfOk reaches its tenth empty read at the eleventh read, holding one byte.
// A wrong byte of OK! fails at once after 3 reads. ErrorReplyCutShort is still an ErrorReply after
// 2 + 10 reads. StrayByteBeforeOk makes 1 + 3 + 10 = 14 reads, and the 16-byte reply makes 16 + 10
// = 26.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedAcknowledgement,
    testing::Values(AcknowledgementCase{"SilentModule", {}, 10, kNoReply},
                    AcknowledgementCase{"TenEmptyReadsBeforeOk", Silence(10) + kOk + kDefaultReply, 10, kNoReply},
                    AcknowledgementCase{"OnlyTwoBytes", Script{0x4F, 0x4B}, 12, kShort},
                    AcknowledgementCase{"EmptyReadsBetweenBytesOfOk",
                                        Silence(5) + Script{0x4F} + Silence(5) + Script{0x4B, 0x21}, 11, kShort},
                    AcknowledgementCase{"WrongThirdByte", Script{0x4F, 0x4B, 0x22} + kDefaultReply, 3, kNotOk},
                    AcknowledgementCase{"WrongSecondByte", Script{0x4F, 0x6B, 0x21} + kDefaultReply, 3, kNotOk},
                    // An error reply is collected up to its sixth byte; what follows is not read.
                    AcknowledgementCase{"ErrorReply", Script{0x45, 0x52, 0x52, 0x4F, 0x52, 0x21} + kOk + kDefaultReply,
                                        6, kError},
                    AcknowledgementCase{"ErrorReplyCutShort", Script{0x45, 0x52}, 12, kError},
                    // Any other first byte: only the tenth empty read ends the collection.
                    AcknowledgementCase{"StrayByteBeforeOk", Script{0x0D} + kOk, 14, kNotOk},
                    AcknowledgementCase{"UnknownReplyLongerThanBuffer",
                                        Script{0x55, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                                               0x0C, 0x0D, 0x0E, 0x0F},
                                        26, kNotOk}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct ReadBackCase {
    const char* name;
    Script readBack;
    int readsMade;
    ExchangeFault fault;
};

void PrintTo(const ReadBackCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedReadBack : public testing::TestWithParam<ReadBackCase> {};

TEST_P(RefusedReadBack, FailsAfterAcknowledgement)
{
    const ReadBackCase& c = GetParam();
    ScriptedLink link;
    // OK! is always accepted here, so only the read-back part of each case is varied.
    Load(link, kOk + c.readBack);

    const ExchangeResult result = WriteModuleConfig(link, DefaultConfig());

    EXPECT_EQ(result.step, ExchangeStep::ReadBack);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(link.transcript(), AcknowledgedWrite() + ReadsOf(c.readBack, c.readsMade));
}

// A read-back gets the same count as a read: 10 empty reads for silence, and 7 + 10 = 17 for seven
// bytes. Any of the eight bytes differing, the lead byte included, gives ReadBackDiffers after 8
// reads.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedReadBack,
    testing::Values(ReadBackCase{"SilentModule", {}, 10, kNoReply},
                    ReadBackCase{"SevenBytes", Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00}, 17, kShort},
                    // Unlike a read, the read-back is judged with its lead byte.
                    ReadBackCase{"LeadByteNotC0", Script{0x00, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01}, 8,
                                 ExchangeFault::ReadBackDiffers},
                    ReadBackCase{"ChannelDiffers", Script{0xC0, 0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01}, 8,
                                 ExchangeFault::ReadBackDiffers},
                    ReadBackCase{"LastByteDiffers", Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x02}, 8,
                                 ExchangeFault::ReadBackDiffers}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------
// The checked exchanges: each command goes out on a line that has fallen quiet, and every
// reply is judged by its lead byte.

// A scripted read that finds the line quiet: the quiet wait's own empty read.
const Script kQuiet = Silence(1);
// How each checked command opens on a line of which nothing is known.
const Lines kClearLine{"purge tx rx", "read - within 5 ms"};
// How the read-back opens when nothing came during the pause before it: no more waiting.
const Lines kNothingCameInThePause{"read - within 0 ms"};
// The write lines on their own, without a purge, because the checked exchanges clear the line
// before the command instead.
const Lines kReadCommand{"write 02 30 00 00 00 00 00 00 00 00 03"};
const Lines kDefaultWriteCommand{"write 02 31 C0 04 6E 00 04 08 00 01 03"};

struct CheckedReadCase {
    const char* name;
    Script script;
    ExchangeFault fault;
    Script received; // the bytes the result shows
};

void PrintTo(const CheckedReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckedRead : public testing::TestWithParam<CheckedReadCase> {};

TEST_P(CheckedRead, TakesOnlyAWholeReplyLedByC0)
{
    const CheckedReadCase& c = GetParam();
    ScriptedLink link;
    Load(link, c.script);

    // The checked read takes its reply timeout as a duration rather than an empty-read count.
    const ExchangeResult result = ReadConfigChecked(link, kDefaultReplyTimeout);

    EXPECT_EQ(result.step, ExchangeStep::Read);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(Hex(result.received), Hex(c.received));
    // The configuration is only meaningful when the reply was accepted.
    if (c.fault == ExchangeFault::None) {
        EXPECT_EQ(result.config, DefaultConfig());
    }
}

const Script kErrorReply{0x45, 0x52, 0x52, 0x4F, 0x52, 0x21};

// WholeReply leaves the trailing 0D 0A unread. In LeftoverAfterTheCommand the first eight bytes
// are 08 00 01 C0 04 6E 00 04, judged WrongLeadByte rather than realigned on the later C0.
// LineNeverQuiet sends nothing and returns no bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, CheckedRead,
    testing::Values(
        CheckedReadCase{"WholeReply", kQuiet + kDefaultReply + Script{0x0D, 0x0A}, ExchangeFault::None, kDefaultReply},
        CheckedReadCase{"LeadByteNotC0", kQuiet + Script{0x41, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, 0x0D},
                        ExchangeFault::WrongLeadByte, Script{0x41, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01}},
        // The tail of a reply to an earlier read, then the reply to this one: no shifted record.
        CheckedReadCase{"LeftoverAfterTheCommand", kQuiet + Script{0x08, 0x00, 0x01} + kDefaultReply,
                        ExchangeFault::WrongLeadByte, Script{0x08, 0x00, 0x01, 0xC0, 0x04, 0x6E, 0x00, 0x04}},
        CheckedReadCase{"ErrorReply", kQuiet + kErrorReply + kDefaultReply, ExchangeFault::ErrorReply, kErrorReply},
        CheckedReadCase{"SilentModule", kQuiet, ExchangeFault::NoReply, {}},
        CheckedReadCase{"SevenBytesThenSilence", kQuiet + Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00},
                        ExchangeFault::ShortReply, Script{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00}},
        CheckedReadCase{"LineNeverQuiet", Script(1000, 0x55) + kQuiet + kDefaultReply, ExchangeFault::NotQuiet, {}}),
    testing::PrintToStringParamName());

TEST(CheckedRead, DropsWhatIsStillComingBeforeItAsks)
{
    ScriptedLink link;
    Load(link, Script{0x0D, 0x0A} + kQuiet + kDefaultReply);

    EXPECT_TRUE(ReadConfigChecked(link, kDefaultReplyTimeout).ok());
    // Before asking, every byte still arriving is read with a 5 ms limit and dropped, and only the
    // first empty read lets the command go out.
    EXPECT_EQ(link.transcript(),
              Lines({"purge tx rx", "read 0D within 5 ms", "read 0A within 5 ms", "read - within 5 ms"}) + kReadCommand
                  + ReadsOf(kDefaultReply, 8));
}

TEST(CheckedRead, SendsNothingOnALineThatNeverFallsQuiet)
{
    ScriptedLink link;
    Load(link, Script(1000, 0x55));

    EXPECT_EQ(ReadConfigChecked(link, kDefaultReplyTimeout).fault, ExchangeFault::NotQuiet);
    for (const ScriptedLink::Call& call : link.calls())
        EXPECT_NE(call.kind, ScriptedLink::CallKind::Write);
    // About a reply timeout's worth of bytes at 9600 baud, and no more.
    EXPECT_GT(link.readCount(), 900);
    EXPECT_LT(link.readCount(), 1000);
}

struct TimeoutCase {
    const char* name;
    std::chrono::milliseconds replyTimeout;
    int emptyReadsBeforeReply;
    bool answered;
    // Only this prefix of the reads after the command is checked, so the lines that follow do not
    // matter.
    Lines reads; // the reads before the first byte of the reply
};

void PrintTo(const TimeoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckedReadTimeout : public testing::TestWithParam<TimeoutCase> {};

TEST_P(CheckedReadTimeout, WaitsTheSilencesAddedUp)
{
    const TimeoutCase& c = GetParam();
    ScriptedLink link;
    Load(link, kQuiet + Silence(c.emptyReadsBeforeReply) + kDefaultReply);

    EXPECT_EQ(ReadConfigChecked(link, c.replyTimeout).ok(), c.answered);

    const Lines transcript = link.transcript();
    // Skips the purge, the quiet wait's single empty read and the command line, which leaves the
    // reads of the reply collection.
    const Lines reads(transcript.begin() + static_cast<std::ptrdiff_t>(kClearLine.size() + kReadCommand.size()),
                      transcript.end());
    EXPECT_EQ(Lines(reads.begin(), reads.begin() + static_cast<std::ptrdiff_t>(c.reads.size())), c.reads);
}

// With 250 ms, two plain empty reads leave 50 ms, so later reads are capped at that. In the
// answered case the byte after C0 is still read within 50 ms, and in the other case a third empty
// read uses up the budget. LongTimeout still accepts a reply after 25 empty reads.
INSTANTIATE_TEST_SUITE_P(
    Timeouts, CheckedReadTimeout,
    testing::Values(
        // As long as the window's ten empty reads.
        TimeoutCase{"DefaultNineEmptyReads", kDefaultReplyTimeout, 9, true, ReadsOf(Silence(9), 9) + Lines{"read C0"}},
        TimeoutCase{"DefaultTenEmptyReads", kDefaultReplyTimeout, 10, false, ReadsOf(Silence(10), 10)},
        // The last wait is cut to what is left.
        TimeoutCase{"ShortTimeoutAnswered",
                    250ms,
                    2,
                    true,
                    {"read -", "read -", "read C0 within 50 ms", "read 04 within 50 ms"}},
        TimeoutCase{"ShortTimeoutRunsOut", 250ms, 3, false, {"read -", "read -", "read - within 50 ms"}},
        TimeoutCase{"LongTimeout", 3000ms, 25, true, ReadsOf(Silence(25), 25) + Lines{"read C0"}}),
    testing::PrintToStringParamName());

TEST(CheckedWrite, WritesOnAQuietLineAndReadsBack)
{
    ScriptedLink link;
    Load(link, kQuiet + kOk + kQuiet + kDefaultReply);

    const ExchangeResult result = WriteConfigChecked(link, DefaultConfig(), kDefaultReplyTimeout);

    EXPECT_TRUE(result.ok());
    // After the pause a 0 ms read confirms nothing came, and the read command follows without
    // another purge or quiet wait.
    EXPECT_EQ(link.transcript(),
              kClearLine + kDefaultWriteCommand + ReadsOf(kOk, 3) + kPauseBeforeReadBack + kNothingCameInThePause
                  + kReadCommand + ReadsOf(kDefaultReply, 8));
}

// Right after a whole reply only what a module sends straight behind it can still come: a
// short quiet spell shows the line clear, and what comes in it is still dropped.
TEST(CheckedWrite, AfterAWholeReplyWaitsOnlyAShortQuietSpell)
{
    ScriptedLink link;
    Load(link, Script{0x0D, 0x0A} + kQuiet + kOk + kQuiet + kDefaultReply);

    // ReplyJustEnded shortens the quiet reads from 5 ms to 3 ms; the 0D 0A that come during them
    // are still dropped before the command.
    EXPECT_TRUE(WriteConfigChecked(link, DefaultConfig(), kDefaultReplyTimeout, LineHistory::ReplyJustEnded).ok());
    const Lines transcript = link.transcript();
    EXPECT_EQ(Lines(transcript.begin(), transcript.begin() + 5),
              Lines({"purge tx rx", "read 0D within 3 ms", "read 0A within 3 ms", "read - within 3 ms"})
                  + kDefaultWriteCommand);
}

// Bytes that came during the pause are no answer to the read-back: the line is cleared and
// has to fall quiet as at the start.
TEST(CheckedWrite, BytesThatCameDuringThePauseAreWaitedOut)
{
    ScriptedLink link;
    Load(link, kQuiet + kOk + Script{0x0D, 0x0A} + kQuiet + kDefaultReply);

    EXPECT_TRUE(WriteConfigChecked(link, DefaultConfig(), kDefaultReplyTimeout).ok());
    // The 0 ms read finds 0D, so the line is purged and must fall quiet again with 5 ms reads,
    // which drops 0A, before the read command goes out.
    EXPECT_EQ(link.transcript(),
              kClearLine + kDefaultWriteCommand + ReadsOf(kOk, 3) + kPauseBeforeReadBack
                  + Lines({"read 0D within 0 ms", "purge tx rx", "read 0A within 5 ms", "read - within 5 ms"})
                  + kReadCommand + ReadsOf(kDefaultReply, 8));
}

struct CheckedWriteCase {
    const char* name;
    Script script; // after the write command
    ExchangeStep step;
    ExchangeFault fault;
    Script received;
    int readsAfterCommand; // -1: the write went on to the read-back
};

void PrintTo(const CheckedWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckedWrite : public testing::TestWithParam<CheckedWriteCase> {};

TEST_P(CheckedWrite, SaysAtWhichStepAndHowItEnded)
{
    const CheckedWriteCase& c = GetParam();
    ScriptedLink link;
    Load(link, kQuiet + c.script);

    const ExchangeResult result = WriteConfigChecked(link, DefaultConfig(), kDefaultReplyTimeout);

    EXPECT_EQ(result.step, c.step);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(Hex(result.received), Hex(c.received));
    // The transcript is checked only for cases that stopped before the read-back, where the count
    // of reads after the command pins down where collection ended.
    if (c.readsAfterCommand >= 0) {
        EXPECT_EQ(link.transcript(), kClearLine + kDefaultWriteCommand + ReadsOf(c.script, c.readsAfterCommand));
    }
}

constexpr ExchangeStep kAcknowledgement = ExchangeStep::Acknowledgement;
constexpr ExchangeStep kReadBack = ExchangeStep::ReadBack;

// One whole C0 record ahead of OK! is passed over, but a second is not: TwoConfigurationReplies
// fails after 16 reads holding the first record. Unlike the window's write, a stray byte fails
// after 1 read and a wrong third byte after 3, with nothing waited out. A read-back with lead byte
// C1 gives WrongLeadByte, where the window's write gives ReadBackDiffers.
INSTANTIATE_TEST_SUITE_P(
    Answers, CheckedWrite,
    testing::Values(
        CheckedWriteCase{"Verified", kOk + kQuiet + kDefaultReply, kReadBack, ExchangeFault::None, kDefaultReply, -1},
        // A slow module's answer to a read sent before comes ahead of the acknowledgement.
        CheckedWriteCase{"LateConfigurationReplyPassedOver", kDefaultReply + kOk + kQuiet + kDefaultReply, kReadBack,
                         ExchangeFault::None, kDefaultReply, -1},
        CheckedWriteCase{"TwoConfigurationReplies", kDefaultReply + kDefaultReply + kOk, kAcknowledgement,
                         ExchangeFault::NotAcknowledgement, kDefaultReply, 16},
        CheckedWriteCase{"SilentModule", {}, kAcknowledgement, ExchangeFault::NoReply, {}, 10},
        CheckedWriteCase{"OnlyTwoBytes", Script{0x4F, 0x4B}, kAcknowledgement, ExchangeFault::ShortReply,
                         Script{0x4F, 0x4B}, 12},
        // Collection ends at the first byte that leaves OK!: a chattering module is not waited out.
        CheckedWriteCase{"WrongThirdByte", Script{0x4F, 0x4B, 0x3F} + kOk, kAcknowledgement,
                         ExchangeFault::NotAcknowledgement, Script{0x4F, 0x4B, 0x3F}, 3},
        CheckedWriteCase{"StrayByte", Script{0x78, 0x78, 0x78}, kAcknowledgement, ExchangeFault::NotAcknowledgement,
                         Script{0x78}, 1},
        CheckedWriteCase{"ErrorReply", kErrorReply + kOk, kAcknowledgement, ExchangeFault::ErrorReply, kErrorReply, 6},
        CheckedWriteCase{"ReadBackLeadByteNotC0", kOk + kQuiet + Script{0xC1, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01},
                         kReadBack, ExchangeFault::WrongLeadByte,
                         Script{0xC1, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01}, -1},
        CheckedWriteCase{"ReadBackDiffers", kOk + kQuiet + Script{0xC0, 0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01},
                         kReadBack, ExchangeFault::ReadBackDiffers,
                         Script{0xC0, 0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01}, -1},
        CheckedWriteCase{"ReadBackSilent", kOk + kQuiet, kReadBack, ExchangeFault::NoReply, {}, -1}),
    testing::PrintToStringParamName());

TEST(CheckedWrite, SendsNothingOnALineThatNeverFallsQuiet)
{
    ScriptedLink link;
    Load(link, Script(1000, 0x55) + kQuiet + kOk);

    const ExchangeResult result = WriteConfigChecked(link, DefaultConfig(), kDefaultReplyTimeout);

    // Failing before anything is sent is reported as the WriteCommand step, which tells the caller
    // the module was never asked.
    EXPECT_EQ(result.step, ExchangeStep::WriteCommand);
    EXPECT_EQ(result.fault, ExchangeFault::NotQuiet);
    for (const ScriptedLink::Call& call : link.calls())
        EXPECT_NE(call.kind, ScriptedLink::CallKind::Write);
}

} // namespace
