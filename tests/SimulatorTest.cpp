// The module simulator on a real pseudo-terminal, driven from the slave side the way
// the program drives a serial port.
#include "serial/LineSettings.h"
#include "sim/LineTiming.h"
#include "sim/ModuleSimulator.h"
#include "tests/support/SlaveTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Eleven bytes: start byte 0x02, command code 0x30, eight filler bytes and end byte 0x03. The
// framing cases below show that a read is answered whatever the filler is.
const Bytes kReadCommand{0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03};
// The configuration a simulator built with default options reports, as the first read shows.
// kWritten differs from it in every byte but the fifth, so a stored write is plain to see when it
// is read back.
const ModuleConfig kDefault{0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};
const ModuleConfig kWritten{0x03, 0x10, 0x01, 0x06, 0x08, 0x02, 0x02};

// Builds an eleven-byte write frame, the same length as a read: 0x02, code 0x31, lead byte 0xC0,
// the seven configuration bytes, then end byte 0x03. A write whose third byte is not 0xC0 is
// echoed as data (see WriteWithoutLeadByte).
Bytes WriteCommand(const ModuleConfig& config)
{
    Bytes frame{0x02, 0x31, 0xC0};
    frame.insert(frame.end(), config.begin(), config.end());
    frame.push_back(0x03);
    return frame;
}

// The eight bytes the simulator sends for a read: a lead byte (0xC0 unless a fault replaces it),
// then the seven configuration bytes. For kDefault that is C0 04 6E 00 04 08 00 01.
Bytes ConfigReply(const ModuleConfig& config, std::uint8_t lead = 0xC0)
{
    Bytes reply{lead};
    reply.insert(reply.end(), config.begin(), config.end());
    return reply;
}

// No terminator is added, so Text("OK!") is exactly the three acknowledgement bytes.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The first sequence is taken by value and appended to, so the caller's constants stay as they
// are.
Bytes Join(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class SimulatorTest : public testing::Test {
protected:
    // Each test gets a freshly started simulator and a terminal opened on its device path. An
    // ASSERT in SetUp ends the test before its body if either step fails, and the start error's
    // message is printed to say why.
    void SetUp() override
    {
        ASSERT_TRUE(simulator.start()) << simulator.startError().message();
        port = std::make_unique<SlaveTerminal>(simulator.devicePath());
        ASSERT_TRUE(port->isOpen());
    }

    // What comes back for the bytes, all of it.
    Bytes exchange(const Bytes& bytes)
    {
        // The helper cannot tell an echo from a reply, so tests compare whole byte sequences.
        port->send(bytes);
        return port->receiveUntilQuiet(250ms);
    }

    // Declared before port, so port is destroyed first and the terminal closes before the
    // simulator it talks to goes away.
    sim::ModuleSimulator simulator;
    std::unique_ptr<SlaveTerminal> port;
};

TEST_F(SimulatorTest, AnswersReadWithLeadByteAndConfiguration)
{
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kDefault));
}

TEST_F(SimulatorTest, AcknowledgesWriteAndReadsBackWhatWasWritten)
{
    EXPECT_EQ(exchange(WriteCommand(kWritten)), Text("OK!"));
    // The write is checked in the simulator's stored configuration as well as through the read
    // that follows.
    EXPECT_EQ(simulator.configuration(), kWritten);
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kWritten));
}

TEST_F(SimulatorTest, ConfigurationSetWhileRunningIsWhatTheNextReadGets)
{
    // Set from the test thread while the simulator is running, with no command on the line.
    simulator.setConfiguration(kWritten);
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kWritten));
}

TEST_F(SimulatorTest, FaultsChangedWhileRunningApplyToTheNextCommand)
{
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kDefault));
    // Only replyLeadByte is given and every other fault keeps its default, so the reply changes in
    // its first byte alone.
    simulator.setFaults({.replyLeadByte = 0xA5});
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kDefault, 0xA5));
    // An empty Faults turns the lead-byte fault off again, so the next read gets 0xC0 back.
    simulator.setFaults({});
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kDefault));
}

