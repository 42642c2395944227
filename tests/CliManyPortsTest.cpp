// tavrin-cli on several ports at once: each port on its own, each with its own result, and
// the ports, scan and log that a bench of many modules relies on.
#include "serial/SerialPort.h"
#include "tests/support/CliFixture.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Results by port name.
std::map<QString, QJsonObject> ByPort(const std::vector<QJsonObject>& lines)
{
    std::map<QString, QJsonObject> results;
    for (const QJsonObject& line : lines)
        results[line["port"].toString()] = line;
    return results;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(CliTest, FourPortsAtOnceEachWithItsOwnResult)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");
    sim::ModuleSimulator& silent = addModule("COM3", {.faults = {.silent = true}});
    sim::ModuleSimulator& held = addModule("COM4");
    holdOpen("COM4");

    const CliRun r = run({"write", "COM1", "COM2", "COM3", "COM4", "--channel", "42", "--json"});

    EXPECT_EQ(r.status, 2) << "a port that could not be opened outweighs a silent module\n" << r.err;
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // In the order given, whatever order they finished in.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["port"], QStringLiteral("COM%1").arg(i + 1));
    std::map<QString, QJsonObject> results = ByPort(lines);
    EXPECT_EQ(results["COM1"]["ok"], true);
    EXPECT_EQ(results["COM2"]["ok"], true);
    EXPECT_EQ(results["COM3"]["error"], "timeout");
    EXPECT_EQ(results["COM4"]["error"], "busy");
    EXPECT_EQ(results["COM4"]["message"].toString().toStdString(),
              "OpenCOM4Failed! " + held.devicePath() + " is in use by another program.");
    EXPECT_EQ(ConfigText(first), "042A0004080001");
    EXPECT_EQ(ConfigText(second), "042A0004080001");
    EXPECT_TRUE(held.activity().received().empty()) << "the busy port was never written to";

    // At once: every module had its first command before either good module had its last,
    // though each good one was kept over 200 ms between its acknowledgement and its read-back.
    const auto firstCommand = [](sim::ModuleSimulator& m) { return m.activity().commands().front().completeAt; };
    const auto lastCommand = [](sim::ModuleSimulator& m) { return m.activity().commands().back().completeAt; };
    ASSERT_EQ(first.activity().commands().size(), 3u);
    ASSERT_EQ(second.activity().commands().size(), 3u);
    ASSERT_FALSE(silent.activity().commands().empty());
    const auto lastStart = std::max({firstCommand(first), firstCommand(second), firstCommand(silent)});
    EXPECT_LT(lastStart, std::min(lastCommand(first), lastCommand(second)));
}

TEST_F(CliTest, PortsListsEveryNameWithItsDeviceAndState)
{
    sim::ModuleSimulator& free = addModule("COM1");
    sim::ModuleSimulator& held = addModule("COM2");
    holdOpen("COM2");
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
        EXPECT_EQ(lines[i]["port"], QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(lines[i]["state"], "absent");
        EXPECT_EQ(lines[i]["device"].toString().toStdString(), (configHome.path() / "no-such-device").string());
    }
    // Only looked: no byte was sent, and the port is free again.
    EXPECT_TRUE(free.activity().received().empty());
    SerialPort after;
    EXPECT_TRUE(after.open("COM1"));
}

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
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["port"], "COM2");
    EXPECT_EQ(lines[0]["config"].toObject()["text"], "0305020A080102");
    EXPECT_EQ(lines[1]["port"], "COM5");
    EXPECT_EQ(lines[1]["config"].toObject()["text"], "046E0004080001");
    EXPECT_TRUE(held.activity().received().empty()) << "a busy port is not tried";
}

TEST_F(CliTest, ScanWithoutAModuleSaysSoAndExitsOne)
{
    addModule("COM1", {.faults = {.silent = true}});
    linkTheRestMissing();

    const CliRun r = run({"scan"});

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("No module answered"), std::string::npos) << r.err;
}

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
    EXPECT_EQ(statuses[0]["port"].toString().toStdString(), third.devicePath());
    EXPECT_EQ(statuses[0]["state"], "free");
    EXPECT_EQ(statuses[1]["port"], "COM1");
    EXPECT_EQ(statuses[1]["state"], "free");
    ASSERT_EQ(scan.status, 0) << scan.err;
    ASSERT_EQ(scan.json().size(), 1u) << scan.out;
    EXPECT_EQ(scan.json()[0]["port"], "COM2");
    EXPECT_TRUE(first.activity().received().empty());
    EXPECT_TRUE(third.activity().received().empty());
}

