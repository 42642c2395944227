// tavrin-sim as a user runs it: its arguments, its output, its link and its end.
#include "sim/CommandLine.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/SlaveTerminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// With no arguments at all the parse gives no error, no help, no links, and the default
// configuration, processing delay and air buffer size.
TEST(TavrinSimCommandLineTest, DefaultsToAModuleThatBehaves)
{
    const sim::CommandLine commandLine = sim::ParseCommandLine({});
    EXPECT_TRUE(commandLine.error.empty());
    EXPECT_FALSE(commandLine.showHelp);
    EXPECT_FALSE(commandLine.verbose);
    EXPECT_TRUE(commandLine.links.empty());
    // The same seven bytes the simulator tests use as kDefault.
    EXPECT_EQ(commandLine.options.config, (ModuleConfig{0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01}));
    EXPECT_EQ(commandLine.options.processingDelay, 3ms);
    EXPECT_EQ(commandLine.air.bufferSize, 512u);
    const sim::Faults& faults = commandLine.options.faults;
    // Each fault field is tested by its truth value, so any set, nonzero or non-empty value makes
    // the check fail.
    EXPECT_FALSE(faults.silent || faults.cutReplyTo || faults.replyLeadByte || faults.ackThirdByte || faults.ackTwoBytes
                 || faults.errorReply || !faults.extraBytes.empty() || faults.replyGap != 0ms || faults.forgetWrites
                 || faults.stream);
}

TEST(TavrinSimCommandLineTest, ReadsEveryOption)
{
    // Every option of a single module at once, each with a value the parser accepts.
    const sim::CommandLine commandLine = sim::ParseCommandLine({"--link",
                                                                "COM12",
                                                                "--config",
                                                                "0a0B0c0D0e0F10",
                                                                "--delay",
                                                                "0",
                                                                "--silent",
                                                                "--cut",
                                                                "5",
                                                                "--lead-byte",
                                                                "7",
                                                                "--ack-third-byte",
                                                                "3f",
                                                                "--ack-two-bytes",
                                                                "--error-reply",
                                                                "--extra",
                                                                "0D0A",
                                                                "--gap",
                                                                "250",
                                                                "--forget-writes",
                                                                "--stream",
                                                                "--verbose"});
    ASSERT_EQ(commandLine.error, "");
    ASSERT_EQ(commandLine.links.size(), 1u);
    EXPECT_EQ(commandLine.links[0].name, "COM12");
    // A link given without "=configuration" carries none of its own; the signal test shows such a
    // link answering with the --config bytes.
    EXPECT_FALSE(commandLine.links[0].config);
    // Hex digits are read in either letter case: "0a0B0c0D0e0F10" gives 0A 0B 0C 0D 0E 0F 10.
    EXPECT_EQ(commandLine.options.config, (ModuleConfig{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}));
    EXPECT_EQ(commandLine.options.processingDelay, 0ms);
    const sim::Faults& faults = commandLine.options.faults;
    EXPECT_TRUE(faults.silent);
    EXPECT_EQ(faults.cutReplyTo, 5u);
    // A single hex digit is enough for a byte: "7" gives 0x07, and "3f" gives 0x3F.
    EXPECT_EQ(faults.replyLeadByte, 0x07);
    EXPECT_EQ(faults.ackThirdByte, 0x3F);
    EXPECT_TRUE(faults.ackTwoBytes);
    EXPECT_TRUE(faults.errorReply);
    // The extra digits are taken in pairs: "0D0A" gives CR LF.
    EXPECT_EQ(faults.extraBytes, (std::vector<std::uint8_t>{0x0D, 0x0A}));
    // --gap is counted in milliseconds, so 250 gives 250 ms; "--delay 0" above gave a zero
    // processing delay.
    EXPECT_EQ(faults.replyGap, 250ms);
    EXPECT_TRUE(faults.forgetWrites);
    EXPECT_TRUE(faults.stream);
    EXPECT_TRUE(commandLine.verbose);
    EXPECT_FALSE(commandLine.showHelp);
}

