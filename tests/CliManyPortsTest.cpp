// tavrin-cli on several ports at once: each port on its own, each with its own result, and
// the ports, scan and log that a bench of many modules relies on.
#include "serial/SerialPort.h"
#include "tests/support/CliFixture.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sysexits.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Results by port name.
std::map<QString, QJsonObject> ByPort(const std::vector<QJsonObject>& lines)
{
    // A later line for the same port overwrites an earlier one, so a map smaller than the line
    // count means a port was reported twice. A line without "port" is keyed under the empty
    // string.
    std::map<QString, QJsonObject> results;
    for (const QJsonObject& line : lines)
        results[line["port"].toString()] = line;
    return results;
}

std::vector<std::string> Lines(const std::string& path)
{
    // A file that cannot be opened gives no lines: the first getline fails at once and the vector
    // stays empty.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Two good modules, one silent one and one held open by the test go to a single write run. Each
// must get its own result, and all must be worked on at the same time rather than one after
// another.
TEST_F(CliTest, FourPortsAtOnceEachWithItsOwnResult)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");
    sim::ModuleSimulator& silent = addModule("COM3", {.faults = {.silent = true}});
    sim::ModuleSimulator& held = addModule("COM4");
    // Holding COM4 open from the test makes the program find it busy, so opening it fails.
    holdOpen("COM4");

    const CliRun r = run({"write", "COM1", "COM2", "COM3", "COM4", "--channel", "42", "--json"});

    // A timeout and a busy port are both failures, and the status must reflect the worse one: 2
    // for the busy port, not the silent module's status.
    EXPECT_EQ(r.status, 2) << "a port that could not be opened outweighs a silent module\n" << r.err;
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // In the order they finished: the busy port at once, before those that waited for their module.
    EXPECT_EQ(lines[0]["port"], "COM4");
    std::map<QString, QJsonObject> results = ByPort(lines);
    // ByPort collapses duplicates, so four keys from four lines proves no port was reported twice.
    ASSERT_EQ(results.size(), 4u) << "each port once";
    EXPECT_EQ(results["COM1"]["ok"], true);
    EXPECT_EQ(results["COM2"]["ok"], true);
    EXPECT_EQ(results["COM3"]["error"], "timeout");
    EXPECT_EQ(results["COM4"]["error"], "busy");
    EXPECT_EQ(results["COM4"]["message"].toString().toStdString(),
              "Opening COM4 failed. " + held.devicePath() + " is in use by another program.");
    EXPECT_EQ(ConfigText(first), "042A0004080001");
    EXPECT_EQ(ConfigText(second), "042A0004080001");
    // Nothing reached the held module, so the busy error comes from the open failing, not from a
    // later exchange.
    EXPECT_TRUE(held.activity().received().empty()) << "the busy port was never written to";

    // At once: every module had its first command before either good module had its last,
    // though each good one was kept over 200 ms between its acknowledgement and its read-back.
    const auto firstCommand = [](sim::ModuleSimulator& m) { return m.activity().commands().front().completeAt; };
    const auto lastCommand = [](sim::ModuleSimulator& m) { return m.activity().commands().back().completeAt; };
    ASSERT_EQ(first.activity().commands().size(), 3u);
    ASSERT_EQ(second.activity().commands().size(), 3u);
    ASSERT_FALSE(silent.activity().commands().empty());
    const auto lastStart = std::max({firstCommand(first), firstCommand(second), firstCommand(silent)});
    // If the ports ran one after another, some module's first command would come after a good
    // module's last. Requiring the latest start to come before the earliest finish rules that out.
    EXPECT_LT(lastStart, std::min(lastCommand(first), lastCommand(second)));
}