TEST_F(SimulatorTest, RecordsWhatArrivedAndWhatItDid)
{
    // Taken before the send, so every recorded arrival stamp must be at or after it.
    const sim::SimClock::time_point before = sim::SimClock::now();
    port->send(kReadCommand);
    // Waits up to two seconds for one reply to be recorded; the activity lists below are complete
    // only once the reply has gone out.
    ASSERT_TRUE(simulator.activity().waitForReplies(1, 2s));

    const std::vector<sim::ReceivedByte> received = simulator.activity().received();
    Bytes values;
    for (const sim::ReceivedByte& byte : received) {
        values.push_back(byte.value);
        EXPECT_GE(byte.arrival, before);
    }
    EXPECT_EQ(values, kReadCommand);
    // Exactly one command and one reply: the eleven received bytes made a single read, not a read
    // plus echoed data.
    ASSERT_EQ(simulator.activity().commands().size(), 1u);
    EXPECT_EQ(simulator.activity().commands()[0].kind, sim::CommandKind::Read);
    ASSERT_EQ(simulator.activity().replies().size(), 1u);
    EXPECT_EQ(simulator.activity().replies()[0].bytes, ConfigReply(kDefault));

    // Empties all three lists at once. The wait afterwards shows that bytes received before the
    // clear no longer count toward the one it waits for.
    simulator.activity().clear();
    EXPECT_TRUE(simulator.activity().received().empty());
    EXPECT_TRUE(simulator.activity().commands().empty());
    EXPECT_TRUE(simulator.activity().replies().empty());
    EXPECT_FALSE(simulator.activity().waitForReceived(1, 50ms));
}

// How much the simulator spends while nobody holds the line is simulator_benchmark's to
// measure.
TEST_F(SimulatorTest, AnswersAgainAfterTheProgramClosesAndReopensThePort)
{
    // Closing and pausing gives the simulator time with no one on the line before the port is
    // opened again under the same device path.
    port->close();
    std::this_thread::sleep_for(300ms);

    port = std::make_unique<SlaveTerminal>(simulator.devicePath());
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(exchange(kReadCommand), ConfigReply(kDefault));
}

// How the simulator splits what the program sends into commands and data.
struct FramingCase {
    const char* name;
    std::vector<Bytes> chunks; // sent one after another, with the pause between
    // Slept after every chunk, the last one included. 10 ms still joins the pieces into one
    // command; 200 ms breaks them apart.
    std::chrono::milliseconds pause;
    // Every byte that came back, replies and echoes in the order they arrived.
    Bytes expected;
    // How many frames the simulator took as commands; echoed bytes count for none.
    std::size_t commands;
};