TEST(TavrinSimCommandLineTest, TakesALinkNameInAnyLetterCase)
{
    // Any mix of letter cases names the same listed port, which is stored in upper case.
    for (const auto& [given, listed] : std::vector<std::pair<std::string, std::string>>{
             {"com1", "COM1"}, {"Com7", "COM7"}, {"cOM12", "COM12"}, {"COM3", "COM3"}}) {
        const sim::CommandLine commandLine = sim::ParseCommandLine({"--link", given});
        EXPECT_EQ(commandLine.error, "") << given;
        ASSERT_EQ(commandLine.links.size(), 1u) << given;
        EXPECT_EQ(commandLine.links[0].name, listed) << given;
    }
}

// Two links, one with its own configuration after '=', plus a --config for the rest and every air
// option.
TEST(TavrinSimCommandLineTest, TakesEachLinkWithItsOwnConfigurationAndTheAirOptions)
{
    const sim::CommandLine commandLine
        = sim::ParseCommandLine({"--link",   "com1",           "--link",   "COM2=046f0004080001",
                                 "--config", "08C80004080001", "--echo",   "--packet-size",
                                 "32",       "--pause",        "5",        "--air-rate",
                                 "19200",    "--latency",      "0",        "--loss",
                                 "2.5",      "--corrupt",      "100",      "--seed",
                                 "42",       "--strict-uart",  "--buffer", "100"});
    ASSERT_EQ(commandLine.error, "");
    ASSERT_EQ(commandLine.links.size(), 2u);
    EXPECT_EQ(commandLine.links[0].name, "COM1");
    EXPECT_FALSE(commandLine.links[0].config);
    EXPECT_EQ(commandLine.links[1].name, "COM2");
    // COM2's own configuration is kept apart from options.config, which --config sets.
    EXPECT_EQ(commandLine.links[1].config, (ModuleConfig{0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01}));
    EXPECT_EQ(commandLine.options.config, (ModuleConfig{0x08, 0xC8, 0x00, 0x04, 0x08, 0x00, 0x01}));
    // --strict-uart lands in the module options, not in the air options.
    EXPECT_TRUE(commandLine.options.strictUart);
    const sim::AirOptions& air = commandLine.air;
    EXPECT_TRUE(air.echo);
    EXPECT_EQ(air.packetSize, 32u);
    EXPECT_EQ(air.pauseBytes, 5u);
    EXPECT_EQ(air.airRate, 19200u);
    EXPECT_EQ(air.latency, 0ms);
    // --loss takes a fraction (2.5 stays 2.5), and --corrupt accepts 100.
    EXPECT_EQ(air.lossPercent, 2.5);
    EXPECT_EQ(air.corruptPercent, 100);
    EXPECT_EQ(air.seed, 42u);
    EXPECT_EQ(air.bufferSize, 100u);
}

TEST(TavrinSimCommandLineTest, TakesTheShortFormOfHelpAndAVersionOption)
{
    // -h is the only short form; "-v" is refused in the bad-argument cases.
    EXPECT_TRUE(sim::ParseCommandLine({"-h"}).showHelp);
    EXPECT_FALSE(sim::ParseCommandLine({"-h"}).showVersion);
    EXPECT_TRUE(sim::ParseCommandLine({"--version"}).showVersion);
}

// One command line the program must refuse.
struct BadArguments {
    const char* name;
    std::vector<std::string> arguments;
    std::string named; // what the message has to mention
};

void PrintTo(const BadArguments& c, std::ostream* out)
{
    *out << c.name;
}

class TavrinSimBadArgumentsTest : public testing::TestWithParam<BadArguments> {};

// A refused command line ends the program with exit code 2, writes a message to standard error
// naming the argument or option at fault, and prints nothing on standard output.
TEST_P(TavrinSimBadArgumentsTest, ExitsWithTwoNamingTheArgument)
{
    ChildProcess program(TAVRIN_SIM_PATH, GetParam().arguments);
    EXPECT_EQ(program.waitForExit(10s), 2);
    EXPECT_NE(program.standardError().find(GetParam().named), std::string::npos) << program.standardError();
    EXPECT_EQ(program.standardOutput(), "");
}