// The kernel's console list is replaced, for the program alone, by one that names the
// module on COM1 (a private mount namespace: the test's own, needing root).
TEST_F(CliTest, PortsAndScanLeaveTheSystemConsoleAloneUnlessItIsNamed)
{
    const std::string unshare = "/usr/bin/unshare";
    if (::geteuid() != 0 || ::access(unshare.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and unshare to show the program a console list of the test's own";
    sim::ModuleSimulator& console = addModule("COM1");
    sim::ModuleSimulator& module = addModule("COM2");
    linkTheRestMissing();
    const std::string list = (configHome.path() / "consoles").string();
    std::ofstream(list) << console.devicePath().substr(5) << "  -W- (EC p a)  136:0\n";
    const auto runBesideTheConsole = [&](std::vector<std::string> arguments) {
        arguments.insert(
            arguments.begin(),
            {"--mount", "/bin/sh", "-c", "mount --bind \"$0\" /proc/consoles && exec \"$@\"", list, TAVRIN_CLI_PATH});
        ChildProcess child(unshare, arguments);
        CliRun result;
        result.status = child.waitForExit(30s);
        result.out = child.standardOutput();
        result.err = child.standardError();
        return result;
    };

    const CliRun ports = runBesideTheConsole({"ports", "--json"});
    const CliRun scan = runBesideTheConsole({"scan", "--json"});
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
    EXPECT_NE(scan.err.find("COM1 (" + console.devicePath() + ") is the system console"), std::string::npos)
        << scan.err;
    EXPECT_FALSE(module.activity().received().empty());
    ASSERT_EQ(named.status, 0) << named.err;
    ASSERT_EQ(named.json().size(), 1u) << named.out;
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
    for (const std::string& line : Lines(log)) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        entries[entry["port"].toString()] = entry;
    }
    ASSERT_EQ(entries.size(), 2u) << "absent ports are not tried";
    EXPECT_EQ(entries["COM1"]["operation"], "read");
    EXPECT_EQ(entries["COM1"]["result"], "ok");
    EXPECT_EQ(entries["COM1"]["after"], "046E0004080001");
    EXPECT_EQ(entries["COM2"]["result"], "timeout");
}

TEST_F(CliTest, LogAppendsALinePerPortAndKeepsWhatWasThere)
{
    addModule("COM1");
    addModule("COM2", {.faults = {.silent = true}});
    const std::string log = (configHome.path() / "bench.log").string();
    std::ofstream(log) << "{\"earlier\":true}\n";

    const CliRun write = run({"write", "COM1", "COM2", "--channel", "42", "--log", log});
    const CliRun read = run({"read", "COM1", "--log", log});

    EXPECT_EQ(write.status, 1) << write.err;
    EXPECT_EQ(read.status, 0) << read.err;
    const std::vector<std::string> lines = Lines(log);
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
    EXPECT_TRUE(written["COM1"]["time"].toString().endsWith('Z')) << "UTC";
    EXPECT_EQ(written["COM2"]["result"], "timeout");
    EXPECT_TRUE(written["COM2"]["before"].isNull());
    EXPECT_TRUE(written["COM2"]["after"].isNull());
    const QJsonObject readEntry = QJsonDocument::fromJson(QByteArray::fromStdString(lines[3])).object();
    EXPECT_EQ(readEntry["operation"], "read");
    EXPECT_EQ(readEntry["before"], "042A0004080001");
    EXPECT_EQ(readEntry["after"], "042A0004080001");
}

TEST_F(CliTest, ALogThatCannotBeWrittenIsExitStatusTwoButTheResultIsShown)
{
    addModule("COM1");

    const CliRun r = run({"read", "COM1", "--json", "--log", "/dev/full"});

    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write to the log"), std::string::npos) << r.err;
    ASSERT_EQ(r.json().size(), 1u);
    EXPECT_EQ(r.json()[0]["ok"], true);
}

TEST_F(CliTest, ALogThatCannotBeOpenedTouchesNoPort)
{
    addModule("COM1");

    const CliRun r
        = run({"write", "COM1", "--channel", "42", "--log", (configHome.path() / "no/such/folder").string()});

    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot open the log"), std::string::npos) << r.err;
    EXPECT_EQ(bytesReceived(), 0u);
}

// ---------------------------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int signal;
    int status;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliSignalTest : public CliTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(CliSignalTest, StopsAWriteUnderWayReleasesThePortAndSaysItIsNotVerified)
{
    // The module takes the read, then answers the write with a byte that is no acknowledgement
    // every 50 ms for minutes: left alone, the write would wait for all of it.
    const sim::Faults endlessAnswer{
        .cutReplyTo = 0, .extraBytes = std::vector<std::uint8_t>(3000, 'x'), .replyGap = 50ms};
    sim::ModuleSimulator& module = addModule("COM1", {.faults = endlessAnswer}, 1);
    const std::unique_ptr<ChildProcess> child = start({"write", "COM1", "--channel", "42", "--json"});
    ASSERT_TRUE(module.activity().waitForCommands(2, 10s)) << "the write command did not come";

    child->sendSignal(GetParam().signal);

    ASSERT_EQ(child->waitForExit(10s), GetParam().status) << child->standardError();
    CliRun r;
    r.out = child->standardOutput();
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["ok"], false);
    EXPECT_EQ(lines[0]["error"], "interrupted");
    EXPECT_EQ(lines[0]["message"], "Interrupted: the write is not verified!");
    SerialPort after;
    EXPECT_TRUE(after.open("COM1"));
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest,
                         testing::Values(SignalCase{"CtrlC", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143}),
                         testing::PrintToStringParamName());

TEST_F(CliTest, LinksNoWidgetOrGuiLibrary)
{
    ChildProcess ldd("/usr/bin/ldd", {TAVRIN_CLI_PATH});
    ASSERT_EQ(ldd.waitForExit(10s), 0) << ldd.standardError();
    const std::string libraries = ldd.standardOutput();
    EXPECT_NE(libraries.find("libQt6Core"), std::string::npos) << libraries;
    EXPECT_NE(libraries.find("libQt6SerialPort"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Gui"), std::string::npos) << libraries;
}

} // namespace
