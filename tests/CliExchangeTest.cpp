// tavrin-cli against modules that answer late, answer with more, or go away: bytes left
// over from an earlier command are never taken for the answer to this one, a write goes out
// only after a read that was right, and a failure says where it came.
#include "tests/support/CliFixture.h"

#include <csignal>
#include <ostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// 800M, channel 200, RS232, 115200 baud, 8 data bits, odd parity, 2 stop bits.
constexpr const char* kModuleText = "08C8020A080102";
// The same on channel 41, as `write --channel 41` leaves it.
constexpr const char* kWrittenText = "0829020A080102";

using sim::CommandKind;

class CliExchangeTest : public CliTest {
protected:
    // Starts a read on COM1 and interrupts it once the module has had the read command for `after`.
    void interruptARead(sim::ModuleSimulator& module, std::chrono::milliseconds after)
    {
        const std::unique_ptr<ChildProcess> reader = start({"read", "COM1"});
        ASSERT_TRUE(module.activity().waitForCommands(1, 10s)) << "the read command did not come";
        std::this_thread::sleep_for(after);
        reader->sendSignal(SIGINT);
        ASSERT_EQ(reader->waitForExit(10s), 130) << reader->standardError();
    }
};

TEST_F(CliExchangeTest, AReadInterruptedMidReplyLeavesNoShiftedRecordToWrite)
{
    // A byte every 200 ms: interrupted after two, six are still to come when the write starts.
    sim::Options options = Holding(kModuleText);
    options.faults.replyGap = 200ms;
    sim::ModuleSimulator& module = addModule("COM1", options);
    interruptARead(module, 300ms);

    const CliRun r = run({"write", "COM1", "--channel", "41", "--json"});

    EXPECT_EQ(r.status, 1) << r.err;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "bad-reply");
    EXPECT_EQ(line["step"], "read");
    EXPECT_EQ(line["detail"], "wrong-lead-byte");
    EXPECT_TRUE(line["before"].isNull());
    // The rest of the first reply, then the start of the second.
    EXPECT_TRUE(QStringLiteral("C008C8020A080102C008C8020A080102").contains(line["received"].toString()))
        << line["received"].toString().toStdString();
    EXPECT_EQ(ConfigText(module), kModuleText);
    EXPECT_EQ(CommandsSeen(module), (std::vector{CommandKind::Read, CommandKind::Read}));
}

TEST_F(CliExchangeTest, ASlowModulesLateReplyIsNotTakenForTheAcknowledgement)
{
    // The interrupted read's reply comes while the write's own read waits, and the write's
    // own read's reply while the write waits for its acknowledgement.
    sim::Options options = Holding(kModuleText);
    options.processingDelay = 500ms;
    sim::ModuleSimulator& module = addModule("COM1", options);
    interruptARead(module, 0ms);

    const CliRun r = run({"write", "COM1", "--channel", "41", "--json"});

    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json().at(0)["ok"], true);
    EXPECT_EQ(ConfigText(module), kWrittenText);
}

// ---------------------------------------------------------------------------------------

struct ModuleCase {
    const char* name;
    std::chrono::milliseconds processingDelay;
    sim::Faults faults;
};

void PrintTo(const ModuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliWriteThroughTest : public CliTest, public testing::WithParamInterface<ModuleCase> {};

TEST_P(CliWriteThroughTest, WritesAndVerifies)
{
    sim::Options options = Holding(kModuleText);
    options.processingDelay = GetParam().processingDelay;
    options.faults = GetParam().faults;
    sim::ModuleSimulator& module = addModule("COM1", options);

    for (int round = 0; round < 2; ++round) {
        const CliRun r = run({"write", "COM1", "--channel", round == 0 ? "41" : "42", "--json"});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.json().at(0)["ok"], true);
    }
    EXPECT_EQ(ConfigText(module), "082A020A080102");
    EXPECT_EQ(CommandsSeen(module).size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Modules, CliWriteThroughTest,
                         testing::Values(ModuleCase{"LineBreakAfterEveryReply", 3ms, {.extraBytes = {0x0D, 0x0A}}},
                                         ModuleCase{"SlowToAnswer", 300ms, {}},
                                         ModuleCase{"PausesBetweenBytes", 3ms, {.replyGap = 60ms}}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

TEST_F(CliExchangeTest, ASlowModuleNeedsALongerTimeout)
{
    sim::Options options = Holding(kModuleText);
    options.processingDelay = 1500ms;
    addModule("COM1", options);

    const CliRun quick = run({"read", "COM1", "--json"});
    EXPECT_EQ(quick.status, 1) << quick.err;
    EXPECT_EQ(quick.json().at(0)["error"], "timeout");

    const CliRun patient = run({"read", "COM1", "--json", "--timeout", "3000"});
    EXPECT_EQ(patient.status, 0) << patient.err << patient.out;
    EXPECT_EQ(patient.json().at(0)["config"].toObject()["text"], kModuleText);
}

// ---------------------------------------------------------------------------------------

struct GoneCase {
    const char* name;
    int commandsBeforeGap; // the module's replies crawl from this command on
    const char* step;
    const char* message; // after the device
};

void PrintTo(const GoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliModuleGoneTest : public CliTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(CliModuleGoneTest, IsAbsentAtItsStepNotATimeout)
{
    const GoneCase& c = GetParam();
    sim::Options options = Holding(kModuleText);
    options.faults.replyGap = 150ms;
    sim::ModuleSimulator& module = addModule("COM1", options, c.commandsBeforeGap);
    const std::string device = module.devicePath();
    const std::unique_ptr<ChildProcess> child = start({"write", "COM1", "--json", "--channel", "41"});
    ASSERT_TRUE(module.activity().waitForCommands(static_cast<std::size_t>(c.commandsBeforeGap) + 1, 10s));
    std::this_thread::sleep_for(200ms);

    module.stop();

    ASSERT_EQ(child->waitForExit(10s), 2) << child->standardError();
    CliRun r;
    r.out = child->standardOutput();
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "absent");
    EXPECT_EQ(line["step"], c.step);
    EXPECT_EQ(line["detail"], "device-lost");
    EXPECT_EQ(line["message"].toString().toStdString(), "The device " + device + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CliModuleGoneTest,
    testing::Values(GoneCase{"DuringTheWritesRead", 0, "read",
                             " went away during the read command. Nothing was written."},
                    GoneCase{"DuringTheAcknowledgement", 1, "acknowledgement",
                             " went away during the write command. Whether the module took the write is not known."}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

TEST_F(CliExchangeTest, CtrlCBeforeTheWriteCommandSaysNothingWasWritten)
{
    // The read's reply takes the better part of a second: Ctrl+C comes in the middle of it.
    sim::Options options = Holding(kModuleText);
    options.faults.replyGap = 90ms;
    sim::ModuleSimulator& module = addModule("COM1", options);
    const std::unique_ptr<ChildProcess> child = start({"write", "COM1", "--channel", "41", "--json"});
    ASSERT_TRUE(module.activity().waitForCommands(1, 10s));
    std::this_thread::sleep_for(200ms);

    child->sendSignal(SIGINT);

    ASSERT_EQ(child->waitForExit(10s), 130) << child->standardError();
    CliRun r;
    r.out = child->standardOutput();
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "interrupted");
    EXPECT_EQ(line["step"], "read");
    EXPECT_EQ(line["detail"], "nothing-written");
    EXPECT_EQ(line["message"], "Interrupted before the write command went out: nothing was written.");
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read});
}

} // namespace