// Configurations must be exactly fourteen hex digits; twelve and sixteen are refused. Numbers must
// be plain, so "3ms", "5%" and "x" are refused. A cut of 256 and a three-digit lead byte are too
// large, and extra bytes need an even number of digits. COM13 and com0 are not listed ports. A
// second link to the same port, even in another letter case, is refused. Zero sizes and rates and
// a negative loss are reported by option name, and an error after a valid option names the later
// one.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TavrinSimBadArgumentsTest,
    testing::Values(BadArguments{"UnknownOption", {"--bogus"}, "--bogus"}, BadArguments{"StrayWord", {"COM1"}, "COM1"},
                    BadArguments{"MissingValue", {"--cut"}, "--cut"},
                    BadArguments{"ShortConfig", {"--config", "046E00040800"}, "046E00040800"},
                    BadArguments{"LongConfig", {"--config", "046E000408000100"}, "046E000408000100"},
                    BadArguments{"ConfigNotHex", {"--config", "046E0004080G01"}, "046E0004080G01"},
                    BadArguments{"NegativeDelay", {"--delay", "-1"}, "-1"},
                    BadArguments{"DelayNotANumber", {"--delay", "3ms"}, "3ms"},
                    BadArguments{"CutTooLarge", {"--cut", "256"}, "256"},
                    BadArguments{"LeadByteTooWide", {"--lead-byte", "1C0"}, "1C0"},
                    BadArguments{"OddExtraDigits", {"--extra", "0D0"}, "0D0"},
                    BadArguments{"PortNotListed", {"--link", "COM13"}, "COM13"},
                    BadArguments{"PortLowerCaseNotListed", {"--link", "com0"}, "com0"},
                    BadArguments{"ShortFormOfAnotherOption", {"-v"}, "-v"},
                    BadArguments{"LaterBadOption", {"--silent", "--gap", "x"}, "--gap"},
                    BadArguments{"SameLinkTwice", {"--link", "COM1", "--link", "com1"}, "com1"},
                    BadArguments{"LinkWithAShortConfig", {"--link", "COM1=046E"}, "COM1=046E"},
                    BadArguments{"LinkWithAnEmptyConfig", {"--link", "COM1="}, "COM1="},
                    BadArguments{"PacketSizeZero", {"--packet-size", "0"}, "--packet-size"},
                    BadArguments{"AirRateZero", {"--air-rate", "0"}, "--air-rate"},
                    BadArguments{"BufferZero", {"--buffer", "0"}, "--buffer"},
                    BadArguments{"LossOver100", {"--loss", "100.5"}, "100.5"},
                    BadArguments{"LossNegative", {"--loss", "-1"}, "--loss"},
                    BadArguments{"CorruptNotANumber", {"--corrupt", "5%"}, "5%"}),
    [](const testing::TestParamInfo<BadArguments>& tested) { return tested.param.name; });

TEST(TavrinSimProgramTest, HelpListsEveryOption)
{
    // --help exits with 0, and its standard output mentions every option, with "-h, --help"
    // written together.
    ChildProcess program(TAVRIN_SIM_PATH, {"--help"});
    EXPECT_EQ(program.waitForExit(10s), 0);
    for (const char* option :
         {"--link",           "--config",        "--delay",       "--silent",  "--cut",     "--lead-byte",
          "--ack-third-byte", "--ack-two-bytes", "--error-reply", "--extra",   "--gap",     "--forget-writes",
          "--stream",         "--verbose",       "-h, --help",    "--version", "--echo",    "--packet-size",
          "--pause",          "--air-rate",      "--latency",     "--loss",    "--corrupt", "--seed",
          "--strict-uart",    "--buffer"})
        EXPECT_NE(program.standardOutput().find(option), std::string::npos) << option;

    ChildProcess shortForm(TAVRIN_SIM_PATH, {"-h"});
    EXPECT_EQ(shortForm.waitForExit(10s), 0);
    // -h prints exactly the same text as --help.
    EXPECT_EQ(shortForm.standardOutput(), program.standardOutput());
}