// With no ports named, the list covers every name from COM1 to COM12 in order, with each name's
// device and whether it is free, busy or absent.
TEST_F(CliTest, PortsListsEveryNameWithItsDeviceAndState)
{
    sim::ModuleSimulator& free = addModule("COM1");
    sim::ModuleSimulator& held = addModule("COM2");
    holdOpen("COM2");
    // The names not given a module are expected to show the shared missing device path below and
    // the state "absent".
    linkTheRestMissing();

    const CliRun r = run({"ports", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(
        lines[0],
        (QJsonObject{{"port", "COM1"}, {"device", QString::fromStdString(free.devicePath())}, {"state", "free"}}));
    EXPECT_EQ(
        lines[1],
        (QJsonObject{{"port", "COM2"}, {"device", QString::fromStdString(held.devicePath())}, {"state", "busy"}}));
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // Row i holds COM(i+1), so the rows run in name order, not in the order they were found.
        // For example, row 2 is COM3.
        EXPECT_EQ(lines[i]["port"], QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(lines[i]["state"], "absent");
        EXPECT_EQ(lines[i]["device"].toString().toStdString(), (configHome.path() / "no-such-device").string());
    }
    // Only looked: no byte was sent, and the port is free again.
    EXPECT_TRUE(free.activity().received().empty());
    // A fresh open after the run succeeds only if the program closed COM1 again after looking at
    // it.
    SerialPort after;
    EXPECT_TRUE(after.open(LocatePort("COM1")));
}

// Columns as a terminal shows them; the test's texts hold ASCII and CJK characters only.
int DisplayWidth(const std::string& text)
{
    // Counts a code point at or above 0x2E80 as two columns and anything else as one. For example,
    // "ab串" is 1+1+2 = 4 columns, and "空闲" is 4 columns though its UTF-8 takes 6 bytes.
    int width = 0;
    for (const QChar c : QString::fromStdString(text))
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

// The parameter chooses the table's language: true runs with --lang zh, false with --lang en.
class CliPortsTableTest : public CliTest, public testing::WithParamInterface<bool> {};

TEST_P(CliPortsTableTest, KeepsItsColumnsForALongDevicePath)
{
    const bool chinese = GetParam();
    addModule("COM1");
    // A device path wider than any fixed column, with wide characters in it.
    const std::filesystem::path longPath
        = configHome.path() / "串口适配器-usb-serial-adapter-with-a-long-name-if00-port0" / "ttyUSB0";
    // COM2 is linked by hand to the long path. The table still expects COM2's row to end in the
    // "absent" state, so only the path's width matters here.
    links.push_back(std::make_unique<sim::PortLink>("COM2", longPath.string()));
    // Recording the name keeps it with the other linked names before the rest are linked missing.
    linkedNames.push_back("COM2");
    linkTheRestMissing();

    const CliRun r = run({"ports", "--lang", chinese ? "zh" : "en"});

    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> table;
    for (std::string line; std::getline(lines, line);)
        table.push_back(line);
    ASSERT_EQ(table.size(), 12u) << r.out;
    const std::string free = chinese ? "空闲" : "free";
    const std::string absent = chinese ? "不存在" : "absent";
    int stateColumn = -1;
    for (const std::string& line : table) {
        // Comparing addresses picks out the first row, COM1, which must read free. Every later row
        // must read absent.
        const std::string& state = &line == &table.front() ? free : absent;
        // A row longer than its state word keeps the substr below in range and leaves room for the
        // blanks checked next.
        ASSERT_GT(line.size(), state.size()) << line;
        ASSERT_EQ(line.substr(line.size() - state.size()), state) << line;
        const std::string before = line.substr(0, line.size() - state.size());
        ASSERT_EQ(before.substr(before.size() - 2), "  ") << "at least two blanks before the state:\n" << r.out;
        // The first row fixes the column where the state begins. It is measured in display columns
        // because the Chinese words and the CJK path take more bytes than columns.
        if (stateColumn < 0)
            stateColumn = DisplayWidth(before);
        EXPECT_EQ(DisplayWidth(before), stateColumn) << "the states are not in one column:\n" << r.out;
    }
    // An rfind starting at position 0 is a starts-with test: the row begins with the port name and
    // a blank.
    EXPECT_EQ(table[1].rfind("COM2 ", 0), 0u) << table[1];
    // The whole long path must appear, blank before it and two after, so it is printed in full
    // rather than cut to a fixed column.
    EXPECT_NE(table[1].find(" " + longPath.string() + "  "), std::string::npos) << table[1];
}

// Names the two instances after the language instead of the bare true and false.
INSTANTIATE_TEST_SUITE_P(Languages, CliPortsTableTest, testing::Bool(), [](const testing::TestParamInfo<bool>& tested) {
    return tested.param ? "Chinese" : "English";
});

// Scan tries each free port and reports only modules that answered. The silent COM7, the busy COM9
// and the absent names add no line.
TEST_F(CliTest, ScanFindsTheModulesOnFreePorts)
{
    addModule("COM2", {.config = ConfigFromText("0305020A080102")});
    addModule("COM5");
    addModule("COM7", {.faults = {.silent = true}});
    sim::ModuleSimulator& held = addModule("COM9");
    holdOpen("COM9");
    linkTheRestMissing();

    const CliRun r = run({"scan", "--json"});

    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.json().size(), 2u) << r.out;
    std::map<QString, QJsonObject> lines = ByPort(r.json());
    EXPECT_EQ(lines["COM2"]["config"].toObject()["text"], "0305020A080102");
    // A module added without a config answers with this default text, the same one the write tests
    // show as "before".
    EXPECT_EQ(lines["COM5"]["config"].toObject()["text"], "046E0004080001");
    EXPECT_TRUE(held.activity().received().empty()) << "a busy port is not tried";
}

// When no module answers, scan prints nothing on standard output, explains on standard error and
// exits with 1 rather than 0.
TEST_F(CliTest, ScanWithoutAModuleSaysSoAndExitsOne)
{
    addModule("COM1", {.faults = {.silent = true}});
    linkTheRestMissing();

    const CliRun r = run({"scan"});

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("No module answered"), std::string::npos) << r.err;
}

// Named ports limit both commands to those names. A device path or a lower-case name is accepted
// too.
TEST_F(CliTest, PortsAndScanLookOnlyAtThePortsNamed)
{
    sim::ModuleSimulator& first = addModule("COM1");
    addModule("COM2");
    sim::ModuleSimulator& third = addModule("COM3");
    linkTheRestMissing();

    const CliRun ports = run({"ports", third.devicePath(), "com1", "--json"});
    const CliRun scan = run({"scan", "COM2", "--json"});

    ASSERT_EQ(ports.status, 0) << ports.err;
    const std::vector<QJsonObject> statuses = ports.json();
    ASSERT_EQ(statuses.size(), 2u) << ports.out;
    // A port given by device path is reported under that path, in argument order. The lower-case
    // "com1" comes back as "COM1".
    EXPECT_EQ(statuses[0]["port"].toString().toStdString(), third.devicePath());
    EXPECT_EQ(statuses[0]["state"], "free");
    EXPECT_EQ(statuses[1]["port"], "COM1");
    EXPECT_EQ(statuses[1]["state"], "free");
    ASSERT_EQ(scan.status, 0) << scan.err;
    ASSERT_EQ(scan.json().size(), 1u) << scan.out;
    EXPECT_EQ(scan.json()[0]["port"], "COM2");
    // Scanning only COM2 must leave COM1 and COM3 untouched.
    EXPECT_TRUE(first.activity().received().empty());
    EXPECT_TRUE(third.activity().received().empty());
}

// The kernel's console list is replaced, for the program alone, by one that names the
// module on COM1 (a private mount namespace: the test's own, needing root).
TEST_F(CliTest, PortsAndScanLeaveTheSystemConsoleAloneUnlessItIsNamed)
{
    const std::string unshare = "/usr/bin/unshare";
    // Without root or unshare the test cannot give the program its own console list, so it is
    // skipped rather than failed.
    if (::geteuid() != 0 || ::access(unshare.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and unshare to show the program a console list of the test's own";
    sim::ModuleSimulator& console = addModule("COM1");
    sim::ModuleSimulator& module = addModule("COM2");
    linkTheRestMissing();
    const std::string list = (configHome.path() / "consoles").string();
    // The written line follows the layout of /proc/consoles: a device name, then flags and the
    // major:minor numbers.
    std::ofstream(list) << console.devicePath().substr(5) << "  -W- (EC p a)  136:0\n";
    const auto runBesideTheConsole = [&](std::vector<std::string> arguments) {
        arguments.insert(
            arguments.begin(),
            {"--mount", "/bin/sh", "-c", "mount --bind \"$0\" /proc/consoles && exec \"$@\"", list, TAVRIN_CLI_PATH});
        ChildProcess child(unshare, arguments);
        CliRun result;
        // The child gets 30 s to exit, and its status becomes the run's status.
        result.status = child.waitForExit(30s);
        result.out = child.standardOutput();
        result.err = child.standardError();
        return result;
    };

    const CliRun ports = runBesideTheConsole({"ports", "--json"});
    const CliRun scan = runBesideTheConsole({"scan", "--json"});
    // This is checked before the named scan, which is expected to talk to COM1 and so would fill
    // its received bytes.
    EXPECT_TRUE(console.activity().received().empty()) << "the console was written to";
    const CliRun named = runBesideTheConsole({"scan", "COM1", "--json"});

    ASSERT_EQ(ports.status, 0) << ports.err;
    const std::vector<QJsonObject> statuses = ports.json();
    ASSERT_EQ(statuses.size(), 12u) << ports.out;
    EXPECT_EQ(statuses[0],
              (QJsonObject{
                  {"port", "COM1"}, {"device", QString::fromStdString(console.devicePath())}, {"state", "console"}}));
    EXPECT_EQ(statuses[1]["state"], "free");
    ASSERT_EQ(scan.status, 0) << scan.err;
    ASSERT_EQ(scan.json().size(), 1u) << scan.out;
    EXPECT_EQ(scan.json()[0]["port"], "COM2");
    // Scan skips the console on its own and says why on standard error, naming the port and its
    // device.
    EXPECT_NE(scan.err.find("COM1 (" + console.devicePath() + ") is the system console"), std::string::npos)
        << scan.err;
    // COM2 was scanned normally beside the skipped console.
    EXPECT_FALSE(module.activity().received().empty());
    ASSERT_EQ(named.status, 0) << named.err;
    ASSERT_EQ(named.json().size(), 1u) << named.out;
    // Naming the console port explicitly overrides the skip, and its module is found.
    EXPECT_EQ(named.json()[0]["port"], "COM1");
}

TEST_F(CliTest, ScanLogsEveryPortItTried)
{
    addModule("COM1");
    addModule("COM2", {.faults = {.silent = true}});
    linkTheRestMissing();
    const std::string log = (configHome.path() / "scan.log").string();

    const CliRun r = run({"scan", "--log", log});

    EXPECT_EQ(r.status, 0) << r.err;
    std::map<QString, QJsonObject> entries;
    // Each log line is a JSON object keyed by port. Of the twelve names only COM1 and COM2 are
    // linked to modules, so only those two entries are expected.
    for (const std::string& line : Lines(log)) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        entries[entry["port"].toString()] = entry;
    }
    ASSERT_EQ(entries.size(), 2u) << "absent ports are not tried";
    EXPECT_EQ(entries["COM1"]["operation"], "read");
    EXPECT_EQ(entries["COM1"]["result"], "ok");
    // A scan logs each port as a read, with the config it read back as "after".
    EXPECT_EQ(entries["COM1"]["after"], "046E0004080001");
    EXPECT_EQ(entries["COM2"]["result"], "timeout");
}

TEST_F(CliTest, LogAppendsALinePerPortAndKeepsWhatWasThere)
{
    addModule("COM1");
    addModule("COM2", {.faults = {.silent = true}});
    const std::string log = (configHome.path() / "bench.log").string();
    // The log already holds a line that must survive: the log is appended to, not truncated.
    std::ofstream(log) << "{\"earlier\":true}\n";

    const CliRun write = run({"write", "COM1", "COM2", "--channel", "42", "--log", log});
    const CliRun read = run({"read", "COM1", "--log", log});

    // One port timed out and none were busy, so the status is 1, not the 2 a busy port gave above.
    EXPECT_EQ(write.status, 1) << write.err;
    EXPECT_EQ(read.status, 0) << read.err;
    const std::vector<std::string> lines = Lines(log);
    // The earlier line, one line per written port and one for the read: 1 + 2 + 1 = 4.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    std::map<QString, QJsonObject> written;
    for (std::size_t i = 1; i < 3; ++i) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
        written[entry["port"].toString()] = entry;
    }
    EXPECT_EQ(written["COM1"]["operation"], "write");
    EXPECT_EQ(written["COM1"]["before"], "046E0004080001");
    EXPECT_EQ(written["COM1"]["after"], "042A0004080001");
    EXPECT_EQ(written["COM1"]["result"], "ok");
    EXPECT_TRUE(QDateTime::fromString(written["COM1"]["time"].toString(), Qt::ISODateWithMs).isValid());
    // The timestamp must parse as ISO 8601 with milliseconds and carry the UTC suffix Z.
    EXPECT_TRUE(written["COM1"]["time"].toString().endsWith('Z')) << "UTC";
    EXPECT_EQ(written["COM2"]["result"], "timeout");
    // A port that never answered has no config to record, so before and after are null rather than
    // absent or empty.
    EXPECT_TRUE(written["COM2"]["before"].isNull());
    EXPECT_TRUE(written["COM2"]["after"].isNull());
    const QJsonObject readEntry = QJsonDocument::fromJson(QByteArray::fromStdString(lines[3])).object();
    EXPECT_EQ(readEntry["operation"], "read");
    // The later read sees the config the earlier write set, so the write stuck in the module.
    EXPECT_EQ(readEntry["before"], "042A0004080001");
    EXPECT_EQ(readEntry["after"], "042A0004080001");
}

TEST_F(CliTest, ALogThatCannotBeWrittenIsAnInputOutputErrorButTheResultIsShown)
{
    addModule("COM1");

    // Every write to /dev/full fails with ENOSPC, so logging is bound to fail while the port
    // itself works.
    const CliRun r = run({"read", "COM1", "--json", "--log", "/dev/full"});

    EXPECT_EQ(r.status, EX_IOERR);
    EXPECT_NE(r.err.find("cannot write to the log: No space left on device"), std::string::npos) << r.err;
    ASSERT_EQ(r.json().size(), 1u);
    // The failed log does not hide the result: it is still printed, and only the exit status and
    // the message report the log error.
    EXPECT_EQ(r.json()[0]["ok"], true);
}

TEST_F(CliTest, ALogOnTheNullDeviceIsTakenWithoutAWord)
{
    addModule("COM1");

    // Writes to /dev/null succeed, so the run must look exactly like one without --log.
    const CliRun r = run({"read", "COM1", "--json", "--log", "/dev/null"});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.json().size(), 1u);
}

