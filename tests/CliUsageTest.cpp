// tavrin-cli refuses what it cannot act on before any port is touched, says what is
// allowed, and exits 64 (66 for a plan it cannot read, 73 for a log it cannot open); a
// plan file is read as untrusted text, row by row, and no further than its first error.
#include "tests/support/CliFixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <sysexits.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr int kUsage = EX_USAGE;

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments; // "@pts" stands for the device path of the module on COM1
    const char* said;                   // what the message must name
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Two modules, which nothing must reach.
class CliRefusalTest : public CliTest {
protected:
    CliRefusalTest() { addModule("COM1"), addModule("COM2"); }

    // Runs the arguments, then checks that nothing reached either module.
    CliRun refused(std::vector<std::string> arguments, int status = kUsage)
    {
        for (std::string& argument : arguments) {
            if (argument == "@pts")
                argument = modules[0]->devicePath();
            else if (argument.starts_with("@home"))
                argument = configHome.path().string() + argument.substr(5);
        }
        CliRun r = run(arguments);
        EXPECT_EQ(r.status, status) << r.out << r.err;
        EXPECT_EQ(r.out, "") << "nothing for scripts on standard output";
        EXPECT_FALSE(modules[0]->activity().waitForReceived(1, 200ms) || modules[1]->activity().waitForReceived(1, 0ms))
            << "a port was written to";
        return r;
    }
};

class CliUsageTest : public CliRefusalTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, IsRefusedBeforeAnyPortNamingWhatIsAllowed)
{
    const CliRun r = refused(GetParam().arguments);
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Try 'tavrin-cli --help'."), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliUsageTest,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command given; allowed: ports, read, write, scan"},
        UsageCase{"UnknownCommand", {"frob", "COM1"}, "unknown command “frob”; allowed: ports, read, write, scan"},
        UsageCase{"UnknownOption", {"read", "COM1", "--frob"}, "unknown option --frob"},
        UsageCase{"NoPort", {"read"}, "no port given; allowed: COM1 to COM12, or device paths under /dev"},
        UsageCase{"NothingToWrite", {"write", "COM1"}, "nothing to write: give --text or field options"},
        UsageCase{"PortOutOfList", {"read", "COM13"}, "“COM13” is not a port; allowed: COM1 to COM12"},
        UsageCase{"PathOutsideDev", {"read", "/etc/passwd"}, "allowed: COM1 to COM12, or a device path under /dev"},
        UsageCase{"PathClimbingOutOfDev", {"read", "/dev/../etc/passwd"}, "a device path under /dev"},
        UsageCase{"SameNameTwice", {"read", "COM1", "com1"}, "COM1 is the same device as COM1"},
        UsageCase{"SameDeviceByTwoNames", {"write", "COM1", "@pts", "--channel", "5"}, "is the same device as COM1"},
        UsageCase{"OptionOfAnotherCommand", {"read", "COM1", "--band", "300M"}, "--band does not go with read"},
        UsageCase{"PortsTakesNoPort", {"ports", "COM1"}, "ports takes no port"},
        UsageCase{"UnknownLanguage", {"read", "COM1", "--lang", "fr"}, "unknown language “fr”; allowed: zh, en"},
        UsageCase{"UnknownBand",
                  {"write", "COM1", "--band", "500M", "--channel", "1"},
                  "--band: unknown band “500M”; allowed: 300M, 400M, 800M, 900M"},
        UsageCase{"ChannelOutOf900M",
                  {"write", "COM1", "--band", "900m", "--channel", "94"},
                  "channel 94 is outside the 900M band; allowed: 0 to 93"},
        UsageCase{"ChannelOutOf300M",
                  {"write", "COM1", "--band", "300M", "--channel", "161"},
                  "channel 161 is outside the 300M band; allowed: 0 to 160"},
        UsageCase{"ChannelWithoutBandNotInEveryBand",
                  {"write", "COM1", "--channel", "94"},
                  "allowed without --band: 0 to 93"},
        UsageCase{"ChannelNotANumber", {"write", "COM1", "--channel", "seven"}, "allowed: 0 to 255"},
        UsageCase{"ChannelNegative", {"write", "COM1", "--channel", "-1"}, "allowed: 0 to 255"},
        UsageCase{"BandWithoutChannel", {"write", "COM1", "--band", "400M"}, "--band needs --channel"},
        UsageCase{"FrequencyOffTheGrid",
                  {"write", "COM1", "--mhz", "350"},
                  "allowed: 300.00–347.99 MHz, 400.00–476.48 MHz, 800.00–876.48 MHz, 900.00–927.89 MHz"},
        UsageCase{"FrequencyNotANumber", {"write", "COM1", "--mhz", "nan"}, "is not a channel frequency"},
        UsageCase{"FrequencyWithBand",
                  {"write", "COM1", "--mhz", "433", "--band", "400M", "--channel", "1"},
                  "--mhz picks the band and the channel"},
        UsageCase{"UnknownType", {"write", "COM1", "--type", "USB"}, "unknown type “USB”; allowed: TTL, RS232, RS485"},
        UsageCase{"BaudNotInTheList",
                  {"write", "COM1", "--baud", "9601"},
                  "allowed: 1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600, 76800, 115200"},
        UsageCase{"DataBits", {"write", "COM1", "--data-bits", "7"}, "allowed: 8, 9"},
        UsageCase{"Parity", {"write", "COM1", "--parity", "mark"}, "allowed: none, odd, even"},
        UsageCase{"StopBits", {"write", "COM1", "--stop-bits", "1.5"}, "allowed: 1, 2"},
        UsageCase{"TextTooShort", {"write", "COM1", "--text", "046E000408000"}, "is not 14 hexadecimal digits"},
        UsageCase{"TextNotHex", {"write", "COM1", "--text", "046E000408000G"}, "is not 14 hexadecimal digits"},
        UsageCase{"TextWithUnknownCode",
                  {"write", "COM1", "--text", "046E0004080003"},
                  "stop bits code 03 stands for nothing; allowed: 01=1, 02=2"},
        UsageCase{"TextWithChannelOutOfBand",
                  {"write", "COM1", "--text", "09FF0004080001"},
                  "channel 255 is outside the 900M band"},
        UsageCase{"TextWithFields",
                  {"write", "COM1", "--text", "046E0004080001", "--channel", "5"},
                  "--text gives all seven bytes"},
        UsageCase{"PlanWithPorts", {"write", "COM1", "--plan", "plan.csv"}, "come from the plan file"},
        UsageCase{"LogWithoutAName", {"read", "COM1", "--log", ""}, "--log: no file given"},
        // What the terminal would act on is shown, not sent to it.
        UsageCase{"ControlCharactersInAPort", {"read", "CO\tM1\x1b[2J"}, "“CO\\tM1\\x1b[2J” is not a port"},
        UsageCase{"ControlCharactersInAValue",
                  {"write", "COM1", "--band",
                   "4\x07"
                   "00M\r",
                   "--channel", "1"},
                  "unknown band “4\\x0700M\\r”"},
        UsageCase{"ControlCharactersInACommand", {"fr\x1bob", "COM1"}, "unknown command “fr\\x1bob”"},
        UsageCase{"ControlCharactersInALanguage", {"read", "COM1", "--lang", "z\nh"}, "unknown language “z\\nh”"}),
    testing::PrintToStringParamName());