TEST(TavrinSimProgramTest, VersionPrintsItsNameAndVersion)
{
    ChildProcess program(TAVRIN_SIM_PATH, {"--version"});
    EXPECT_EQ(program.waitForExit(10s), 0);
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with the program's name and a space.
    EXPECT_EQ(program.standardOutput().rfind("tavrin-sim ", 0), 0u) << program.standardOutput();
    // The only line break is the last character, so the version takes one line.
    EXPECT_EQ(program.standardOutput().find('\n'), program.standardOutput().size() - 1) << "one line";
    EXPECT_EQ(program.standardError(), "");
}

// The device line a simulator prints first, without its "device ".
std::string DeviceOf(ChildProcess& program)
{
    // Waits up to ten seconds for the first output line; the program prints its device before
    // anything else.
    const std::optional<std::string> line = program.readLine(10s);
    EXPECT_TRUE(line && line->rfind("device /dev/", 0) == 0) << program.standardError();
    // Strips the seven-character "device " prefix. With no line an empty path comes back, and the
    // EXPECT above has already failed the test.
    return line ? line->substr(std::string("device ").size()) : std::string();
}

TEST(TavrinSimLinkTest, ARunningCopyKeepsItsLinkAndTheLinkOfOneThatDiedIsTakenOver)
{
    // A temporary config home keeps the links in its own ports folder, which must be empty again
    // at the end.
    const ScopedConfigHome configHome;
    const fs::path link = configHome.portsFolder() / "COM2";
    // Asked for in lower case, the link still lands at COM2 in the ports folder.
    ChildProcess first(TAVRIN_SIM_PATH, {"--link", "com2"});
    const std::string firstDevice = DeviceOf(first);
    // After the device line comes a line naming the link's path.
    ASSERT_EQ(first.readLine(5s), "link " + link.string());

    ChildProcess second(TAVRIN_SIM_PATH, {"--link", "COM2"});
    // A second copy for the same port refuses with exit code 1, not the 2 of a bad command line,
    // and leaves the link where it was.
    EXPECT_EQ(second.waitForExit(10s), 1);
    EXPECT_NE(second.standardError().find("cannot link COM2: COM2 is linked by a tavrin-sim that is still running "
                                          "(process "),
              std::string::npos)
        << second.standardError();
    EXPECT_EQ(second.standardOutput(), "");
    EXPECT_EQ(fs::read_symlink(link), firstDevice);
    {
        // The scope closes the terminal before the first copy is killed.
        SlaveTerminal port(link.string());
        ASSERT_TRUE(port.isOpen());
        port.send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
        EXPECT_EQ(port.receive(8, 3s).size(), 8u) << "the first copy still answers under its link";
    }

    // Killed, a copy cannot remove its link; the next one takes it over.
    first.sendSignal(SIGKILL);
    first.waitForExit(10s);
    // The killed copy's link is still there, pointing at a device nobody serves.
    ASSERT_TRUE(fs::is_symlink(link));
    ChildProcess third(TAVRIN_SIM_PATH, {"--link", "COM2"});
    const std::string thirdDevice = DeviceOf(third);
    // The third copy reuses the stale link and points it at its own device.
    EXPECT_EQ(third.readLine(5s), "link " + link.string()) << third.standardError();
    EXPECT_EQ(fs::read_symlink(link), thirdDevice);

    third.sendSignal(SIGTERM);
    EXPECT_EQ(third.waitForExit(10s), 0);
    // A copy ended by SIGTERM removes both its link and its lock, leaving the ports folder empty.
    EXPECT_TRUE(fs::is_empty(configHome.portsFolder())) << "neither the link nor its lock is left";
}

