// tavrin-cli refuses what it cannot act on before any port is touched, says what is
// allowed in the language asked for, points to the help and exits 64 (66 for a plan it
// cannot read, 73 for a log it cannot open); each command has its own help; a plan file is
// read as untrusted text, row by row, and no further than its first error.
#include "tests/support/CliFixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <sysexits.h>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Exit status expected for every refused argument list; EX_USAGE from sysexits.h is 64, the same
// number the help's exit-status section must list.
constexpr int kUsage = EX_USAGE;

// One refusal: the arguments to run and a piece of the message that must appear on standard error,
// once per language.
struct UsageCase {
    // Joined with "English" or "Chinese" to form the test name, so it may hold only letters and
    // digits, as Google Test requires of parameter names.
    const char* name;
    std::vector<std::string> arguments; // "@pts" stands for the device path of the module on COM1
    // Matched with find, so each is a part of the message, not all of it; the Chinese one is
    // checked only in the Chinese run.
    const char* english;                // what the message must say, in each language
    const char* chinese;
};

// Google Test finds this overload by argument-dependent lookup and prints only the case name in
// failure output, instead of the raw bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture with two simulated modules, so that a refusal can be checked against both of them for
// any write.
class CliUsageTest : public CliTest {
protected:
    // The comma operator runs the two calls left to right, so the COM1 module is added first;
    // refused relies on modules[0] being that module when it replaces "@pts".
    CliUsageTest() { addModule("COM1"), addModule("COM2"); }

    // Runs the arguments, then checks that nothing reached either module.
    CliRun refused(std::vector<std::string> arguments, int status = kUsage)
    {
        // Placeholders stand for paths that exist only once the fixture is built. "@pts" is
        // replaced as a whole word; "@home" keeps what follows its five characters, so
        // "@home/fifo" becomes the test folder's path followed by "/fifo".
        for (std::string& argument : arguments) {
            if (argument == "@pts")
                argument = modules[0]->devicePath();
            else if (argument.starts_with("@home"))
                argument = configHome.path().string() + argument.substr(5);
        }
        // Arguments are passed to the program after the placeholders have been replaced.
        CliRun r = run(arguments);
        // Standard output and standard error are appended so that a wrong status shows what the
        // program said.
        EXPECT_EQ(r.status, status) << r.out << r.err;
        // Every refusal goes to standard error only, so a script reading standard output gets
        // nothing.
        EXPECT_EQ(r.out, "") << "nothing for scripts on standard output";
        // The 200 ms wait on the first module is the grace period for both; the second module is
        // only polled. The || stops at the first module if it already received something.
        EXPECT_FALSE(modules[0]->activity().waitForReceived(1, 200ms) || modules[1]->activity().waitForReceived(1, 0ms))
            << "a port was written to";
        // Returned so that each test can check the wording of standard error.
        return r;
    }
};

// Each case in English, and in Chinese as the environment asks for it.
class CliRefusalTest : public CliUsageTest, public testing::WithParamInterface<std::tuple<UsageCase, bool>> {};

