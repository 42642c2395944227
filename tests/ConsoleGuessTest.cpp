// The system console is never opened by a guess: a name that reaches it only through the
// fixed table (COM1 to /dev/ttyS0) is refused, by the window and by tavrin-cli, with a
// message that says how to link the name; a console the user named is opened. Each case
// runs in a private mount namespace where /dev/ttyS0 is a simulated module and the console
// list names it: the machine's own console is never touched.
#include "tests/support/CliFixture.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/PrivateMounts.h"

#include <filesystem>
#include <fstream>
#include <termios.h>

namespace {

namespace fs = std::filesystem;

// A module in the place of /dev/ttyS0, listed as the system console, at a baud rate the
// programs never set: whether anything opened it shows in its line as well as in what it got.
class ConsoleOnTtyS0 {
public:
    explicit ConsoleOnTtyS0(const fs::path& folder)
    {
        UseOwnDevices();
        EXPECT_TRUE(module.start()) << module.startError().message();
        termios line{};
        ::tcgetattr(module.masterFd(), &line);
        ::cfsetspeed(&line, B2400);
        ::tcsetattr(module.masterFd(), TCSANOW, &line);
        BindOver(module.devicePath(), "/dev/ttyS0");
        const std::string list = (folder / "consoles").string();
        std::ofstream(list) << "ttyS0                -W- (EC p a)    4:64\n";
        BindOver(list, "/proc/consoles");
    }

    void expectUntouched()
    {
        EXPECT_TRUE(module.activity().received().empty()) << "the console was written to";
        const std::optional<LineSettings> line = KernelLineSettings(module.masterFd());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->baudRate, 2400u) << "the console was opened and set";
    }

    sim::ModuleSimulator module;
};

using ConsoleWindowTest = DialogTest;

TEST_F(ConsoleWindowTest, TheFixedTablesConsoleIsRefusedAtStartAndOnOpenInBothLanguages)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    ConsoleOnTtyS0 console(configHome->path());
    openWindow();
    const QString folder = QString::fromStdString(configHome->portsFolder().string());
    const QString link = "mkdir -p " + folder + " && ln -sf /dev/ttyUSB0 " + folder + "/COM1";

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("打开COM1失败!"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages[0].informativeText.contains(QString::fromUtf8("/dev/ttyS0 是系统控制台")))
        << messages[0].informativeText.toStdString();
    EXPECT_TRUE(messages[0].informativeText.contains(link)) << messages[0].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), QString::fromUtf8("打开"));

    click(IDC_LANGUAGE);
    click(IDC_OPEN_CLOSE);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "OpenCOM1Failed!");
    EXPECT_TRUE(messages[1].informativeText.contains("/dev/ttyS0 is the system console"))
        << messages[1].informativeText.toStdString();
    EXPECT_TRUE(messages[1].informativeText.contains(link)) << messages[1].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Open");
    console.expectUntouched();
}

TEST_F(ConsoleWindowTest, AConsoleTheUserLinkedIsOpened)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    ConsoleOnTtyS0 console(configHome->path());
    links.push_back(std::make_unique<sim::PortLink>("COM1", "/dev/ttyS0"));
    openWindow();

    EXPECT_TRUE(messages.empty()) << messages[0].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), QString::fromUtf8("关闭"));
    EXPECT_EQ(KernelLineSettings(console.module.masterFd()), kConfigurationMode);
}

using ConsoleCliTest = CliTest;

struct ConsoleRun {
    std::vector<std::string> arguments;
    int status;
    std::string says; // on either stream
};

// Every command that reaches COM1 by the fixed table leaves the console alone and says why;
// its path, named, is opened.
TEST_F(ConsoleCliTest, EveryCommandRefusesTheFixedTablesConsoleUnlessItsPathIsNamed)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    ConsoleOnTtyS0 console(configHome.path());
    addModule("COM2");
    const std::string refusal = "/dev/ttyS0 is the system console";
    const ConsoleRun runs[] = {
        {{"read", "COM1"}, 2, refusal},
        {{"write", "COM1", "--channel", "5"}, 2, refusal},
        {{"link", "COM1", "COM2"}, 2, refusal},
        {{"read", "com1", "--json"}, 2, "\"error\":\"console\""},
        {{"scan", "COM1"}, 1, "COM1 (/dev/ttyS0) is the system console: not scanned; name /dev/ttyS0 to scan it."},
        {{"ports", "COM1", "--json"}, 0, "\"state\":\"console\""},
    };
    for (const ConsoleRun& expected : runs) {
        SCOPED_TRACE(expected.arguments.front() + " " + expected.arguments[1]);
        const CliRun r = run(expected.arguments);
        EXPECT_EQ(r.status, expected.status) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(expected.says), std::string::npos) << r.out << r.err;
    }
    const CliRun told = run({"read", "COM1"});
    EXPECT_NE(told.out.find("ln -sf /dev/ttyUSB0 " + (configHome.portsFolder() / "COM1").string()), std::string::npos)
        << told.out;
    console.expectUntouched();

    const CliRun named = run({"read", "/dev/ttyS0"});
    EXPECT_EQ(named.status, 0) << named.out << named.err;
    EXPECT_FALSE(console.module.activity().received().empty());
}

} // namespace