struct FileCase {
    const char* name;
    std::vector<std::string> arguments; // "@home" stands for the test's own folder
    int status;
    const char* said;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliFileTest : public CliRefusalTest, public testing::WithParamInterface<FileCase> {
protected:
    // A FIFO that no program has open.
    CliFileTest() { mkfifo((configHome.path() / "fifo").c_str(), 0600); }
};

TEST_P(CliFileTest, ThatCannotBeUsedIsRefusedBeforeAnyPort)
{
    const CliRun r = refused(GetParam().arguments, GetParam().status);
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Try 'tavrin-cli --help'."), std::string::npos) << "the arguments were right\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliFileTest,
    testing::Values(FileCase{"PlanMissing",
                             {"write", "--plan", "/no/such/plan.csv"},
                             EX_NOINPUT,
                             "/no/such/plan.csv: cannot be read: No such file or directory"},
                    FileCase{
                        "PlanIsAFolder", {"write", "--plan", "@home"}, EX_NOINPUT, ": cannot be read: Is a directory"},
                    FileCase{"PlanNameIsShownAsText",
                             {"write", "--plan", "/no/such\tplan\x1b"},
                             EX_NOINPUT,
                             "/no/such\\tplan\\x1b: cannot be read"},
                    FileCase{"LogInAMissingFolder",
                             {"write", "COM1", "--channel", "42", "--log", "@home/no/such/folder"},
                             EX_CANTCREAT,
                             "cannot open the log "},
                    FileCase{"LogIsAFolder", {"read", "COM1", "--log", "@home"}, EX_CANTCREAT, ": Is a directory"},
                    FileCase{"LogIsAFifoNobodyReads",
                             {"read", "COM1", "COM2", "--log", "@home/fifo"},
                             EX_CANTCREAT,
                             "fifo: it is a FIFO that no program reads from"}),
    testing::PrintToStringParamName());

class CliFifoPlanTest : public CliRefusalTest, public testing::WithParamInterface<int> {};

// Whether the process comes to hold the file open in time.
bool ComesToHold(pid_t pid, const std::filesystem::path& file)
{
    for (int tries = 0; tries < 1000; ++tries) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            if (std::filesystem::read_symlink(entry.path(), error) == file)
                return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST_P(CliFifoPlanTest, APlanNobodyWritesIsWaitedForOnlyUntilASignal)
{
    const std::filesystem::path fifo = configHome.path() / "plan";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::unique_ptr<ChildProcess> child = start({"write", "--plan", fifo.string()});
    ASSERT_TRUE(ComesToHold(child->pid(), fifo)) << "the plan was never opened";

    child->sendSignal(GetParam());

    const CliRun r = finish(*child, 10s);
    EXPECT_EQ(r.status, 128 + GetParam()) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bytesReceived(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliFifoPlanTest, testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(CliRefusalTest, ChineseSaysTheSameInChinese)
{
    const CliRun r = refused({"write", "COM1", "--band", "900M", "--channel", "94", "--lang", "zh"});
    EXPECT_NE(r.err.find("信道 94 不在 900M 频段内；可用：0 到 93"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------------------

class CliPlanTest : public CliTest {
protected:
    std::string writePlan(const std::string& text)
    {
        const std::string path = (configHome.path() / "plan.csv").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(CliPlanTest, EachRowGivesItsPortItsOwnValues)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");
    sim::ModuleSimulator& third = addModule("COM3");
    // A byte-order mark, Windows line ends, blank lines, blanks around cells, quoted cells
    // (one with a doubled quote would be no port, so none here) and an empty cell.
    const std::string plan = writePlan("\xEF\xBB\xBF"
                                       "Port, band ,channel,baud,text\r\n"
                                       "\r\n"
                                       "COM1,900M,10,,\r\n"
                                       "\"COM2\" , \"300M\",\"160\",\"115200\",\r\n"
                                       "   \r\n"
                                       ""
                                       + third.devicePath() + ",,,,035A0201080201\r\n");

    const CliRun r = run({"write", "--plan", plan, "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ConfigText(first), "090A0004080001");
    EXPECT_EQ(ConfigText(second), "03A0000A080001");
    EXPECT_EQ(ConfigText(third), "035A0201080201");
    ASSERT_EQ(r.json().size(), 3u);
    QStringList ports;
    for (const QJsonObject& line : r.json())
        ports << line["port"].toString();
    EXPECT_TRUE(ports.contains(QString::fromStdString(third.devicePath()))) << ports.join(' ').toStdString();
}

TEST_F(CliPlanTest, APlanComesFromStandardInputThroughAPipe)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");

    const CliRun r = runInShell("printf 'port,channel\\nCOM1,7\\ncom2,8\\n' | exec \"$0\" \"$@\"",
                                {"write", "--plan", "-", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.json().size(), 2u);
    EXPECT_EQ(ConfigText(first), "04070004080001");
    EXPECT_EQ(ConfigText(second), "04080004080001");
}

struct EndlessCase {
    const char* name;
    const char* script; // runs tavrin-cli as "$0" "$@"
    const char* said;
};

void PrintTo(const EndlessCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliEndlessPlanTest : public CliPlanTest, public testing::WithParamInterface<EndlessCase> {};

TEST_P(CliEndlessPlanTest, IsRefusedAtItsFirstErrorOrItsBound)
{
    addModule("COM1");

    const CliRun r = runInShell(GetParam().script, {"write", "--plan"}, 20s);

    EXPECT_EQ(r.status, kUsage) << r.err;
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_EQ(bytesReceived(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliEndlessPlanTest,
    testing::Values(EndlessCase{"Zeros", "exec \"$0\" \"$@\" /dev/zero",
                                "/dev/zero, line 1, column 1: control character \\x00 in a cell"},
                    EndlessCase{"OneRowOverAndOver", "(echo port,channel; yes COM1,5) | exec \"$0\" \"$@\" -",
                                "standard input, line 3: COM1 is the same device as COM1"},
                    EndlessCase{"ACellThatNeverEnds", "(echo port,channel; yes | tr -d '\\n') | exec \"$0\" \"$@\" -",
                                "standard input: larger than 1 MiB (1048576 bytes), the most a plan may hold"}),
    testing::PrintToStringParamName());

struct BadPlanCase {
    const char* name;
    std::string plan;
    const char* said; // right after the plan's path
};

void PrintTo(const BadPlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliBadPlanTest : public CliPlanTest, public testing::WithParamInterface<BadPlanCase> {};

// A plan with a row for each of that many devices, none of them there.
std::string ManyRows(int rows)
{
    std::string plan = "port,channel\n";
    for (int row = 1; row <= rows; ++row)
        plan += "/dev/plan-row-" + std::to_string(row) + ",5\n";
    return plan;
}

TEST_P(CliBadPlanTest, IsRefusedBeforeAnyPortNamingRowAndColumn)
{
    addModule("COM1");
    addModule("COM2");
    const std::string plan = writePlan(GetParam().plan);

    const CliRun r = run({"write", "--plan", plan});

    EXPECT_EQ(r.status, kUsage) << r.out << r.err;
    EXPECT_NE(r.err.find(plan + GetParam().said), std::string::npos) << r.err;
    EXPECT_FALSE(modules[0]->activity().waitForReceived(1, 200ms) || modules[1]->activity().waitForReceived(1, 0ms))
        << "a good row's port was touched";
}

INSTANTIATE_TEST_SUITE_P(
    Plans, CliBadPlanTest,
    testing::Values(
        BadPlanCase{"BadValueAfterAGoodRow", "port,band,channel\nCOM1,400M,5\nCOM2,400M,256\n",
                    ", line 3, column channel: “256” is not a channel number"},
        BadPlanCase{"ChannelOutOfItsRowsBand", "port,band,channel\nCOM1,400M,200\nCOM2,900M,200\n",
                    ", line 3: channel 200 is outside the 900M band"},
        BadPlanCase{"UnknownColumn", "port,band,colour\nCOM1,400M,red\n",
                    ", line 1, column 3: unknown column “colour”; allowed: port, band, channel, mhz, type, baud, "
                    "data-bits, parity, stop-bits, text"},
        BadPlanCase{"ColumnTwice", "port,baud,baud\nCOM1,9600,9600\n",
                    ", line 1, column 3: column “baud” is named twice"},
        BadPlanCase{"NoPortColumn", "band,channel\n400M,5\n", ", line 1: the header has no port column"},
        BadPlanCase{"OnlyAHeader", "port,channel\n", ": a plan needs a header row and at least one row"},
        BadPlanCase{"TooManyCells", "port,channel\nCOM1,5\nCOM2,5,6\n", ", line 3: 3 cells, but the header names 2"},
        BadPlanCase{"EmptyPort", "port,channel\n,5\n", ", line 2, column port: no port"},
        BadPlanCase{"NothingToWrite", "port,channel\nCOM1,5\nCOM2,\n", ", line 3: no value to write"},
        BadPlanCase{"QuoteNeverClosed", "port,channel\nCOM1,5\n\"COM2,5\n",
                    ", line 3: a quoted cell runs past the end of its line (is a quote never closed?)"},
        BadPlanCase{"QuoteNeverClosedAtTheEnd", "port,channel\nCOM1,5\n\"COM2,5", ", line 3: a quote is never closed"},
        BadPlanCase{"TextAfterAQuote", "port,channel\n\"COM1\"x,5\n", ", line 2: text after a closing quote"},
        BadPlanCase{"QuoteInsideACell", "port,channel\nCO\"M1\",5\n",
                    ", line 2: a quote may only enclose a whole cell"},
        // What a spreadsheet or a shell would act on is only ever a value here.
        BadPlanCase{"CommandInAPortCell", "port,channel\n\"COM1; rm -rf ~\",5\n",
                    ", line 2, column port: “COM1; rm -rf ~” is not a port"},
        BadPlanCase{"FormulaInAValue", "port,band,channel\nCOM1,=SUM(1+2),5\n",
                    ", line 2, column band: unknown band “=SUM(1+2)”"},
        BadPlanCase{"QuotedLineBreakInAValue", "port,band,channel\nCOM1,\"400M\n--text\",5\n",
                    ", line 2: a quoted cell runs past the end of its line"},
        // A control character ends the reading where it stands, named by line and column.
        BadPlanCase{"NulInACell", "port,channel\nCOM1,5\0junk\n"s,
                    ", line 2, column 2: control character \\x00 in a cell"},
        BadPlanCase{"TabInACell", "port,channel\nCOM1,\t5\n", ", line 2, column 2: control character \\t in a cell"},
        BadPlanCase{"EscapeInTheHeader", "port,\x1b[8mchannel\nCOM1,5\n",
                    ", line 1, column 2: control character \\x1b in a cell"},
        BadPlanCase{"MoreRowsThanAPlanMayHave", ManyRows(10001), ", line 10002: a plan may have at most 10000 rows"},
        BadPlanCase{"LargerThanAPlanMayBe", "port,channel\n\"" + std::string(1100 * 1024, 'A'),
                    ": larger than 1 MiB (1048576 bytes), the most a plan may hold"},
        // The first row's place follows.
        BadPlanCase{"SameDeviceTwice", "port,channel\nCOM1,5\ncom1,6\n",
                    ", line 3: COM1 is the same device as COM1 ("}),
    testing::PrintToStringParamName());

} // namespace