// Runs once per case and language, with the language taken from the environment rather than from
// --lang.
TEST_P(CliRefusalTest, IsRefusedBeforeAnyPortNamingWhatIsAllowed)
{
    // The bool from testing::Bool() selects Chinese; LC_ALL is used because, in POSIX locale
    // lookup, it overrides LANG and every LC_ category.
    const auto& [c, chinese] = GetParam();
    const ScopedVariable language("LC_ALL", chinese ? "zh_CN.UTF-8" : nullptr);

    // Every case here expects the usage status, 64.
    const CliRun r = refused(c.arguments);

    // rfind from position 0 returns 0 only when the text starts with the prefix, so the program's
    // name leads the message in both languages.
    EXPECT_EQ(r.err.rfind("tavrin-cli: ", 0), 0u) << r.err;
    // The language's own part of the message is required; the other language's text is not checked
    // here.
    EXPECT_NE(r.err.find(chinese ? c.chinese : c.english), std::string::npos) << r.err;
    // The Chinese run must point to the help in Chinese and carry no English hint, so a
    // half-translated message fails.
    if (chinese) {
        EXPECT_NE(r.err.find("\n请运行“tavrin-cli"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Try"), std::string::npos) << r.err;
    } else {
        // The English run checks only that its hint starts a line of its own.
        EXPECT_NE(r.err.find("\nTry 'tavrin-cli"), std::string::npos) << r.err;
    }
}

// Combine pairs each case with false and then true, so each case runs twice. Cases worth knowing:
// "-1" counts as a value because only a dash followed by a letter starts an option; "-jx" is
// refused for its unknown second letter even though -j is known; control characters in any word
// must come back in escaped form, such as \t or \x1b, so that they never reach the terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliRefusalTest,
    testing::Combine(
        testing::Values(
            UsageCase{"NoCommand",
                      {},
                      "no command given; allowed: ports, read, write, scan, link, help",
                      "没有给出命令；可用：ports, read, write, scan, link, help"},
            UsageCase{"UnknownCommand",
                      {"frob", "COM1"},
                      "unknown command “frob”; allowed: ports, read, write, scan, link, help",
                      "未知的命令“frob”；可用：ports, read, write, scan, link, help"},
            UsageCase{"UnknownOption", {"read", "COM1", "--frob"}, "unknown option --frob", "未知的选项 --frob"},
            UsageCase{"UnknownShortForm", {"read", "COM1", "-x"}, "unknown option -x", "未知的选项 -x"},
            UsageCase{"UnknownShortFormAmongKnownOnes", {"read", "COM1", "-jx"}, "unknown option -x", "未知的选项 -x"},
            UsageCase{"NoPort",
                      {"read"},
                      "no port given; allowed: COM1 to COM12, or device paths under /dev",
                      "没有给出串口；可用：COM1 到 COM12，或 /dev 下的设备路径"},
            UsageCase{"NothingToWrite",
                      {"write", "COM1"},
                      "nothing to write: give --text or field options",
                      "没有要写入的值：请给出 --text 或字段选项"},
            UsageCase{"PortOutOfList",
                      {"read", "COM13"},
                      "“COM13” is not a port; allowed: COM1 to COM12",
                      "“COM13”不是串口；可用：COM1 到 COM12"},
            UsageCase{"PathOutsideDev",
                      {"read", "/etc/passwd"},
                      "allowed: COM1 to COM12, a device path under /dev (such as /dev/ttyUSB0), or a port on "
                      "the network, rfc2217://HOST:PORT",
                      "可用：COM1 到 COM12，/dev 下的设备路径（如 /dev/ttyUSB0），或网络串口 rfc2217://主机:端口"},
            UsageCase{"PathClimbingOutOfDev",
                      {"read", "/dev/../etc/passwd"},
                      "a device path under /dev",
                      "/dev 下的设备路径"},
            // Both as given, the later one first.
            UsageCase{"SameNameTwice",
                      {"read", "COM1", "com1"},
                      "com1 is the same device as COM1: ",
                      "com1 与 COM1 是同一个设备 "},
            UsageCase{"SameDeviceByTwoNames",
                      {"write", "COM1", "@pts", "--channel", "5"},
                      "is the same device as COM1",
                      "与 COM1 是同一个设备"},
            UsageCase{"OptionOfAnotherCommand",
                      {"read", "COM1", "--band", "300M"},
                      "--band does not go with read",
                      "--band 不能用于 read"},
            UsageCase{"ShortFormOfAnotherCommand",
                      {"read", "COM1", "-n"},
                      "--dry-run does not go with read; read takes: --json --log --quiet --timeout --lang --help",
                      "--dry-run 不能用于 read；read 可用：--json --log --quiet --timeout --lang --help"},
            UsageCase{"TimeoutNotANumber",
                      {"read", "COM1", "--timeout", "soon"},
                      "--timeout: “soon” is not a time in milliseconds; allowed: 10 to 60000",
                      "--timeout：“soon”不是以毫秒计的时间；可用：10 到 60000"},
            UsageCase{"TimeoutTooLong",
                      {"write", "COM1", "--channel", "5", "--timeout", "60001"},
                      "allowed: 10 to 60000",
                      "可用：10 到 60000"},
            UsageCase{"TimeoutOfPorts",
                      {"ports", "--timeout", "500"},
                      "--timeout does not go with ports",
                      "--timeout 不能用于 ports"},
            UsageCase{"PortsTakesNoLog",
                      {"ports", "COM1", "--log", "ports.log"},
                      "--log does not go with ports",
                      "--log 不能用于 ports"},
            UsageCase{"ScanOfAPortOutOfList", {"scan", "COM13"}, "“COM13” is not a port", "“COM13”不是串口"},
            UsageCase{
                "ScanOfOneDeviceTwice", {"scan", "COM1", "@pts"}, "is the same device as COM1", "与 COM1 是同一个设备"},
            UsageCase{"UnknownLanguage",
                      {"read", "COM1", "--lang", "fr"},
                      "unknown language “fr”; allowed: zh, en",
                      "未知的语言“fr”；可用：zh, en"},
            // A word that starts with a dash and a letter is an option, never a value.
            UsageCase{"MissingValueBeforeAnOption",
                      {"write", "COM1", "--baud", "--dry-run"},
                      "--baud needs a value (N), and “--dry-run” is an option: give a value that starts with a dash "
                      "as --baud=VALUE",
                      "--baud 缺少值（N）：“--dry-run”是选项；以短横开头的值请写成 --baud=值"},
            UsageCase{"MissingValueBeforeAShortForm",
                      {"read", "COM1", "--log", "-j"},
                      "--log needs a value (FILE), and “-j” is an option",
                      "--log 缺少值（FILE）：“-j”是选项"},
            UsageCase{"MissingValueAtTheEnd",
                      {"read", "COM1", "--log"},
                      "--log needs a value (FILE)",
                      "--log 缺少值（FILE）"},
            UsageCase{"ValueGivenTwice",
                      {"write", "COM1", "--baud", "9600", "--baud", "115200"},
                      "--baud is given twice; give it once",
                      "--baud 给出了两次；只能给一次"},
            UsageCase{"ValueGivenTwiceOnceAfterEquals",
                      {"write", "COM1", "--channel=5", "--channel", "6"},
                      "--channel is given twice; give it once",
                      "--channel 给出了两次；只能给一次"},
            UsageCase{"PlanGivenTwice",
                      {"write", "--plan", "a.csv", "--plan", "b.csv"},
                      "--plan is given twice",
                      "--plan 给出了两次"},
            UsageCase{"SwitchWithAValue", {"read", "COM1", "--json=yes"}, "--json takes no value", "--json 不带值"},
            UsageCase{"HelpOfAnUnknownCommand", {"help", "frob"}, "unknown command “frob”", "未知的命令“frob”"},
            UsageCase{"HelpOfTwoCommands", {"help", "read", "write"}, "help takes one command", "help 只接受一个命令"},
            UsageCase{"UnknownBand",
                      {"write", "COM1", "--band", "500M", "--channel", "1"},
                      "--band: unknown band “500M”; allowed: 300M, 400M, 800M, 900M",
                      "--band：未知的频段“500M”；可用：300M, 400M, 800M, 900M"},
            UsageCase{"ChannelOutOf900M",
                      {"write", "COM1", "--band", "900m", "--channel", "94"},
                      "channel 94 is outside the 900M band; allowed: 0 to 93",
                      "信道 94 不在 900M 频段内；可用：0 到 93"},
            UsageCase{"ChannelOutOf300M",
                      {"write", "COM1", "--band", "300M", "--channel", "161"},
                      "channel 161 is outside the 300M band; allowed: 0 to 160",
                      "信道 161 不在 300M 频段内；可用：0 到 160"},
            UsageCase{"ChannelWithoutBandNotInEveryBand",
                      {"write", "COM1", "--channel", "94"},
                      "allowed without --band: 0 to 93",
                      "不给 --band 时可用：0 到 93"},
            UsageCase{
                "ChannelNotANumber", {"write", "COM1", "--channel", "seven"}, "allowed: 0 to 255", "可用：0 到 255"},
            // A negative number is a value, so that the message can name it.
            UsageCase{"ChannelNegative",
                      {"write", "COM1", "--channel", "-1"},
                      "“-1” is not a channel number",
                      "“-1”不是信道号"},
            UsageCase{"BandWithoutChannel",
                      {"write", "COM1", "--band", "400M"},
                      "--band needs --channel",
                      "--band 需要 --channel"},
            UsageCase{"FrequencyOffTheGrid",
                      {"write", "COM1", "--mhz", "350"},
                      "allowed: 300.00–347.99 MHz, 400.00–476.48 MHz, 800.00–876.48 MHz, 900.00–927.89 MHz",
                      "可用：300.00–347.99 MHz, 400.00–476.48 MHz, 800.00–876.48 MHz, 900.00–927.89 MHz"},
            UsageCase{
                "FrequencyNotANumber", {"write", "COM1", "--mhz", "nan"}, "is not a channel frequency", "不是信道频率"},
            UsageCase{"FrequencyWithBand",
                      {"write", "COM1", "--mhz", "433", "--band", "400M", "--channel", "1"},
                      "--mhz picks the band and the channel",
                      "--mhz 已选定频段和信道"},
            UsageCase{"UnknownType",
                      {"write", "COM1", "--type", "USB"},
                      "unknown type “USB”; allowed: TTL, RS232, RS485",
                      "未知的串口类型“USB”；可用：TTL, RS232, RS485"},
            UsageCase{"BaudNotInTheList",
                      {"write", "COM1", "--baud", "9601"},
                      "allowed: 1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600, 76800, 115200",
                      "可用：1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600, 76800, 115200"},
            UsageCase{"DataBits", {"write", "COM1", "--data-bits", "7"}, "allowed: 8, 9", "可用：8, 9"},
            UsageCase{
                "Parity", {"write", "COM1", "--parity", "mark"}, "allowed: none, odd, even", "可用：none, odd, even"},
            UsageCase{"StopBits", {"write", "COM1", "--stop-bits", "1.5"}, "allowed: 1, 2", "可用：1, 2"},
            UsageCase{"TextTooShort",
                      {"write", "COM1", "--text", "046E000408000"},
                      "is not 14 hexadecimal digits",
                      "不是 14 位十六进制数字"},
            UsageCase{"TextNotHex",
                      {"write", "COM1", "--text", "046E000408000G"},
                      "is not 14 hexadecimal digits",
                      "不是 14 位十六进制数字"},
            UsageCase{"TextWithUnknownCode",
                      {"write", "COM1", "--text", "046E0004080003"},
                      "stop bits code 03 stands for nothing; allowed: 01=1, 02=2",
                      "停止位代码 03 无效；可用：01=1, 02=2"},
            UsageCase{"TextWithChannelOutOfBand",
                      {"write", "COM1", "--text", "09FF0004080001"},
                      "channel 255 is outside the 900M band",
                      "信道 255 不在 900M 频段内"},
            UsageCase{"TextWithFields",
                      {"write", "COM1", "--text", "046E0004080001", "--channel", "5"},
                      "--text gives all seven bytes",
                      "--text 给出全部七个字节"},
            UsageCase{"PlanWithPorts",
                      {"write", "COM1", "--plan", "plan.csv"},
                      "come from the plan file",
                      "串口和值都来自计划文件"},
            UsageCase{"LogWithoutAName", {"read", "COM1", "--log", ""}, "--log: no file given", "--log：没有给出文件"},
            // What the terminal would act on is shown, not sent to it.
            UsageCase{"ControlCharactersInAPort",
                      {"read", "CO\tM1\x1b[2J"},
                      "“CO\\tM1\\x1b[2J” is not a port",
                      "“CO\\tM1\\x1b[2J”不是串口"},
            UsageCase{"ControlCharactersInAValue",
                      {"write", "COM1", "--band",
                       "4\x07"
                       "00M\r",
                       "--channel", "1"},
                      "unknown band “4\\x0700M\\r”",
                      "未知的频段“4\\x0700M\\r”"},
            UsageCase{"ControlCharactersInACommand",
                      {"fr\x1bob", "COM1"},
                      "unknown command “fr\\x1bob”",
                      "未知的命令“fr\\x1bob”"},
            UsageCase{"ControlCharactersInALanguage",
                      {"read", "COM1", "--lang", "z\nh"},
                      "unknown language “z\\nh”",
                      "未知的语言“z\\nh”"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<UsageCase, bool>>& tested) {
        // Builds names such as "NoCommandEnglish" and "NoCommandChinese"; the suffix keeps the two
        // runs of a case apart, since Google Test needs each name to be unique.
        return std::string(std::get<0>(tested.param).name) + (std::get<1>(tested.param) ? "Chinese" : "English");
    });

// A file the program cannot use. Status is EX_NOINPUT (66) for a plan it cannot read and
// EX_CANTCREAT (73) for a log it cannot open; "said" is a part of standard error.
struct FileCase {
    const char* name;
    std::vector<std::string> arguments; // "@home" stands for the test's own folder
    int status;
    const char* said;
};

// PrintToStringParamName builds the test name from this output, so the name field must be a valid
// identifier such as "PlanMissing".
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// The FIFO is made in the test folder with owner read and write permission. Under POSIX a blocking
// open for writing on a FIFO waits until a reader appears, so the log case needs the program to
// notice that no reader exists and refuse instead of hanging.
class CliFileTest : public CliUsageTest, public testing::WithParamInterface<FileCase> {
protected:
    // A FIFO that no program has open.
    CliFileTest() { mkfifo((configHome.path() / "fifo").c_str(), 0600); }
};

// The status comes from the case, not the usage default, because these arguments are well formed
// and only the files fail.
TEST_P(CliFileTest, ThatCannotBeUsedIsRefusedBeforeAnyPort)
{
    const CliRun r = refused(GetParam().arguments, GetParam().status);
    // The case's text must appear anywhere in standard error.
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    // Only the general hint's exact text is searched for here.
    EXPECT_EQ(r.err.find("Try 'tavrin-cli --help'."), std::string::npos) << "the arguments were right\n" << r.err;
}

// The texts after "cannot be read:" are the C library's strerror texts for ENOENT and EISDIR.
// "@home" alone names the test folder, so the folder itself is given as the plan or the log. The
// plan name with a tab and an escape must come back escaped.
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

// Parameterised by a signal number, so each signal is tried on a separate run.
class CliFifoPlanTest : public CliUsageTest, public testing::WithParamInterface<int> {};

// Whether the process comes to hold the file open in time.
bool ComesToHold(pid_t pid, const std::filesystem::path& file)
{
    // 1000 tries 10 ms apart give the child at least ten seconds to open the file.
    for (int tries = 0; tries < 1000; ++tries) {
        // The error_code overloads do not throw: a process that has already gone, or a link that
        // cannot be read, gives an empty listing or an empty path, and the loop simply tries
        // again.
        std::error_code error;
        // On Linux, /proc/PID/fd holds one symbolic link per open descriptor, pointing to the file
        // it refers to.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            // Path equality is lexical, so the match requires the same spelling of the path as
            // /proc reports.
            if (std::filesystem::read_symlink(entry.path(), error) == file)
                return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A FIFO with no writer never delivers data or an end of file, so the only way out for the program
// is a signal, which it must obey without writing anything.
TEST_P(CliFifoPlanTest, APlanNobodyWritesIsWaitedForOnlyUntilASignal)
{
    const std::filesystem::path fifo = configHome.path() / "plan";
    // Asserted because, without a FIFO, the program would fail on a missing plan and the test
    // would measure nothing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // started, not run, so that the test can act while the program waits.
    const std::unique_ptr<ChildProcess> child = start({"write", "--plan", fifo.string()});
    // Only once the descriptor appears in /proc is the signal sent, so that it arrives while the
    // program waits on the plan and not while it is still starting.
    ASSERT_TRUE(ComesToHold(child->pid(), fifo)) << "the plan was never opened";

    // Sent once to the running child.
    child->sendSignal(GetParam());

    // The 10 s bound keeps a program that ignores the signal from stalling the suite.
    const CliRun r = finish(*child, 10s);
    // The shell convention for death by a signal: 128 plus its number, for example SIGINT, which
    // is 2 on Linux, gives 130 and SIGTERM, 15, gives 143.
    EXPECT_EQ(r.status, 128 + GetParam()) << r.err;
    EXPECT_EQ(r.out, "");
    // Neither of the fixture's two modules may have received a byte.
    EXPECT_EQ(bytesReceived(), 0u);
}

// Interrupt from the keyboard, a polite termination request and a closed terminal must each end
// the wait.
INSTANTIATE_TEST_SUITE_P(Signals, CliFifoPlanTest, testing::Values(SIGINT, SIGTERM, SIGHUP));

// A refusal and the exact last line of standard error it must end with.
struct HintCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* hint; // the last line of standard error
};

// Gives the test its name, such as "AfterTheCommand".
void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliHintTest : public CliUsageTest, public testing::WithParamInterface<HintCase> {};

// The hint names the command once the command is known, and the general help otherwise.
TEST_P(CliHintTest, PointsToTheHelpOfTheCommandGiven)
{
    const CliRun r = refused(GetParam().arguments);
    // Newlines on both sides make the hint a whole last line: it must follow a line end and end
    // standard error with one.
    const std::string hint = std::string("\n") + GetParam().hint + "\n";
    // Without this, a shorter standard error would give substr a start past the end, and it would
    // throw std::out_of_range instead of failing the check.
    ASSERT_GE(r.err.size(), hint.size());
    EXPECT_EQ(r.err.substr(r.err.size() - hint.size()), hint) << r.err;
}

// "--json" alone gives no command, so the general hint is expected. "read --log" names read even
// though --log lacks its value. "--lang zh" takes effect before the -n that is refused, since -n
// stands for --dry-run, which scan does not take.
INSTANTIATE_TEST_SUITE_P(
    Hints, CliHintTest,
    testing::Values(HintCase{"NoCommand", {"--json"}, "Try 'tavrin-cli --help'."},
                    HintCase{"UnknownCommand", {"frob"}, "Try 'tavrin-cli --help'."},
                    HintCase{"AfterTheCommand", {"write", "COM1", "--baud", "9601"}, "Try 'tavrin-cli write --help'."},
                    // Known before the words that follow it are read.
                    HintCase{"BeforeTheCommandIsDone", {"read", "--log"}, "Try 'tavrin-cli read --help'."},
                    HintCase{"Chinese", {"scan", "--lang", "zh", "-n"}, "请运行“tavrin-cli scan --help”查看用法。"}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// The options a command's help lists, and options of other commands it must not list.
struct HelpCase {
    // Also the test's name, through PrintTo and PrintToStringParamName.
    const char* command;
    // Each entry must be followed by a space in the help, so "--log FILE" must appear with its
    // value name and more text on the same line.
    std::vector<std::string> lists;
    // Searched for with no trailing space, so these may not appear anywhere in the help, not even
    // inside a longer word.
    std::vector<std::string> omits;
};

// The command name becomes the test name, for example "write".
void PrintTo(const HelpCase& c, std::ostream* os)
{
    *os << c.command;
}

class CliCommandHelpTest : public CliUsageTest, public testing::WithParamInterface<HelpCase> {};

// The command's help is taken from "help COMMAND" and then must come out the same from every way
// of asking for it.
TEST_P(CliCommandHelpTest, HelpCommandAndOptionShowTheCommandsOwnHelp)
{
    const std::string command = GetParam().command;
    // The help is read from standard output; what it says is compared below.
    const CliRun byCommand = run({"help", command});

    // Asserted because every later check reads this output as the help.
    ASSERT_EQ(byCommand.status, 0) << byCommand.err;
    // Help is no error, so standard error stays empty.
    EXPECT_EQ(byCommand.err, "");
    const std::string& help = byCommand.out;
    // Starts-with test; the trailing space means the command name is followed by further text on
    // the usage line.
    EXPECT_EQ(help.rfind("Usage: tavrin-cli " + command + " ", 0), 0u) << help;
    // The exit-status section must start with 0 and list the usage status 64 as well.
    EXPECT_NE(help.find("\nExit status:\n  0 "), std::string::npos) << help;
    EXPECT_NE(help.find("\n  64 "), std::string::npos) << help;
    // Every listed option has to be present.
    for (const std::string& option : GetParam().lists)
        EXPECT_NE(help.find(option + " "), std::string::npos) << option << " missing from\n" << help;
    // Options of other commands are left out of each command's own help.
    for (const std::string& option : GetParam().omits)
        EXPECT_EQ(help.find(option), std::string::npos) << option << " listed in\n" << help;

    // The same from the option, wherever it stands and whatever else is given.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {command, "--help"}, {"-h", command}, {command, "COM1", "--baud", "9601", "--help"}}) {
        // Each form is run on its own.
        const CliRun r = run(arguments);
        EXPECT_EQ(r.status, 0) << r.err;
        // The output must match the "help COMMAND" text byte for byte; a failure names the last
        // argument of the form.
        EXPECT_EQ(r.out, help) << arguments.back();
    }
    // Only polled, since the runs above have already finished.
    EXPECT_FALSE(modules[0]->activity().waitForReceived(1, 0ms)) << "the help touched a port";
}

// The help command itself lists only --lang and the help options, and nothing for output such as
// --json or --quiet.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliCommandHelpTest,
    testing::Values(HelpCase{"ports", {"-j, --json", "--lang zh|en", "-h, --help"}, {"--log", "--quiet", "--band"}},
                    HelpCase{"read", {"-j, --json", "--log FILE", "-q, --quiet"}, {"--dry-run", "--plan", "--band"}},
                    HelpCase{"write",
                             {"--band BAND", "--channel N", "--mhz F", "--type TYPE", "--baud N", "--data-bits N",
                              "--parity P", "--stop-bits N", "--text HEX14", "--plan FILE", "-n, --dry-run",
                              "-j, --json", "--log FILE", "-q, --quiet"},
                             {"--version"}},
                    HelpCase{"scan", {"-j, --json", "--log FILE", "-q, --quiet"}, {"--dry-run", "--band"}},
                    HelpCase{"help", {"--lang zh|en"}, {"--json", "--quiet"}}),
    testing::PrintToStringParamName());

// The general help must name every command with its operands and the global options.
TEST_F(CliUsageTest, TheHelpListsEveryCommand)
{
    // The long option, with no command.
    const CliRun r = run({"--help"});

    // Asserted because the checks below read this output.
    ASSERT_EQ(r.status, 0) << r.err;
    // Each entry starts a line indented by two spaces; the write entry ends with a line end rather
    // than a space, so its description follows on the next line.
    for (const char* entry : {"\n  ports ", "\n  read PORT... ", "\n  write PORT... FIELD...\n", "\n  scan ",
                              "\n  help [COMMAND] ", "\n  -h, --help ", "\n  -V, --version ", "\n  --lang zh|en "})
        EXPECT_NE(r.out.find(entry), std::string::npos) << entry << " missing from\n" << r.out;
    // -h must give the same text.
    EXPECT_EQ(run({"-h"}).out, r.out);
    // "help" with no command must give the same text too.
    EXPECT_EQ(run({"help"}).out, r.out);
}

// The language comes from LANG here, which POSIX locale lookup consults after LC_ALL and
// LC_MESSAGES.
TEST_F(CliUsageTest, TheHelpComesInTheLanguageAsked)
{
    // Held for the whole test, including the general-help runs at the end.
    const ScopedVariable chinese("LANG", "zh_CN.UTF-8");

    // "help write" and "write --help --lang zh" must give the same help; --lang still applies when
    // it follows --help.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"help", "write"}, {"write", "--help", "--lang", "zh"}}) {
        // Each form is run under the Chinese locale.
        const CliRun r = run(arguments);
        EXPECT_EQ(r.status, 0) << r.err;
        // The second usage line is indented by six spaces because "用法：" is three full-width
        // characters, which is six columns on a terminal, so both lines line up under
        // "tavrin-cli".
        EXPECT_EQ(r.out.rfind("用法：tavrin-cli write PORT... FIELD... [OPTIONS]\n"
                              "      tavrin-cli write --plan FILE [OPTIONS]\n",
                              0),
                  0u)
            << r.out;
        // The section headings must be translated.
        for (const char* heading : {"\n字段（未给出的字段保持模块原值）：\n", "\n选项：\n", "\n退出状态：\n"})
            EXPECT_NE(r.out.find(heading), std::string::npos) << heading << " missing from\n" << r.out;
        // No English heading or phrase may be left, "the help" included.
        for (const char* english : {"Usage", "Options", "Exit status", "the help"})
            EXPECT_EQ(r.out.find(english), std::string::npos) << english << " in\n" << r.out;
    }
    // Without --lang, LANG selects Chinese for the general help too.
    const CliRun general = run({"--help"});
    EXPECT_NE(general.out.find("\n命令：\n"), std::string::npos) << general.out;
    // --lang en takes precedence over LANG.
    EXPECT_EQ(run({"--help", "--lang", "en"}).out.rfind("Usage: tavrin-cli COMMAND", 0), 0u);
}

// ---------------------------------------------------------------------------------------

TEST_F(CliTest, ShortFormsStandForTheirLongOnes)
{
    // The version runs with no module present, since it reaches no port.
    const CliRun version = run({"--version"});
    ASSERT_EQ(version.status, 0);
    // The version line starts with the program's name.
    EXPECT_EQ(version.out.rfind("tavrin-cli ", 0), 0u) << version.out;
    // -V must print the same text.
    EXPECT_EQ(run({"-V"}).out, version.out);

    // -j and -n, together as one word.
    sim::ModuleSimulator& module = addModule("COM1");
    // "-jn" is read as -j and -n together: JSON output and a dry run.
    const CliRun r = run({"write", "COM1", "-jn", "--channel", "7"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One JSON object for the single port.
    ASSERT_EQ(r.json().size(), 1u) << r.out;
    EXPECT_EQ(r.json()[0]["message"], "Dry run: nothing was written.");
    // After the dry run the module's text must read as below; a written channel 7 would have
    // changed it, as the equals-sign test shows with 04070004080001.
    EXPECT_EQ(ConfigText(module), "046E0004080001");
}

// Two ports, so the progress lines carry the counters [1/2] and [2/2].
TEST_F(CliTest, QuietLeavesOutTheProgressLinesAPersonWouldSee)
{
    addModule("COM1");
    addModule("COM2");

    // Standard error goes to a terminal in both runs, so the only difference between them is the
    // quiet flag.
    const CliRun watched = run({"read", "COM1", "COM2", "--json"}, 30s, ChildProcess::ErrorTo::Terminal);
    ASSERT_EQ(watched.status, 0) << watched.err;
    // The counter gives the port's place and the count of ports.
    EXPECT_NE(watched.err.find("[1/2] COM"), std::string::npos) << watched.err;
    EXPECT_NE(watched.err.find("[2/2] COM"), std::string::npos) << watched.err;

    // Both spellings must silence the progress lines.
    for (const char* quiet : {"-q", "--quiet"}) {
        const CliRun r = run({"read", "COM1", "COM2", "--json", quiet}, 30s, ChildProcess::ErrorTo::Terminal);
        EXPECT_EQ(r.status, 0) << r.err;
        // Nothing at all may reach standard error.
        EXPECT_EQ(r.err, "") << quiet;
        // The results are still given, one JSON object per port on standard output.
        EXPECT_EQ(r.json().size(), 2u) << r.out;
    }
}

// One module on COM1 to receive the write.
TEST_F(CliTest, AValueMayFollowItsOptionAfterEqualsAndDoubleDashEndsTheOptions)
{
    sim::ModuleSimulator& module = addModule("COM1");

    // The option and its value come as one word before the port, and the port follows "--".
    const CliRun r = run({"write", "--channel=7", "-j", "--", "COM1"});

    ASSERT_EQ(r.status, 0) << r.err;
    // Channel 7 reached the module, so "--channel=7" was read as the option with its value and
    // COM1 after "--" as the port.
    EXPECT_EQ(ConfigText(module), "04070004080001");
}

// ---------------------------------------------------------------------------------------

class CliPlanTest : public CliTest {
protected:
    // Always writes plan.csv in the test folder, so a second call replaces the first.
    std::string writePlan(const std::string& text)
    {
        // The returned path is the one the program's messages are expected to start with.
        const std::string path = (configHome.path() / "plan.csv").string();
        // Binary mode writes the bytes as given, BOM, carriage returns and NUL bytes included; the
        // temporary stream is closed at the end of the statement, so the file is complete before
        // the program runs.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(CliPlanTest, EachRowGivesItsPortItsOwnValues)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");
    // The third row names its module by device path, not by COM name; the header mixes case and
    // blanks ("Port, band ,"), which must still be read as column names.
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

    // Each row's values go only to its own port.
    const CliRun r = run({"write", "--plan", plan, "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    // The first row gives band and channel; its empty baud and text cells leave those fields out.
    EXPECT_EQ(ConfigText(first), "090A0004080001");
    EXPECT_EQ(ConfigText(second), "03A0000A080001");
    EXPECT_EQ(ConfigText(third), "035A0201080201");
    // One JSON object per row, the blank and blank-only lines giving none.
    ASSERT_EQ(r.json().size(), 3u);
    QStringList ports;
    for (const QJsonObject& line : r.json())
        ports << line["port"].toString();
    // The third port is reported as the device path given in the plan.
    EXPECT_TRUE(ports.contains(QString::fromStdString(third.devicePath()))) << ports.join(' ').toStdString();
}

TEST_F(CliPlanTest, APlanComesFromStandardInputThroughAPipe)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");

    // printf feeds three lines into the pipe; exec replaces the shell with the program, with $0 as
    // its path and $@ as the arguments below, so the program reads the pipe as its standard input.
    // "-" names standard input as the plan; "com2" in lower case is accepted.
    const CliRun r = runInShell("printf 'port,channel\\nCOM1,7\\ncom2,8\\n' | exec \"$0\" \"$@\"",
                                {"write", "--plan", "-", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    // One JSON object per row.
    EXPECT_EQ(r.json().size(), 2u);
    EXPECT_EQ(ConfigText(first), "04070004080001");
    EXPECT_EQ(ConfigText(second), "04080004080001");
}

// Input that never ends, and the message that must stop it.
struct EndlessCase {
    const char* name;
    const char* script; // runs tavrin-cli as "$0" "$@"
    // Part of standard error; standard input is named as "standard input", a file by its path.
    const char* said;
};

// Gives the test names such as "Zeros".
void PrintTo(const EndlessCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliEndlessPlanTest : public CliPlanTest, public testing::WithParamInterface<EndlessCase> {};

// A program that read its input to the end before checking would never finish here.
TEST_P(CliEndlessPlanTest, IsRefusedAtItsFirstErrorOrItsBound)
{
    // A module is present so that any write could be seen.
    addModule("COM1");

    // The script adds the plan's name after "--plan"; the 20 s bound ends the run if the program
    // never stops reading.
    const CliRun r = runInShell(GetParam().script, {"write", "--plan"}, 20s);

    // Each of these is refused as usage.
    EXPECT_EQ(r.status, kUsage) << r.err;
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    // Reading stopped at the first error, and nothing was written.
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

// A closed standard input must not become whatever the program opens next, which would
// be read as the plan or wait for ever.
TEST_F(CliPlanTest, FromAClosedStandardInputCannotBeRead)
{
    // A module is present so that any write could be seen.
    addModule("COM1");

    // "<&-" closes descriptor 0 before exec, so the program starts with no standard input; under
    // POSIX the next file it opened would receive descriptor 0.
    const CliRun r = runInShell("exec \"$0\" \"$@\" <&-", {"write", "--plan", "-"}, 20s);

    // EX_NOINPUT, 66, the status for a plan that cannot be read.
    EXPECT_EQ(r.status, EX_NOINPUT) << r.err;
    // "Bad file descriptor" is the C library's strerror text for EBADF.
    EXPECT_NE(r.err.find("standard input: cannot be read: Bad file descriptor"), std::string::npos) << r.err;
    // Nothing was written to the module.
    EXPECT_EQ(bytesReceived(), 0u);
}

// A plan file whose contents are refused, and where the error is reported.
struct BadPlanCase {
    const char* name;
    // A std::string rather than a C string, so it can hold NUL bytes and plans built at run time.
    std::string plan;
    const char* said; // right after the plan's path
};

// Gives the test names such as "ColumnTwice".
void PrintTo(const BadPlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliBadPlanTest : public CliPlanTest, public testing::WithParamInterface<BadPlanCase> {};

// A plan with a row for each of that many devices, none of them there.
std::string ManyRows(int rows)
{
    std::string plan = "port,channel\n";
    // Each row names its own path under /dev, so no two rows are the same device and each passes
    // the port check; only the row count is wrong.
    for (int row = 1; row <= rows; ++row)
        plan += "/dev/plan-row-" + std::to_string(row) + ",5\n";
    // The text is written as a plan file by the test.
    return plan;
}

// The plan must be refused as a whole, even where earlier rows are good and their ports exist.
TEST_P(CliBadPlanTest, IsRefusedBeforeAnyPortNamingRowAndColumn)
{
    addModule("COM1");
    addModule("COM2");
    // Written to plan.csv in the test folder.
    const std::string plan = writePlan(GetParam().plan);

    // The plan is given by path, so every message starts with that path.
    const CliRun r = run({"write", "--plan", plan});

    // Each bad plan is refused as usage.
    EXPECT_EQ(r.status, kUsage) << r.out << r.err;
    EXPECT_NE(r.err.find(plan + GetParam().said), std::string::npos) << r.err;
    // Same check as refused: the first module is given 200 ms, the second only polled.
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
                    ", line 3: com1 is the same device as COM1 ("}),
    testing::PrintToStringParamName());

} // namespace
