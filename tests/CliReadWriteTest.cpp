// tavrin-cli read and write on one port: what it prints for scripts and for people, what
// the module is sent, and how each misbehaviour of the module is told apart.
#include "tests/support/CliFixture.h"

#include <QJsonArray>

#include <ostream>

namespace {

using namespace std::chrono_literals;

// 800M, channel 200, RS232, 115200 baud, 8 data bits, odd parity, 2 stop bits.
constexpr const char* kModuleText = "08C8020A080102";

sim::Options Holding(const char* text)
{
    sim::Options options;
    options.config = ConfigFromText(text);
    return options;
}

std::vector<sim::CommandKind> CommandsSeen(sim::ModuleSimulator& module)
{
    std::vector<sim::CommandKind> kinds;
    for (const sim::CommandSeen& command : module.activity().commands())
        kinds.push_back(command.kind);
    return kinds;
}

using sim::CommandKind;

TEST_F(CliTest, ReadPrintsOneJsonObjectWithTheWholeConfiguration)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"read", "com3", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "one port: no progress lines";
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const QJsonObject& line = lines[0];
    EXPECT_EQ(line.keys(), QStringList({"config", "device", "error", "message", "ms", "ok", "port"}));
    EXPECT_EQ(line["port"], "COM3");
    EXPECT_EQ(line["device"].toString().toStdString(), module.devicePath());
    EXPECT_EQ(line["ok"], true);
    EXPECT_TRUE(line["error"].isNull());
    EXPECT_EQ(line["message"], "Reading succeeded!");
    EXPECT_TRUE(line["ms"].isDouble());
    EXPECT_EQ(line["config"].toObject(),
              (QJsonObject{{"band", "800M"},
                           {"channel", 200},
                           {"mhz", 859.99},
                           {"type", "RS232"},
                           {"baud", 115200},
                           {"dataBits", 8},
                           {"parity", "odd"},
                           {"stopBits", 2},
                           {"text", kModuleText}}));
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read});
}

TEST_F(CliTest, ReadOfACodeThatStandsForNothingShowsNull)
{
    // Band code 07 is none of the four; the channel has then no frequency.
    addModule("COM3", Holding("07C8020A080102"));

    const CliRun r = run({"read", "COM3", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject config = r.json().at(0)["config"].toObject();
    EXPECT_TRUE(config["band"].isNull());
    EXPECT_TRUE(config["mhz"].isNull());
    EXPECT_EQ(config["channel"], 200);
    EXPECT_EQ(config["text"], "07C8020A080102");
}

// ---------------------------------------------------------------------------------------

struct LanguageCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> options;
    bool chinese;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliLanguageTest : public CliTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(CliLanguageTest, ReadPrintsABlockInTheLanguageAskedFor)
{
    const LanguageCase& c = GetParam();
    const ScopedVariable lcAllNow("LC_ALL", c.lcAll);
    const ScopedVariable lcMessagesNow("LC_MESSAGES", c.lcMessages);
    const ScopedVariable langNow("LANG", c.lang);
    const sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));
    std::vector<std::string> arguments{"read", "COM3"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CliRun r = run(arguments);

    ASSERT_EQ(r.status, 0) << r.err;
    const std::string heading = "COM3 (" + module.devicePath() + "): ";
    if (c.chinese) {
        EXPECT_EQ(r.out,
                  heading
                      + "读取成功!\n"
                        "  频段        800M\n"
                        "  信道        200\n"
                        "  频率        859.99 MHz\n"
                        "  串口类型    RS232\n"
                        "  波特率      115200\n"
                        "  数据位      8\n"
                        "  校验位      odd\n"
                        "  停止位      2\n"
                        "  配置文本    08C8020A080102\n");
    } else {
        EXPECT_EQ(r.out,
                  heading
                      + "Reading succeeded!\n"
                        "  band        800M\n"
                        "  channel     200\n"
                        "  frequency   859.99 MHz\n"
                        "  type        RS232\n"
                        "  baud        115200\n"
                        "  data bits   8\n"
                        "  parity      odd\n"
                        "  stop bits   2\n"
                        "  text        08C8020A080102\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, CliLanguageTest,
    testing::Values(LanguageCase{"NothingSet", nullptr, nullptr, nullptr, {}, false},
                    LanguageCase{"LangChinese", nullptr, nullptr, "zh_CN.UTF-8", {}, true},
                    LanguageCase{"LcMessagesBeforeLang", nullptr, "en_US.UTF-8", "zh_CN.UTF-8", {}, false},
                    LanguageCase{"LcAllBeforeTheRest", "zh_TW.UTF-8", "en_US.UTF-8", "en_US.UTF-8", {}, true},
                    LanguageCase{"FlagBeforeEnvironment", "zh_CN.UTF-8", nullptr, nullptr, {"--lang", "en"}, false},
                    LanguageCase{"FlagChinese", nullptr, nullptr, nullptr, {"--lang", "zh"}, true}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

TEST_F(CliTest, WriteChangesTheFieldsGivenAndKeepsTheRest)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"write", "COM3", "--channel", "7", "--type", "rs485", "--parity", "none", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ConfigText(module), "0807040A080002");
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["message"], "Config succeeded!");
    EXPECT_EQ(line["before"].toObject()["text"], kModuleText);
    EXPECT_EQ(line["config"].toObject()["text"], "0807040A080002");
    EXPECT_EQ(line["config"].toObject()["mhz"], 802.1);
    // Read first, then the write and its read-back.
    EXPECT_EQ(CommandsSeen(module), (std::vector{CommandKind::Read, CommandKind::Write, CommandKind::Read}));
}

TEST_F(CliTest, WriteShowsPeopleWhatChanged)
{
    addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"write", "COM3", "--mhz", "903", "--baud", "9600"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Config succeeded!\n"), std::string::npos) << r.out;
    for (const char* line : {"  band        900M  (was 800M)\n", "  channel     10  (was 200)\n",
                             "  frequency   903.00 MHz  (was 859.99 MHz)\n", "  type        RS232\n",
                             "  baud        9600  (was 115200)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST_F(CliTest, TextGivesAllSevenBytes)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"write", "COM3", "--text", "035a0201080201"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ConfigText(module), "035A0201080201");
}

TEST_F(CliTest, DryRunReadsAndShowsButSendsNoWriteFrame)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"write", "COM3", "--channel", "7", "--dry-run", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read});
    // Nothing but the eleven bytes of the read command reached the module.
    EXPECT_FALSE(module.activity().waitForReceived(12, 300ms));
    EXPECT_EQ(ConfigText(module), kModuleText);
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["message"], "Dry run: nothing written.");
    EXPECT_EQ(line["config"].toObject()["text"], "0807020A080102");
    EXPECT_EQ(line["before"].toObject()["text"], kModuleText);
}