// Prints a case by its name only, so a failure names the case instead of dumping its byte vectors.
void PrintTo(const FramingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Derives from SimulatorTest, so each case runs against its own started simulator and open port.
class SimulatorFramingTest : public SimulatorTest, public testing::WithParamInterface<FramingCase> {};

TEST_P(SimulatorFramingTest, AnswersCommandsAndEchoesEverythingElse)
{
    const FramingCase& c = GetParam();
    for (const Bytes& chunk : c.chunks) {
        port->send(chunk);
        std::this_thread::sleep_for(c.pause);
    }
    // Anything that is not a whole, well-formed read or write comes back unchanged, which is why
    // the malformed cases expect their own bytes.
    EXPECT_EQ(port->receiveUntilQuiet(250ms), c.expected);
    EXPECT_EQ(simulator.activity().commands().size(), c.commands);
}

// A read frame with eight arbitrary filler bytes between the code and the end byte; it is still
// answered as a read.
const Bytes kReadWithFiller{0x02, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x03};
// The read command with 0x04 in place of the end byte, so it is no frame and is echoed whole.
const Bytes kWrongEnd{0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x04};
const Bytes kUnknownCode{0x02, 0x32, 0, 0, 0, 0, 0, 0, 0, 0, 0x03};
const Bytes kWriteWithoutLead{0x02, 0x31, 0x00, 1, 2, 3, 4, 5, 6, 7, 0x03};

// Plain text and malformed frames are echoed. Data sent before a command is echoed and the command
// is still answered. Two commands in one send give two replies, in order. A command split by 10 ms
// pauses is answered, but a 200 ms pause makes all eleven bytes come back as data. A three-byte
// start that never finishes is echoed rather than held.
INSTANTIATE_TEST_SUITE_P(
    Frames, SimulatorFramingTest,
    testing::Values(
        FramingCase{"PlainText", {Text("hello")}, 0ms, Text("hello"), 0},
        FramingCase{"ReadWithAnyFiller", {kReadWithFiller}, 0ms, ConfigReply(kDefault), 1},
        FramingCase{"WrongEndByte", {kWrongEnd}, 0ms, kWrongEnd, 0},
        FramingCase{"UnknownCommandCode", {kUnknownCode}, 0ms, kUnknownCode, 0},
        FramingCase{"WriteWithoutLeadByte", {kWriteWithoutLead}, 0ms, kWriteWithoutLead, 0},
        FramingCase{"FrameThatStalls", {{0x02, 0x30, 0x00}}, 0ms, {0x02, 0x30, 0x00}, 0},
        FramingCase{
            "DataThenCommand", {Join(Text("AB"), kReadCommand)}, 0ms, Join(Text("AB"), ConfigReply(kDefault)), 1},
        FramingCase{"TwoCommandsBackToBack",
                    {Join(kReadCommand, WriteCommand(kWritten))},
                    0ms,
                    Join(ConfigReply(kDefault), Text("OK!")),
                    2},
        FramingCase{"CommandSentInPiecesWithShortPauses",
                    {{0x02, 0x30, 0, 0}, {0, 0, 0, 0}, {0, 0, 0x03}},
                    10ms,
                    ConfigReply(kDefault),
                    1},
        FramingCase{
            "CommandBrokenByALongPause", {{0x02, 0x30, 0, 0, 0}, {0, 0, 0, 0, 0, 0x03}}, 200ms, kReadCommand, 0}),
    [](const testing::TestParamInfo<FramingCase>& tested) { return tested.param.name; });

// Each misbehaviour, set when the simulator is made.
struct FaultCase {
    const char* name;
    // Given to the simulator when it is constructed, not set while it runs.
    sim::Faults faults;
    Bytes command;
    Bytes expected;
    // The stored configuration after the command, showing whether a write was kept.
    ModuleConfig configurationAfter;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// Not built on SimulatorTest: each case constructs its own simulator so the faults are in place
// before it starts.
class SimulatorFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(SimulatorFaultTest, ShowsTheFault)
{
    const FaultCase& c = GetParam();
    sim::ModuleSimulator simulator({.faults = c.faults});
    ASSERT_TRUE(simulator.start());
    SlaveTerminal port(simulator.devicePath());
    ASSERT_TRUE(port.isOpen());

    port.send(c.command);
    EXPECT_EQ(port.receiveUntilQuiet(250ms), c.expected);
    EXPECT_EQ(simulator.configuration(), c.configurationAfter);
}

// CR LF, which the extraBytes fault appends after a reply.
const Bytes kLineBreak{0x0D, 0x0A};

// Silence drops replies, echoes and the stored write alike. cutReplyTo keeps only the first N
// bytes: 7 of the eight-byte read reply, or 1 of "OK!". Extra bytes follow the reply, or the cut
// reply (cut to 2, then CR LF, gives "OK\r\n"), but never an echo. An error reply replaces the
// answer, and a write is then not stored. forgetWrites acknowledges a write without storing it.
// ackTwoBytes changes only the acknowledgement.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatorFaultTest,
    testing::Values(
        FaultCase{"SilentRead", {.silent = true}, kReadCommand, {}, kDefault},
        FaultCase{"SilentWriteStoresNothing", {.silent = true}, WriteCommand(kWritten), {}, kDefault},
        FaultCase{"SilentEchoesNothing", {.silent = true}, Text("hello"), {}, kDefault},
        FaultCase{"CutConfigurationReply",
                  {.cutReplyTo = 7},
                  kReadCommand,
                  Bytes{0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00},
                  kDefault},
        FaultCase{"CutAcknowledgement", {.cutReplyTo = 1}, WriteCommand(kWritten), Text("O"), kWritten},
        FaultCase{"OtherLeadByte", {.replyLeadByte = 0x5A}, kReadCommand, ConfigReply(kDefault, 0x5A), kDefault},
        FaultCase{"WrongThirdAckByte", {.ackThirdByte = 0x3F}, WriteCommand(kWritten), Text("OK?"), kWritten},
        FaultCase{"TwoByteAck", {.ackTwoBytes = true}, WriteCommand(kWritten), Text("OK"), kWritten},
        FaultCase{"TwoByteAckLeavesReadAlone", {.ackTwoBytes = true}, kReadCommand, ConfigReply(kDefault), kDefault},
        FaultCase{"ErrorReplyToRead", {.errorReply = true}, kReadCommand, Text("ERROR!"), kDefault},
        FaultCase{
            "ErrorReplyToWriteStoresNothing", {.errorReply = true}, WriteCommand(kWritten), Text("ERROR!"), kDefault},
        FaultCase{"ExtraBytesAfterReply",
                  {.extraBytes = kLineBreak},
                  kReadCommand,
                  Join(ConfigReply(kDefault), kLineBreak),
                  kDefault},
        FaultCase{"ExtraBytesAfterAck", {.extraBytes = kLineBreak}, WriteCommand(kWritten), Text("OK!\r\n"), kWritten},
        FaultCase{"ExtraBytesFollowACutReply",
                  {.cutReplyTo = 2, .extraBytes = kLineBreak},
                  WriteCommand(kWritten),
                  Text("OK\r\n"),
                  kWritten},
        FaultCase{"ExtraBytesNotAddedToEcho", {.extraBytes = kLineBreak}, Text("hello"), Text("hello"), kDefault},
        FaultCase{"ForgottenWriteIsStillAcknowledged",
                  {.forgetWrites = true},
                  WriteCommand(kWritten),
                  Text("OK!"),
                  kDefault}),
    [](const testing::TestParamInfo<FaultCase>& tested) { return tested.param.name; });

TEST(SimulatorGapTest, SpreadsReplyBytesApart)
{
    sim::ModuleSimulator simulator({.faults = {.replyGap = 40ms}});
    ASSERT_TRUE(simulator.start());
    SlaveTerminal port(simulator.devicePath());

    port.send(kReadCommand);
    // receive returns once eight bytes have come or three seconds have passed; with 40 ms gaps the
    // reply needs about 280 ms.
    EXPECT_EQ(port.receive(8, 3s), ConfigReply(kDefault));
    ASSERT_TRUE(simulator.activity().waitForReplies(1, 1s));
    // firstWritten and lastWritten stamp the first and last reply bytes. The 250 ms bound sits 30
    // ms under the 280 ms the gaps add up to.
    const sim::ReplySent reply = simulator.activity().replies()[0];
    // Seven gaps of 40 ms between eight bytes.
    EXPECT_GE(reply.lastWritten - reply.firstWritten, 250ms);
}

TEST(SimulatorStreamTest, StreamsTextWhileOnAndStopsWhenOff)
{
    sim::ModuleSimulator simulator;
    ASSERT_TRUE(simulator.start());
    // The terminal is opened at 115200 baud, and the stream is read at that rate.
    SlaveTerminal port(simulator.devicePath(), B115200);

    simulator.setFaults({.stream = true});
    // Two copies' worth is read, so the search below can find one whole copy even when reading
    // starts partway through the text.
    const Bytes streamed = port.receive(2 * sim::kStreamText.size(), 3s);
    ASSERT_EQ(streamed.size(), 2 * sim::kStreamText.size());
    EXPECT_NE(std::string(streamed.begin(), streamed.end()).find(sim::kStreamText), std::string::npos);

    simulator.setFaults({});
    // Bytes already on their way when the stream stopped are drained first, so the check after
    // sees only what a stopped stream would still send.
    port.receiveUntilQuiet(100ms);
    EXPECT_TRUE(port.receive(1, 300ms).empty());
}

// The reply's own pace and the time the command takes on the line follow the rate
// that the program has set: a slow line takes at least its byte times, and longer than a
// fast one. How close each comes to its byte times is simulator_benchmark's to measure.
TEST(SimulatorTimingTest, PacesCommandsAndRepliesAtTheLineRate)
{
    // The simulator waits this long between a command's completion and its reply; the check in
    // measure holds the reply to it.
    const auto processingDelay = 20ms;
    sim::ModuleSimulator simulator({.processingDelay = processingDelay});
    ASSERT_TRUE(simulator.start());
    SlaveTerminal port(simulator.devicePath());

    struct Measured {
        sim::SimClock::duration commandOnLine;
        sim::SimClock::duration replyOnLine;
    };
    // Sets the line rate from the terminal side, then clears the activity so that front() and
    // at(0) refer to this round's read only.
    const auto measure = [&](speed_t speed) {
        port.setSpeed(speed);
        simulator.activity().clear();
        port.send(kReadCommand);
        EXPECT_EQ(port.receive(8, 3s), ConfigReply(kDefault));
        EXPECT_TRUE(simulator.activity().waitForReplies(1, 1s));
        const sim::SimClock::time_point firstArrival = simulator.activity().received().front().arrival;
        const sim::CommandSeen command = simulator.activity().commands().at(0);
        const sim::ReplySent reply = simulator.activity().replies().at(0);
        EXPECT_GE(reply.firstWritten, command.completeAt + processingDelay);
        // commandOnLine runs from the first command byte's arrival to the moment the command was
        // complete; replyOnLine runs from the first reply byte written to the last.
        return Measured{command.completeAt - firstArrival, reply.lastWritten - reply.firstWritten};
    };

    const Measured slow = measure(B1200);   // 8.3 ms a byte
    const Measured fast = measure(B115200); // 87 us a byte
    EXPECT_GE(slow.commandOnLine, 80ms);    // eleven bytes: 92 ms
    EXPECT_GE(slow.replyOnLine, 45ms);      // seven byte times between eight bytes: 58 ms
    // The fast line only has to be quicker, not close to its own byte times.
    EXPECT_GT(slow.commandOnLine, fast.commandOnLine);
    EXPECT_GT(slow.replyOnLine, fast.replyOnLine);
}

// Start bit, data bits, parity bit if any, stop bits, at the rate; whole nanoseconds,
// rounded down.
struct ByteTimeCase {
    const char* name;
    LineSettings settings;
    // The expected time for one byte, in whole nanoseconds, rounded down.
    std::chrono::nanoseconds byteTime;
};

// Used both in failure output and, through PrintToStringParamName, as each case's test name.
void PrintTo(const ByteTimeCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineTimingTest : public testing::TestWithParam<ByteTimeCase> {};

TEST_P(LineTimingTest, CountsStartDataParityAndStopBits)
{
    EXPECT_EQ(ByteTime(GetParam().settings), GetParam().byteTime);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineTimingTest,
    testing::Values(ByteTimeCase{"Baud9600TenBits", {9600, 8, Parity::None, StopBits::One}, 1'041'666ns},
                    ByteTimeCase{"Baud1200TwelveBits", {1200, 8, Parity::Even, StopBits::Two}, 10'000'000ns},
                    ByteTimeCase{"Baud115200SevenDataBitsAndParity", {115200, 7, Parity::Odd, StopBits::One}, 86'805ns},
                    ByteTimeCase{"Baud28800ElevenBits", {28800, 8, Parity::None, StopBits::Two}, 381'944ns},
                    ByteTimeCase{"Baud4800FiveDataBits", {4800, 5, Parity::None, StopBits::One}, 1'458'333ns}),
    testing::PrintToStringParamName());

} // namespace
