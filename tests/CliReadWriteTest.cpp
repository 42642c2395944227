// tavrin-cli read and write on one port: what it prints for scripts and for people, what
// the module is sent, and how each misbehaviour of the module is told apart.
#include "tests/support/CliFixture.h"

#include <QJsonArray>

#include <ostream>

namespace {

using namespace std::chrono_literals;

// 800M, channel 200, RS232, 115200 baud, 8 data bits, odd parity, 2 stop bits.
constexpr const char* kModuleText = "08C8020A080102";

using sim::CommandKind;

// Reading a single port prints exactly one JSON object. The name is asked for as "com3" but the
// object's port is "COM3", so the port is found whatever the case of the name, and the output uses
// the name the module was added under.
TEST_F(CliTest, ReadPrintsOneJsonObjectWithTheWholeConfiguration)
{
    // Holding makes the simulated module start out with kModuleText as its stored record.
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    const CliRun r = run({"read", "com3", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "one port: no progress lines";
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const QJsonObject& line = lines[0];
    // QJsonObject::keys() comes back sorted, so this list sets which keys appear, not the order
    // they are printed in. Every key is present on success, including the failure fields, which
    // hold null.
    EXPECT_EQ(line.keys(),
              QStringList({"config", "detail", "device", "error", "message", "ms", "ok", "port", "received", "step"}));
    EXPECT_EQ(line["port"], "COM3");
    EXPECT_EQ(line["device"].toString().toStdString(), module.devicePath());
    EXPECT_EQ(line["ok"], true);
    for (const char* key : {"error", "step", "detail", "received"})
        EXPECT_TRUE(line[key].isNull()) << key;
    EXPECT_EQ(line["message"], "The configuration was read.");
    EXPECT_TRUE(line["ms"].isDouble());
    // Each byte of kModuleText sits at a fixed position: 08 is the band, C8 (200) the channel, 02
    // the type, 0A the baud, 08 the data bits, 01 the parity and 02 the stop bits. The write tests
    // below change each field at that same position. mhz is worked out from the band and the
    // channel, and unknownCodes is empty because every code is known.
    EXPECT_EQ(line["config"].toObject(),
              (QJsonObject{{"band", "800M"},
                           {"channel", 200},
                           {"mhz", 859.99},
                           {"type", "RS232"},
                           {"baud", 115200},
                           {"dataBits", 8},
                           {"parity", "odd"},
                           {"stopBits", 2},
                           {"text", kModuleText},
                           {"unknownCodes", QJsonObject()}}));
    // A plain read sends one read command and nothing else.
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read});
}

TEST_F(CliTest, ReadOfCodesThatStandForNothingShowsThemUnknownWithTheirCodes)
{
    // Band code 07 and parity code 0C are none of their lists'; the channel has then no frequency.
    addModule("COM3", Holding("07C8020A080C02"));

    const CliRun r = run({"read", "COM3", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    // unknownCodes gives the raw codes as decimal numbers, so 0x07 becomes 7 and 0x0C becomes 12.
    // Fields whose codes are known, such as channel and baud, are still decoded beside them.
    const QJsonObject config = r.json().at(0)["config"].toObject();
    EXPECT_TRUE(config["band"].isNull());
    EXPECT_TRUE(config["parity"].isNull());
    EXPECT_TRUE(config["mhz"].isNull());
    EXPECT_EQ(config["unknownCodes"].toObject(), (QJsonObject{{"band", 7}, {"parity", 12}}));
    EXPECT_EQ(config["channel"], 200);
    EXPECT_EQ(config["baud"], 115200);
    EXPECT_EQ(config["text"], "07C8020A080C02");

    // Without --json the same unknown codes are printed in hex, and a frequency that cannot be
    // worked out is printed as a dash.
    const CliRun people = run({"read", "COM3"});
    ASSERT_EQ(people.status, 0) << people.err;
    for (const char* line : {"  band        unknown code 07\n", "  frequency   —\n", "  parity      unknown code 0C\n"})
        EXPECT_NE(people.out.find(line), std::string::npos) << line << " in\n" << people.out;
}

// ---------------------------------------------------------------------------------------

struct LanguageCase {
    // Shown as the test's name through PrintTo, so each instance is named after its case.
    const char* name;
    // The three environment values are set with ScopedVariable for the run only. Together the
    // cases check which of them wins.
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // Extra arguments, added after "read COM3".
    std::vector<std::string> options;
    // Decides whether the Chinese block or the English block is expected.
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
    // All three variables are set for every case, so that a value left over from the machine
    // running the tests cannot change which language wins.
    const ScopedVariable lcAllNow("LC_ALL", c.lcAll);
    const ScopedVariable lcMessagesNow("LC_MESSAGES", c.lcMessages);
    const ScopedVariable langNow("LANG", c.lang);
    const sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));
    std::vector<std::string> arguments{"read", "COM3"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CliRun r = run(arguments);

    ASSERT_EQ(r.status, 0) << r.err;
    // Each block starts with the port name as given and the device path it resolved to.
    const std::string heading = "COM3 (" + module.devicePath() + "): ";
    // Only the labels and the sentence are translated. Values such as "odd" and the config text
    // stay as they are, and the labels are padded so the values line up in one column.
    if (c.chinese) {
        EXPECT_EQ(r.out,
                  heading
                      + "已读取配置。\n"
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
                      + "The configuration was read.\n"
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

// The cases set the order of precedence. LcAllBeforeTheRest shows that zh_TW in LC_ALL beats en_US
// in both of the others, and that it also gives Chinese. LcMessagesBeforeLang shows LC_MESSAGES
// winning over LANG. FlagBeforeEnvironment shows --lang en winning over zh_CN in LC_ALL.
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

    // Starting from 08C8020A080102: --channel 7 turns C8 into 07, --type rs485 turns 02 into 04,
    // and --parity none turns 01 into 00. The band, baud, data bits and stop bits are kept, which
    // gives 0807040A080002.
    const CliRun r = run({"write", "COM3", "--channel", "7", "--type", "rs485", "--parity", "none", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ConfigText(module), "0807040A080002");
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["message"], "The configuration was written and read back the same.");
    // before holds the record read first, and config holds what the read-back returned.
    EXPECT_EQ(line["before"].toObject()["text"], kModuleText);
    EXPECT_EQ(line["config"].toObject()["text"], "0807040A080002");
    // The frequency is worked out again from the new channel 7 in the same 800M band.
    EXPECT_EQ(line["config"].toObject()["mhz"], 802.1);
    // Read first, then the write and its read-back.
    EXPECT_EQ(CommandsSeen(module), (std::vector{CommandKind::Read, CommandKind::Write, CommandKind::Read}));
}

TEST_F(CliTest, WriteShowsPeopleWhatChanged)
{
    addModule("COM3", Holding(kModuleText));

    // --mhz picks the band and the channel together. 903 MHz gives band 900M and channel 10. Only
    // the fields asked for are changed.
    const CliRun r = run({"write", "COM3", "--mhz", "903", "--baud", "9600"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("The configuration was written and read back the same.\n"), std::string::npos) << r.out;
    // Fields that changed get "(was …)" after them, and unchanged fields, like type, are printed
    // without it.
    for (const char* line : {"  band        900M  (was 800M)\n", "  channel     10  (was 200)\n",
                             "  frequency   903.00 MHz  (was 859.99 MHz)\n", "  type        RS232\n",
                             "  baud        9600  (was 115200)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST_F(CliTest, TextGivesAllSevenBytes)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    // The hex is taken in lower case and stored in upper case.
    const CliRun r = run({"write", "COM3", "--text", "035a0201080201"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ConfigText(module), "035A0201080201");
}

TEST_F(CliTest, DryRunReadsAndShowsButSendsNoWriteFrame)
{
    sim::ModuleSimulator& module = addModule("COM3", Holding(kModuleText));

    // A dry run still reads, so that it can show the record it would write.
    const CliRun r = run({"write", "COM3", "--channel", "7", "--dry-run", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    // Only the read command arrives; the absence of any write frame is checked again below by byte
    // count.
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read});
    // Nothing but the eleven bytes of the read command reached the module.
    EXPECT_FALSE(module.activity().waitForReceived(12, 300ms));
    EXPECT_EQ(ConfigText(module), kModuleText);
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["message"], "Dry run: nothing was written.");
    // config shows the record that would have been written (channel byte 07), while the module
    // keeps kModuleText.
    EXPECT_EQ(line["config"].toObject()["text"], "0807020A080102");
    EXPECT_EQ(line["before"].toObject()["text"], kModuleText);
}

// ---------------------------------------------------------------------------------------

struct HeldCodesCase {
    const char* name;
    // Also the before text expected in the JSON line and in the audit log.
    const char* held; // what the module holds
    std::vector<std::string> options;
    // When this is null, detail and message are not checked and the run must succeed.
    const char* error; // nullptr: the write goes through
    const char* detail;
    const char* message;
    // Equal to held in every refused case, since nothing is sent.
    const char* after; // what the module holds afterwards
};

void PrintTo(const HeldCodesCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliHeldCodesTest : public CliTest, public testing::WithParamInterface<HeldCodesCase> {};

TEST_P(CliHeldCodesTest, AWriteNeverPassesOnACodeThatStandsForNothing)
{
    const HeldCodesCase& c = GetParam();
    sim::ModuleSimulator& module = addModule("COM3", Holding(c.held));
    // The audit log sits in the test's own config home, so each case starts with an empty file.
    const std::string log = (configHome.path() / "bench.log").string();
    std::vector<std::string> arguments{"write", "COM3", "--json", "--log", log};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CliRun r = run(arguments);

    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(ConfigText(module), c.after);
    EXPECT_EQ(line["before"].toObject()["text"], c.held);
    // The audit trail says what the module holds now, refused or not.
    const std::vector<QJsonObject> entries = JsonLines(ReadFile(log));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["before"], c.held);
    EXPECT_EQ(entries[0]["after"], c.after);
    if (!c.error) {
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(line["ok"], true);
        return;
    }
    // A refused write exits with 1, in its "write" step, after the first read only.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(line["error"], c.error);
    EXPECT_EQ(line["step"], "write");
    EXPECT_EQ(line["detail"], c.detail);
    EXPECT_EQ(line["message"], c.message);
    EXPECT_EQ(CommandsSeen(module), std::vector<CommandKind>{CommandKind::Read}) << "refused before sending anything";
}

// Each refusal names one held code, the first one the options do not replace. In
// ShiftedRecordWithANewChannel, --channel and --baud replace two codes, so type 01 is named. In
// ChannelOutsideItsBand, 09FF is band 900M with channel 0xFF, which is 255. A dry run is refused
// in the same way. The passing cases give worked codes: --baud 9600 turns 0B into 04, and --mhz
// 903 turns FF into 0A (channel 10).
INSTANTIATE_TEST_SUITE_P(
    HeldCodes, CliHeldCodesTest,
    testing::Values(
        // The record of a read that began in the middle of a reply: five codes stand for nothing.
        HeldCodesCase{"ShiftedRecordWithANewChannel",
                      "080001C0046E00",
                      {"--channel", "41", "--baud", "9600"},
                      "invalid-config",
                      "type",
                      "The module holds type code 01, which stands for nothing; give --type (or --text) to replace "
                      "it. Nothing was written.",
                      "080001C0046E00"},
        HeldCodesCase{"BaudCodeKept",
                      "046E000B080001",
                      {"--channel", "5"},
                      "invalid-config",
                      "baud",
                      "The module holds baud code 0B, which stands for nothing; give --baud (or --text) to replace "
                      "it. Nothing was written.",
                      "046E000B080001"},
        HeldCodesCase{"ChannelOutsideItsBand",
                      "09FF0004080001",
                      {"--baud", "9600"},
                      "invalid-config",
                      "channel",
                      "The module holds channel 255, which the 900M band does not have; give --channel or --mhz to "
                      "replace it. Nothing was written.",
                      "09FF0004080001"},
        HeldCodesCase{"DryRunSaysTheSame",
                      "046E000B080001",
                      {"--channel", "5", "--dry-run"},
                      "invalid-config",
                      "baud",
                      "The module holds baud code 0B, which stands for nothing; give --baud (or --text) to replace "
                      "it. Nothing was written.",
                      "046E000B080001"},
        HeldCodesCase{"EveryUnknownCodeReplaced",
                      "046E000B080001",
                      {"--baud", "9600"},
                      nullptr,
                      nullptr,
                      nullptr,
                      "046E0004080001"},
        HeldCodesCase{"ChannelReplacedByFrequency",
                      "09FF0004080001",
                      {"--mhz", "903"},
                      nullptr,
                      nullptr,
                      nullptr,
                      "090A0004080001"},
        HeldCodesCase{"TextReplacesEverything",
                      "080001C0046E00",
                      {"--text", "046E0004080001"},
                      nullptr,
                      nullptr,
                      nullptr,
                      "046E0004080001"}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    const char* command;
    // The misbehaviour the simulator starts showing once commandsBeforeFaults commands have been
    // answered normally. With 0 the very first read meets it.
    sim::Faults faults;
    int commandsBeforeFaults; // 1: the write meets the fault, after a good read; 2: the read-back does
    const char* error;
    const char* step;
    const char* detail;   // nullptr: null
    const char* received; // nullptr: null
    const char* message;
    bool stored; // write: the module holds what was written afterwards
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// Turns a nullptr expectation into a JSON null, so that it compares equal to a null field in the
// output.
QJsonValue OrNull(const char* text)
{
    return text ? QJsonValue(text) : QJsonValue();
}

class CliFaultTest : public CliTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(CliFaultTest, EachFaultHasItsCodeStepAndSentenceAndExitStatusOne)
{
    const FaultCase& c = GetParam();
    sim::Options options = Holding(kModuleText);
    options.faults = c.faults;
    // The third argument is the number of commands answered cleanly before the faults start.
    const sim::ModuleSimulator& module = addModule("COM3", options, c.commandsBeforeFaults);
    std::vector<std::string> arguments{c.command, "COM3", "--json"};
    // Write cases always ask for --channel 7, so the record they write is 0807020A080102, which is
    // what stored is checked against.
    const bool write = std::string(c.command) == "write";
    if (write)
        arguments.insert(arguments.end(), {"--channel", "7"});

    const CliRun r = run(arguments);

    // Every module fault ends with status 1, whether it hits the read, the acknowledgement or the
    // read-back.
    EXPECT_EQ(r.status, 1) << r.err;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["ok"], false);
    EXPECT_EQ(line["error"], c.error);
    EXPECT_EQ(line["step"], c.step);
    EXPECT_EQ(line["detail"], OrNull(c.detail));
    EXPECT_EQ(line["received"], OrNull(c.received));
    EXPECT_EQ(line["message"], c.message);
    if (write) {
        // stored is true where the simulator kept the written record even though the exchange
        // failed afterwards, as with a cut-short acknowledgement.
        EXPECT_EQ(ConfigText(module), c.stored ? "0807020A080102" : kModuleText);
    }
}

// The reply is cut to its first bytes. The full reply to a read is C0 followed by the seven record
// bytes, so Cut(5) leaves C008C8020A.
sim::Faults Cut(std::size_t bytes)
{
    return sim::Faults{.cutReplyTo = bytes};
}

constexpr const char* kErrorReply = "4552524F5221"; // ERROR!

// The end of each message depends on how far the write got. A fault during the first read adds
// "Nothing was written.", and one at the acknowledgement adds that it is unknown whether the
// module took the write. One at the read-back says the write was acknowledged but not verified. An
// error reply to the write itself adds nothing. ReadBackErrorReply uses 2 so that the
// acknowledgement still comes back clean.
INSTANTIATE_TEST_SUITE_P(
    Faults, CliFaultTest,
    testing::Values(
        FaultCase{"ReadSilent",
                  "read",
                  {.silent = true},
                  0,
                  "timeout",
                  "read",
                  nullptr,
                  nullptr,
                  "No reply to the read command.",
                  false},
        FaultCase{"ReadCutShort", "read", Cut(5), 0, "bad-reply", "read", "short-reply", "C008C8020A",
                  "The reply to the read command was cut short: C008C8020A.", false},
        FaultCase{"ReadErrorReply",
                  "read",
                  {.errorReply = true},
                  0,
                  "error-reply",
                  "read",
                  nullptr,
                  kErrorReply,
                  "The module answered the read command with an error reply: 4552524F5221.",
                  false},
        FaultCase{"ReadLeadByte41",
                  "read",
                  {.replyLeadByte = 0x41},
                  0,
                  "bad-reply",
                  "read",
                  "wrong-lead-byte",
                  "4108C8020A080102",
                  "The reply to the read command does not start with C0: 4108C8020A080102.",
                  false},
        FaultCase{"WriteBeforeReadSilent",
                  "write",
                  {.silent = true},
                  0,
                  "timeout",
                  "read",
                  nullptr,
                  nullptr,
                  "No reply to the read command. Nothing was written.",
                  false},
        FaultCase{"WriteLeadByteC1",
                  "write",
                  {.replyLeadByte = 0xC1},
                  0,
                  "bad-reply",
                  "read",
                  "wrong-lead-byte",
                  "C108C8020A080102",
                  "The reply to the read command does not start with C0: C108C8020A080102. Nothing was written.",
                  false},
        FaultCase{"WriteSilent",
                  "write",
                  {.silent = true},
                  1,
                  "timeout",
                  "acknowledgement",
                  nullptr,
                  nullptr,
                  "No reply to the write command. Whether the module took the write is not known.",
                  false},
        FaultCase{"AcknowledgementCutShort",
                  "write",
                  {.ackTwoBytes = true},
                  1,
                  "bad-reply",
                  "acknowledgement",
                  "short-reply",
                  "4F4B",
                  "The reply to the write command was cut short: 4F4B. Whether the module took the write is not "
                  "known.",
                  true},
        FaultCase{"ErrorReply",
                  "write",
                  {.errorReply = true},
                  1,
                  "error-reply",
                  "acknowledgement",
                  nullptr,
                  kErrorReply,
                  "The module answered the write command with an error reply: 4552524F5221.",
                  false},
        FaultCase{"BadAcknowledgement",
                  "write",
                  {.ackThirdByte = '?'},
                  1,
                  "bad-reply",
                  "acknowledgement",
                  "not-acknowledgement",
                  "4F4B3F",
                  "The module answered the write command with 4F4B3F, which is not its acknowledgement. Whether the "
                  "module took the write is not known.",
                  true},
        FaultCase{"ReadBackCutShort", "write", Cut(5), 1, "bad-reply", "read-back", "short-reply", "C00807020A",
                  "The reply to the read-back was cut short: C00807020A. The module acknowledged the write, but it "
                  "is not verified.",
                  true},
        FaultCase{"ReadBackDiffers",
                  "write",
                  {.forgetWrites = true},
                  1,
                  "readback-mismatch",
                  "read-back",
                  nullptr,
                  "C008C8020A080102",
                  "The read-back differs from what was written: read back C008C8020A080102, written "
                  "C00807020A080102.",
                  false},
        FaultCase{"ReadBackLeadByte",
                  "write",
                  {.replyLeadByte = 0x00},
                  1,
                  "bad-reply",
                  "read-back",
                  "wrong-lead-byte",
                  "000807020A080102",
                  "The reply to the read-back does not start with C0: 000807020A080102. The module acknowledged the "
                  "write, but it is not verified.",
                  true},
        FaultCase{"ReadBackErrorReply",
                  "write",
                  {.errorReply = true},
                  2,
                  "error-reply",
                  "read-back",
                  nullptr,
                  kErrorReply,
                  "The module answered the read-back with an error reply: 4552524F5221. The module acknowledged the "
                  "write, but it is not verified.",
                  true}),
    testing::PrintToStringParamName());

} // namespace