TEST(TavrinSimLinkTest, ModulesLinkedTogetherShareAnAir)
{
    const ScopedConfigHome configHome;
    // One program, three modules: COM1 and COM2 share the default configuration, while COM3's
    // differs in its second byte.
    ChildProcess program(TAVRIN_SIM_PATH,
                         {"--link", "COM1", "--link", "COM2", "--link", "COM3=046F0004080001", "--verbose"});
    // Each module prints its device line and then its link line, in the order the links were
    // given.
    for (const char* name : {"COM1", "COM2", "COM3"}) {
        DeviceOf(program);
        EXPECT_EQ(program.readLine(5s), "link " + (configHome.portsFolder() / name).string());
    }
    SlaveTerminal com1((configHome.portsFolder() / "COM1").string());
    SlaveTerminal com2((configHome.portsFolder() / "COM2").string());
    SlaveTerminal com3((configHome.portsFolder() / "COM3").string());
    // Data sent into COM1 reaches the module with the same configuration over the air; it reaches
    // neither COM3 nor COM1 itself.
    com1.send({'h', 'i'});
    EXPECT_EQ(com2.receive(2, 3s), (Bytes{'h', 'i'}));
    EXPECT_EQ(com3.receiveUntilQuiet(200ms), Bytes()) << "COM3 is on another channel";
    EXPECT_EQ(com1.receiveUntilQuiet(50ms), Bytes()) << "no echo";

    com3.send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
    // COM3 answers a read with its own configuration, and in verbose mode its line is prefixed
    // with its link name.
    EXPECT_EQ(com3.receive(8, 3s), (Bytes{0xC0, 0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01}));
    EXPECT_EQ(program.readLine(5s), "COM3: read");

    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(10s), 0);
    EXPECT_TRUE(fs::is_empty(configHome.portsFolder())) << "no link or lock is left";
}

// Each line that tells of dropped bytes, as a module prints it, adds its count up.
std::size_t DroppedTold(const std::string& output, const std::string& line)
{
    std::size_t sum = 0;
    const std::string head = line + "dropped ";
    for (std::size_t at = output.find(head); at != std::string::npos; at = output.find(head, at + 1))
        sum += std::stoul(output.substr(at + head.size()));
    return sum;
}

TEST(TavrinSimLinkTest, AModuleWhoseBufferOverflowsSaysHowMuchItDropped)
{
    const ScopedConfigHome configHome;
    // A 16-byte buffer and a slow air rate, with the terminals at 115200 baud, make COM1's module
    // take bytes in faster than it can pass them on.
    ChildProcess program(TAVRIN_SIM_PATH, {"--link", "COM1", "--link", "COM2", "--buffer", "16", "--air-rate", "1200"});
    for (int i = 0; i < 2; ++i) {
        DeviceOf(program);
        // The link line of each module is read and ignored.
        program.readLine(5s);
    }
    SlaveTerminal com1((configHome.portsFolder() / "COM1").string(), B115200);
    SlaveTerminal com2((configHome.portsFolder() / "COM2").string(), B115200);
    const Bytes sent(200, 'x');
    com1.send(sent);
    const std::size_t received = com2.receiveUntilQuiet(500ms).size();

    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(10s), 0);
    const std::string output = program.standardOutput();
    EXPECT_NE(output.find("COM1: dropped "), std::string::npos) << output;
    EXPECT_NE(output.find(" bytes from the UART: the buffer was full\n"), std::string::npos) << output;
    // Every byte sent is either delivered to COM2 or counted in COM1's dropped lines. The output
    // is read only after SIGTERM, once it is complete.
    EXPECT_EQ(DroppedTold(output, "COM1: ") + received, sent.size()) << output;
    // Only the sending module overflows; COM2 reports nothing dropped.
    EXPECT_EQ(output.find("COM2: dropped"), std::string::npos) << output;
}

class TavrinSimSignalTest : public testing::TestWithParam<int> {};