// ---------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    const char* command;
    sim::Faults faults;
    int commandsBeforeFaults; // 1: the write meets the fault, after a good read
    const char* error;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliFaultTest : public CliTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(CliFaultTest, EachFaultHasItsCodeAndExitStatusOne)
{
    const FaultCase& c = GetParam();
    sim::Options options = Holding(kModuleText);
    options.faults = c.faults;
    addModule("COM3", options, c.commandsBeforeFaults);
    std::vector<std::string> arguments{c.command, "COM3", "--json"};
    if (std::string(c.command) == "write")
        arguments.insert(arguments.end(), {"--channel", "7"});

    const CliRun r = run(arguments);

    EXPECT_EQ(r.status, 1) << r.err;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], false);
    EXPECT_EQ(line["error"], c.error);
    EXPECT_EQ(line["message"], c.message);
}

sim::Faults Cut(std::size_t bytes)
{
    return sim::Faults{.cutReplyTo = bytes};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CliFaultTest,
    testing::Values(FaultCase{"ReadSilent", "read", {.silent = true}, 0, "timeout", "Timeout!"},
                    FaultCase{"ReadCutShort", "read", Cut(5), 0, "timeout", "Timeout!"},
                    FaultCase{"ReadErrorReply", "read", {.errorReply = true}, 0, "timeout", "Timeout!"},
                    FaultCase{"WriteBeforeReadSilent", "write", {.silent = true}, 0, "timeout", "Timeout!"},
                    FaultCase{"WriteSilent", "write", {.silent = true}, 1, "timeout", "Timeout!"},
                    FaultCase{"AcknowledgementCutShort", "write", {.ackTwoBytes = true}, 1, "timeout", "Timeout!"},
                    FaultCase{"ErrorReply", "write", {.errorReply = true}, 1, "error-reply", "Error response!"},
                    FaultCase{
                        "BadAcknowledgement", "write", {.ackThirdByte = '?'}, 1, "error-reply", "Error response!"},
                    FaultCase{"ReadBackCutShort", "write", Cut(5), 1, "timeout", "Timeout!"},
                    FaultCase{"ReadBackDiffers",
                              "write",
                              {.forgetWrites = true},
                              1,
                              "readback-mismatch",
                              "Read-back differs from what was written!"},
                    FaultCase{"ReadBackLeadByte",
                              "write",
                              {.replyLeadByte = 0x00},
                              1,
                              "readback-mismatch",
                              "Read-back differs from what was written!"}),
    testing::PrintToStringParamName());

} // namespace