struct UnwritableCase {
    const char* name;
    // A shell command that runs the CLI with its standard output made unwritable.
    const char* script; // runs tavrin-cli as "$0" "$@"
    std::vector<std::string> arguments;
    // Text that standard error must contain.
    const char* said;
};

// With PrintToStringParamName this makes each case's name the test's name.
void PrintTo(const UnwritableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliUnwritableOutputTest : public CliTest, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(CliUnwritableOutputTest, IsAnInputOutputErrorAndTheLogStillHasEveryPort)
{
    addModule("COM1");
    linkTheRestMissing();
    const std::string log = (configHome.path() / "bench.log").string();
    std::vector<std::string> arguments = GetParam().arguments;
    // Only the read cases get a log, so the log can be checked after standard output fails. The
    // ports case runs without one.
    if (arguments.front() == "read")
        arguments.insert(arguments.end(), {"--log", log});

    const CliRun r = runInShell(GetParam().script, arguments);

    EXPECT_EQ(r.status, EX_IOERR) << r.err;
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    if (arguments.front() == "read") {
        // Exactly one log line, for COM1, though its printed result could not be written.
        EXPECT_EQ(JsonLines(ReadFile(log)).size(), 1u);
    }
}

// Each script redirects the CLI's standard output so that writing it fails, and each case names
// the errno message expected.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CliUnwritableOutputTest,
    testing::Values(UnwritableCase{"ResultsOnAFullDisk",
                                   "exec \"$0\" \"$@\" > /dev/full",
                                   {"read", "COM1", "--json"},
                                   "cannot write to standard output: No space left on device"},
                    UnwritableCase{"BlocksOnAFullDisk",
                                   "exec \"$0\" \"$@\" > /dev/full",
                                   {"read", "COM1"},
                                   "cannot write to standard output: No space left on device"},
                    UnwritableCase{"PortListOnAFullDisk",
                                   "exec \"$0\" \"$@\" > /dev/full",
                                   {"ports"},
                                   "cannot write to standard output: No space left on device"},
                    // Closed: the number is not taken by anything the program opens later.
                    UnwritableCase{"ResultsToAClosedOutput",
                                   "exec \"$0\" \"$@\" >&-",
                                   {"read", "COM1", "--json"},
                                   "cannot write to standard output: Bad file descriptor"},
                    // The reader has gone before the first result: the run is not cut short by SIGPIPE.
                    UnwritableCase{"ResultsIntoAPipeNobodyReads",
                                   "set -o pipefail; \"$0\" \"$@\" | exec 0<&-",
                                   {"read", "COM1", "--json"},
                                   "cannot write to standard output: Broken pipe"}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// A batch of two: COM1 answers at once, COM2 sends each byte of its replies 80 ms apart,
// so that its write takes seconds, and records can be looked at while it runs.
class CliBatchUnderWayTest : public CliTest {
protected:
    // slow is a reference member, so it must be bound here. COM2 is added before COM1, and the log
    // path uses configHome from the base class, which is already built.
    CliBatchUnderWayTest()
        : slow(addModule("COM2", {.faults = {.replyGap = 80ms}}))
    {
        addModule("COM1");
    }

    // Starts the write and waits for the first line of standard output, which must come
    // while the slow module is still at work.
    std::unique_ptr<ChildProcess> startAndAwaitFirstLine(const std::vector<std::string>& options)
    {
        // Both ports, and a log the tests read afterwards. Extra options go after these.
        std::vector<std::string> arguments{"write", "COM1", "COM2", "--channel", "12", "--log", log};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::unique_ptr<ChildProcess> child = start(arguments);
        EXPECT_TRUE(child->readLine(10s)) << "no record came";
        // Fewer than three commands at the slow module means its write is still under way when the
        // first record appears.
        EXPECT_LT(slow.activity().commands().size(), 3u) << "the first record came only once the batch was done";
        return child;
    }

    sim::ModuleSimulator& slow;
    const std::string log = (configHome.path() / "bench.log").string();
};

// SIGKILL cannot be caught, so whatever output and log hold afterwards was written before the
// kill, while COM2 was still working.
TEST_F(CliBatchUnderWayTest, AKilledRunHasPrintedAndLoggedTheWholeRecordOfThePortThatWasDone)
{
    const std::unique_ptr<ChildProcess> child = startAndAwaitFirstLine({"--json"});

    child->sendSignal(SIGKILL);

    const CliRun r = finish(*child, 10s);
    ASSERT_EQ(r.json().size(), 1u) << r.out;
    EXPECT_EQ(r.json()[0]["port"], "COM1");
    EXPECT_EQ(r.json()[0]["ok"], true);
    const std::string logged = ReadFile(log);
    ASSERT_EQ(JsonLines(logged).size(), 1u) << logged;
    EXPECT_EQ(JsonLines(logged)[0]["port"], "COM1");
    EXPECT_EQ(JsonLines(logged)[0]["result"], "ok");
    // The single log line ends with its newline, so it was written whole and not cut off.
    EXPECT_TRUE(logged.ends_with('\n')) << "the line is whole";
}

// Without --json each port's human-readable block appears as soon as that port is done, COM1 first
// because it answers at once.
TEST_F(CliBatchUnderWayTest, PeopleGetEachBlockAsItsPortIsDoneWithABlankLineBetween)
{
    const std::unique_ptr<ChildProcess> child = startAndAwaitFirstLine({});

    const CliRun r = finish(*child);

    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t between = r.out.find("\n\n");
    ASSERT_NE(between, std::string::npos) << r.out;
    EXPECT_TRUE(r.out.starts_with("COM1 (")) << r.out;
    EXPECT_TRUE(r.out.substr(between + 2).starts_with("COM2 (")) << r.out;
    // Exactly one blank line, between the two blocks, and none after the last.
    EXPECT_EQ(r.out.find("\n\n", between + 2), std::string::npos) << r.out;
    // The last block, COM2's, ends with the new config and the one it replaced.
    EXPECT_TRUE(r.out.ends_with("040C0004080001  (was 046E0004080001)\n")) << r.out;
}

// SIGHUP can be handled, unlike SIGKILL: the run must finish COM2's record as interrupted before
// it exits.
TEST_F(CliBatchUnderWayTest, AHangUpLeavesEveryPortItsRecordInOutputAndLog)
{
    const std::unique_ptr<ChildProcess> child = startAndAwaitFirstLine({"--json"});

    child->sendSignal(SIGHUP);

    const CliRun r = finish(*child, 10s);
    // 128 + SIGHUP is 129, the status a shell gives a process ended by that signal.
    EXPECT_EQ(r.status, 128 + SIGHUP) << r.err;
    std::map<QString, QJsonObject> printed = ByPort(r.json());
    std::map<QString, QJsonObject> logged = ByPort(JsonLines(ReadFile(log)));
    ASSERT_EQ(printed.size(), 2u) << r.out;
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(printed["COM1"]["ok"], true);
    EXPECT_EQ(printed["COM2"]["error"], "interrupted");
    EXPECT_EQ(logged["COM1"]["result"], "ok");
    EXPECT_EQ(logged["COM2"]["result"], "interrupted");
}

// ---------------------------------------------------------------------------------------

// Twelve modules at once, under a limit on open files that a shell script has set.
class CliDescriptorLimitTest : public CliTest, public testing::WithParamInterface<int> {
protected:
    CliDescriptorLimitTest()
    {
        // COM1 to COM12, each with a module, so a read of all of them needs descriptors for twelve
        // ports at once.
        for (int number = 1; number <= 12; ++number)
            addModule("COM" + std::to_string(number));
    }

    CliRun readAllUnder(const std::string& ulimit)
    {
        std::vector<std::string> arguments{"read", "--json"};
        for (const std::string& name : linkedNames)
            arguments.push_back(name);
        // The shell sets the limit and then execs the CLI, which inherits it.
        return runInShell(ulimit + " && exec \"$0\" \"$@\"", arguments);
    }
};

// The limits 20 and 30 are expected to be too low for twelve ports.
TEST_P(CliDescriptorLimitTest, TooLowAHardLimitIsRefusedBeforeAnyPort)
{
    const CliRun r = readAllUnder("ulimit -n " + std::to_string(GetParam()));

    // The program refuses before touching any port, so nothing is printed and no module gets a
    // byte.
    EXPECT_EQ(r.status, EX_OSERR) << r.err;
    EXPECT_NE(r.err.find("working on 12 port(s) at once needs"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("under the limit of " + std::to_string(GetParam())), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bytesReceived(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Limits, CliDescriptorLimitTest, testing::Values(20, 30));

TEST_F(CliDescriptorLimitTest, ALowSoftLimitIsRaisedToTheHardOne)
{
    // -Sn lowers only the soft limit. The program is expected to raise it up to the hard limit and
    // read all twelve ports.
    const CliRun r = readAllUnder("ulimit -Sn 20");

    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(ByPort(r.json()).size(), 12u) << r.out;
    for (const auto& [port, line] : ByPort(r.json()))
        EXPECT_EQ(line["ok"], true) << port.toStdString();
}

// Every thread's stack, as the C library sizes it from the shell's stack limit, as large as
// a process's whole address space (128 TiB): the program gets no thread at all, however
// freely the system lends memory.
TEST_F(CliTest, WithNoThreadToBeHadSaysSoBeforeAnyPort)
{
    addModule("COM1");

    const CliRun r = runInShell("ulimit -s 137438953472 && exec \"$0\" \"$@\"", {"read", "COM1"});

    // Failing to start a thread is an OS error reported before any port is opened, so nothing
    // reaches the module.
    EXPECT_EQ(r.status, EX_OSERR) << r.err;
    EXPECT_NE(r.err.find("tavrin-cli: cannot start a thread: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bytesReceived(), 0u);
}

// ---------------------------------------------------------------------------------------

struct SignalCase {
    const char* name;
    // The signal sent during the write.
    int signal;
    // Expected exit status: 128 plus the signal number.
    int status;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliSignalTest : public CliTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(CliSignalTest, StopsAWriteUnderWayReleasesThePortAndSaysItIsNotVerified)
{
    // The module takes the read, then never answers the write: left alone, the write would
    // wait a minute for its acknowledgement.
    sim::ModuleSimulator& module = addModule("COM1", {.faults = {.silent = true}}, 1);
    const std::unique_ptr<ChildProcess> child
        = start({"write", "COM1", "--channel", "42", "--json", "--timeout", "60000"});
    // Two commands, the read and the write, must have arrived before the signal. The interruption
    // then comes after the write went out, which is why the result is not-verified.
    ASSERT_TRUE(module.activity().waitForCommands(2, 10s)) << "the write command did not come";

    child->sendSignal(GetParam().signal);

    const CliRun r = finish(*child, 10s);
    ASSERT_EQ(r.status, GetParam().status) << r.err;
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["ok"], false);
    EXPECT_EQ(lines[0]["error"], "interrupted");
    EXPECT_EQ(lines[0]["detail"], "not-verified");
    EXPECT_EQ(lines[0]["message"], "Interrupted after the write command went out: the write is not verified.");
    // A fresh open succeeds only if the interrupted run released COM1.
    SerialPort after;
    EXPECT_TRUE(after.open(LocatePort("COM1")));
}

// SIGINT is 2, SIGTERM 15 and SIGHUP 1, so the statuses are 130, 143 and 129.
INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest,
                         testing::Values(SignalCase{"CtrlC", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143},
                                         SignalCase{"HangUp", SIGHUP, 129}),
                         testing::PrintToStringParamName());

TEST_F(CliTest, LinksNoWidgetOrGuiLibrary)
{
    // ldd lists the shared libraries the CLI binary loads. The test needs Qt Core and SerialPort
    // present and Widgets and Gui absent.
    ChildProcess ldd("/usr/bin/ldd", {TAVRIN_CLI_PATH});
    ASSERT_EQ(ldd.waitForExit(10s), 0) << ldd.standardError();
    const std::string libraries = ldd.standardOutput();
    EXPECT_NE(libraries.find("libQt6Core"), std::string::npos) << libraries;
    EXPECT_NE(libraries.find("libQt6SerialPort"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Gui"), std::string::npos) << libraries;
}

} // namespace