TEST_P(TavrinSimSignalTest, ServesUnderItsLinkUntilToldToStop)
{
    const ScopedConfigHome configHome;
    // Both a link and a configuration are given, and the read below must return that configuration
    // through the link.
    ChildProcess program(TAVRIN_SIM_PATH, {"--link", "COM3", "--config", "0102030405060A"});

    const std::optional<std::string> deviceLine = program.readLine(10s);
    ASSERT_TRUE(deviceLine) << program.standardError();
    ASSERT_EQ(deviceLine->rfind("device /dev/", 0), 0u) << *deviceLine;
    const std::string device = deviceLine->substr(std::string("device ").size());
    const fs::path link = configHome.portsFolder() / "COM3";
    EXPECT_EQ(program.readLine(5s), "link " + link.string());
    ASSERT_TRUE(fs::is_symlink(link));
    // The link in the ports folder points straight at the device the program printed.
    EXPECT_EQ(fs::read_symlink(link), device);

    {
        // The port is opened through the link, not through the device path.
        SlaveTerminal port(link.string());
        ASSERT_TRUE(port.isOpen());
        port.send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
        // The reply is 0xC0 followed by the seven bytes given with --config.
        EXPECT_EQ(port.receive(8, 3s), (Bytes{0xC0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0A}));
    }

    program.sendSignal(GetParam());
    EXPECT_EQ(program.waitForExit(10s), 0);
    // symlink_status looks at the link itself, so even a link left pointing nowhere would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    // Without --verbose the commands it answered print nothing.
    EXPECT_EQ(program.standardOutput(), *deviceLine + "\nlink " + link.string() + "\n");
}

// Runs the test once for each of SIGTERM, SIGINT and SIGHUP. sigabbrev_np names each case by the
// signal's abbreviation, without the SIG prefix.
INSTANTIATE_TEST_SUITE_P(Signals, TavrinSimSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& tested) {
                             return std::string(sigabbrev_np(tested.param));
                         });

TEST(TavrinSimVerboseTest, PrintsALineForEachCommandItActsOnAfterItsDevice)
{
    // No --link here, so the output starts with the device line, has no link line, and the verbose
    // lines carry no port name.
    ChildProcess program(TAVRIN_SIM_PATH, {"--verbose", "--config", "0102030405060A"});
    const std::optional<std::string> deviceLine = program.readLine(10s);
    ASSERT_TRUE(deviceLine && deviceLine->rfind("device /dev/", 0) == 0) << program.standardError();
    SlaveTerminal port(deviceLine->substr(std::string("device ").size()));
    ASSERT_TRUE(port.isOpen());

    port.send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
    EXPECT_EQ(port.receive(8, 3s).size(), 8u);
    // Each command the module acts on prints one line, and a read prints "read".
    EXPECT_EQ(program.readLine(5s), "read");

    // Data is echoed, not acted on: no line for it.
    port.send({'h', 'i'});
    EXPECT_EQ(port.receive(2, 3s), (Bytes{'h', 'i'}));

    port.send({0x02, 0x31, 0xC0, 0x09, 0xC8, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03});
    EXPECT_EQ(port.receive(3, 3s), (Bytes{'O', 'K', '!'}));
    // A write prints "write" and the stored configuration in upper-case hex.
    EXPECT_EQ(program.readLine(5s), "write 09C80004080001");

    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(10s), 0);
    // The whole output is the device line and one line for each command; the echoed data prints
    // none.
    EXPECT_EQ(program.standardOutput(), *deviceLine + "\nread\nwrite 09C80004080001\n");
}

TEST(TavrinSimVerboseTest, PrintsNothingForCommandsASilentModuleIgnores)
{
    ChildProcess program(TAVRIN_SIM_PATH, {"--verbose", "--silent"});
    const std::optional<std::string> deviceLine = program.readLine(10s);
    ASSERT_TRUE(deviceLine && deviceLine->rfind("device /dev/", 0) == 0) << program.standardError();
    SlaveTerminal port(deviceLine->substr(std::string("device ").size()));
    ASSERT_TRUE(port.isOpen());

    port.send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
    // A silent module prints nothing for the read within a second.
    EXPECT_EQ(program.readLine(1s), std::nullopt);
    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(10s), 0);
    // Standard output holds the device line and nothing else.
    EXPECT_EQ(program.standardOutput(), *deviceLine + "\n");
}

} // namespace
