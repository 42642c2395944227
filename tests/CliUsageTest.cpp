// tavrin-cli refuses what it cannot act on before any port is touched, says what is
// allowed, and exits 64; a plan file is read as untrusted text, row by row.
#include "tests/support/CliFixture.h"

#include <fstream>
#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr int kUsage = 64;

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments; // "@pts" stands for the device path of the module on COM1
    const char* said;                   // what the message must name
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliUsageTest : public CliTest, public testing::WithParamInterface<UsageCase> {
protected:
    CliUsageTest() { addModule("COM1"), addModule("COM2"); }

    // Runs the arguments, then checks that nothing reached either module.
    CliRun refused(std::vector<std::string> arguments)
    {
        for (std::string& argument : arguments) {
            if (argument == "@pts")
                argument = modules[0]->devicePath();
        }
        CliRun r = run(arguments);
        EXPECT_EQ(r.status, kUsage) << r.out << r.err;
        EXPECT_EQ(r.out, "") << "nothing for scripts on standard output";
        EXPECT_FALSE(modules[0]->activity().waitForReceived(1, 200ms) || modules[1]->activity().waitForReceived(1, 0ms))
            << "a port was written to";
        return r;
    }
};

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
        UsageCase{"PortsTakesNoLog", {"ports", "COM1", "--log", "ports.log"}, "--log does not go with ports"},
        UsageCase{"ScanOfAPortOutOfList", {"scan", "COM13"}, "“COM13” is not a port"},
        UsageCase{"ScanOfOneDeviceTwice", {"scan", "COM1", "@pts"}, "is the same device as COM1"},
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
        UsageCase{"PlanMissing", {"write", "--plan", "/no/such/plan.csv"}, "/no/such/plan.csv: cannot be read"}),
    testing::PrintToStringParamName());

TEST_F(CliUsageTest, ChineseSaysTheSameInChinese)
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
    EXPECT_EQ(r.json()[2]["port"].toString().toStdString(), third.devicePath());
}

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
        BadPlanCase{"QuoteNeverClosed", "port,channel\nCOM1,5\n\"COM2,5\n", ", line 3: a quote is never closed"},
        BadPlanCase{"TextAfterAQuote", "port,channel\n\"COM1\"x,5\n", ", line 2: text after a closing quote"},
        BadPlanCase{"QuoteInsideACell", "port,channel\nCO\"M1\",5\n",
                    ", line 2: a quote may only enclose a whole cell"},
        // What a spreadsheet or a shell would act on is only ever a value here.
        BadPlanCase{"CommandInAPortCell", "port,channel\n\"COM1; rm -rf ~\",5\n",
                    ", line 2, column port: “COM1; rm -rf ~” is not a port"},
        BadPlanCase{"FormulaInAValue", "port,band,channel\nCOM1,=SUM(1+2),5\n",
                    ", line 2, column band: unknown band “=SUM(1+2)”"},
        BadPlanCase{"QuotedLineBreakInAValue", "port,band,channel\nCOM1,\"400M\n--text\",5\n",
                    ", line 2, column band: unknown band “400M\n--text”"},
        // The first row's place follows.
        BadPlanCase{"SameDeviceTwice", "port,channel\nCOM1,5\ncom1,6\n",
                    ", line 3: COM1 is the same device as COM1 ("}),
    testing::PrintToStringParamName());

} // namespace
