// The port on a real pseudo-terminal, with the simulator on the far side. The line is
// checked as the kernel holds it, not through the program's own read-back.
#include "serial/SerialPort.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/AsNobody.h"
#include "tests/support/KernelLineView.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest()
    {
        EXPECT_TRUE(module.start());
        link = std::make_unique<sim::PortLink>("COM1", module.devicePath());
    }

    std::optional<LineSettings> line() const { return KernelLineSettings(module.masterFd()); }

    ScopedConfigHome configHome;
    sim::ModuleSimulator module{sim::Options{.faults = {.silent = true}}};
    std::unique_ptr<sim::PortLink> link;
};

TEST_F(SerialPortTest, OpenGivesARawLineAtTheSettingsAsked)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    ASSERT_TRUE(port.applyLineSettings(kConfigurationMode));
    EXPECT_EQ(line(), kConfigurationMode);

    termios t{};
    ASSERT_EQ(tcgetattr(module.masterFd(), &t), 0);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << "no line editing, echo or signals";
    EXPECT_FALSE(t.c_oflag & OPOST) << "no output processing";
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON)) << "no input translation or flow control";
}

struct SettingsCase {
    const char* name;
    LineSettings settings;
};

void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

class SerialPortSettingsTest : public SerialPortTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(SerialPortSettingsTest, TheLineTakesWhatAPseudoTerminalKeeps)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    EXPECT_TRUE(port.applyLineSettings(GetParam().settings));
    EXPECT_EQ(line(), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(Settings, SerialPortSettingsTest,
                         testing::Values(SettingsCase{"Custom28800TwoStopBits",
                                                      {28800, 8, Parity::None, StopBits::Two}},
                                         SettingsCase{"Custom76800", {76800, 8, Parity::None, StopBits::One}},
                                         SettingsCase{"Baud115200", {115200, 8, Parity::None, StopBits::One}},
                                         SettingsCase{"Baud1200TwoStopBits", {1200, 8, Parity::None, StopBits::Two}}),
                         testing::PrintToStringParamName());

// All or nothing: a refused request, whichever part of it, leaves every setting as it was.
struct RefusalCase {
    const char* name;
    LineSettings settings;
    LineSetting notKept; // the one setting the device holds otherwise
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class SerialPortRefusalTest : public SerialPortTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SerialPortRefusalTest, ARefusedRequestLeavesTheLineAsItWasAndTellsWhatTheDeviceKept)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    const LineSettings before{28800, 8, Parity::None, StopBits::Two};
    ASSERT_TRUE(port.applyLineSettings(before));

    const LineSettingsResult refused = port.applyLineSettings(GetParam().settings);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(line(), before);
    ASSERT_TRUE(refused.held);
    EXPECT_EQ(SettingsNotKept(GetParam().settings, *refused.held), std::vector{GetParam().notKept})
        << "held: " << testing::PrintToString(*refused.held);
}

// A pseudo-terminal drops parity; nine data bits cannot be expressed; no rate is no rate.
INSTANTIATE_TEST_SUITE_P(
    Settings, SerialPortRefusalTest,
    testing::Values(RefusalCase{"NineDataBits", {4800, 9, Parity::None, StopBits::One}, LineSetting::DataBits},
                    RefusalCase{"OddParity", {4800, 8, Parity::Odd, StopBits::One}, LineSetting::Parity},
                    RefusalCase{"EvenParity", {115200, 8, Parity::Even, StopBits::Two}, LineSetting::Parity},
                    RefusalCase{"NoBaudRate", {0, 8, Parity::None, StopBits::One}, LineSetting::BaudRate}),
    testing::PrintToStringParamName());

// A device that keeps two stop bits whatever it is asked: the kernel's lock on the
// simulator's line, which needs CAP_SYS_ADMIN.
class LockedLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!module.start())
            GTEST_SKIP() << "the simulator cannot lock its line here (needs CAP_SYS_ADMIN): "
                         << module.startError().message();
        link = std::make_unique<sim::PortLink>("COM1", module.devicePath());
    }

    ScopedConfigHome configHome;
    sim::ModuleSimulator module{sim::Options{.faults = {.silent = true, .keepsTwoStopBits = true}}};
    std::unique_ptr<sim::PortLink> link;
};

TEST_F(LockedLineTest, ASettingTheDeviceDoesNotKeepPutsTheWholeLineBack)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    const std::optional<LineSettings> before = KernelLineSettings(module.masterFd());
    ASSERT_TRUE(before);
    ASSERT_EQ(before->stopBits, StopBits::Two);
    ASSERT_NE(before->baudRate, 4800u);

    const LineSettingsResult refused = port.applyLineSettings({4800, 8, Parity::None, StopBits::One});
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.held, (LineSettings{4800, 8, Parity::None, StopBits::Two})) << "what the device kept when asked";
    EXPECT_EQ(KernelLineSettings(module.masterFd()), before) << "the baud rate included";

    // What the device keeps is taken.
    EXPECT_TRUE(port.applyLineSettings({4800, 8, Parity::None, StopBits::Two}));
    EXPECT_EQ(KernelLineSettings(module.masterFd()), (LineSettings{4800, 8, Parity::None, StopBits::Two}));
}

// The lock file keeps out a second opener under any name for the device, as root too.
struct NameCase {
    const char* name;
    const char* portName;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldDeviceTest : public SerialPortTest, public testing::WithParamInterface<NameCase> {};

TEST_P(HeldDeviceTest, CannotBeOpenedAgainUntilReleased)
{
    sim::PortLink second("COM7", module.devicePath());
    SerialPort holder;
    ASSERT_TRUE(holder.open(LocatePort("COM1")));

    SerialPort other;
    EXPECT_EQ(other.open(LocatePort(GetParam().portName)).failure, OpenFailure::InUse);
    holder.close();
    EXPECT_TRUE(other.open(LocatePort(GetParam().portName)));
}

INSTANTIATE_TEST_SUITE_P(Names, HeldDeviceTest,
                         testing::Values(NameCase{"SameName", "COM1"}, NameCase{"AnotherLink", "COM7"}),
                         testing::PrintToStringParamName());

// How long each read takes is exchange_benchmark's to measure. A read with nothing to
// read waits some time for a byte, and must give up, not hang.
TEST_F(SerialPortTest, AReadWaitsAboutATenthOfASecondForAByte)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    ASSERT_TRUE(port.applyLineSettings(kConfigurationMode));

    std::uint8_t byte = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(port.readByte(byte));
    const auto empty = Clock::now() - start;
    EXPECT_GE(empty, std::chrono::milliseconds(80));
    EXPECT_LT(empty, std::chrono::seconds(1)) << "a read that gives up must give up";

    const char waiting = 'Z';
    ASSERT_EQ(::write(module.masterFd(), &waiting, 1), 1);
    EXPECT_TRUE(port.readByte(byte));
    EXPECT_EQ(byte, 'Z');
}

TEST_F(SerialPortTest, AClosedPortDoesNothing)
{
    SerialPort port;
    std::uint8_t byte = 0;
    EXPECT_FALSE(port.readByte(byte));
    EXPECT_FALSE(port.applyLineSettings(kConfigurationMode));
    const std::uint8_t data[] = {1, 2, 3};
    port.write(data);
    port.purge(true, true);

    ASSERT_TRUE(port.open(LocatePort("COM1")));
    port.close();
    port.write(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(module.activity().received().empty());
}

// A user outside the device's group: the open fails as a matter of permission, not of use.
TEST_F(SerialPortTest, ADeviceWithoutPermissionIsToldApartFromOneInUse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to open the device as another user";
    // The pseudo-terminal belongs to root and its group; 'nobody' may not open it. It is
    // named by its path: 'nobody' cannot see into the test's ports folder, and COM1 would
    // lead it to the fixed table's device.
    const QString device = QString::fromStdString(module.devicePath());
    const int status = ExitStatusAsNobody([&device] {
        SerialPort port;
        return port.open(LocatePort(device)).failure == OpenFailure::NoPermission ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "1: not reported as a permission failure, 3: could not become nobody";
}

// The kernel lets root through a device's exclusive mode, so the device is opened as an
// ordinary user, to whom it is handed: then every other name for it, and the device
// itself, is kept out.
TEST_F(SerialPortTest, AnOrdinaryUsersOpenKeepsOutEveryOtherNameAndThePlainDevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the device to another user";
    const std::string device = module.devicePath();
    const fs::path byId = configHome.path() / "usb-Example-if00";
    fs::create_symlink(device, byId);
    const sim::PortLink otherLink("COM7", device);
    const sim::PortLink chain("COM9", byId.string());
    ASSERT_TRUE(HandToNobody(device, configHome));

    // Exit status 0: all kept out; 10: the first open failed; 11 on: that name opened or
    // failed for another reason; 20: the plain open was not refused as busy.
    const std::vector<std::string> others{"COM7", device, "COM9", byId.string()};
    const int status = ExitStatusAsNobody([&] {
        SerialPort holder;
        if (!holder.open(LocatePort("COM1")))
            return 10;
        for (std::size_t i = 0; i < others.size(); ++i) {
            SerialPort other;
            if (other.open(LocatePort(QString::fromStdString(others[i]))).failure != OpenFailure::InUse)
                return 11 + static_cast<int>(i);
        }
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0 || errno != EBUSY)
            return 20;
        return 0;
    });
    const auto named = static_cast<std::size_t>(status - 11);
    EXPECT_EQ(status, 0) << (named < others.size() ? "not kept out: " + others[named]
                                                   : "10: first open, 20: plain open, 3: could not become nobody");
}

TEST_F(SerialPortTest, MissingDevicesAreToldApart)
{
    sim::PortLink dangling("COM2", (configHome.path() / "gone").string());
    SerialPort port;
    const OpenResult opened = port.open(LocatePort("COM2"));
    EXPECT_EQ(opened.failure, OpenFailure::NoSuchDevice);
    EXPECT_TRUE(opened.device.endsWith("/gone"));
}

// The system's own reason decides, not a guess: a name too long is no permission problem.
TEST_F(SerialPortTest, ANameTooLongIsToldAsSuch)
{
    SerialPort port;
    const OpenResult opened = port.open(LocatePort(QStringLiteral("/dev/") + QString(300, QLatin1Char('a'))));
    EXPECT_EQ(opened.failure, OpenFailure::Other);
    EXPECT_EQ(opened.systemText.toStdString(), std::generic_category().message(ENAMETOOLONG));
}

// The descriptor limit set so that only this many more descriptors can be opened.
rlim_t LimitLeaving(int spare)
{
    int fd = 0;
    for (int free = 0;; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ++free > spare)
            break;
    }
    return static_cast<rlim_t>(fd);
}

// An open needs a few descriptors; short of them, the port is not busy but out of descriptors.
TEST_F(SerialPortTest, RunningOutOfDescriptorsIsNoBusyPort)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers test memory through a pipe of their own, which the limit refuses them";
#endif
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const QString outOfDescriptors = QString::fromStdString(std::generic_category().message(EMFILE));
    OpenResult opened;
    for (int spare = 0; spare <= 5; ++spare) {
        SerialPort port;
        rlimit tight = saved;
        tight.rlim_cur = LimitLeaving(spare);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        opened = port.open(LocatePort("COM1"));
        ::setrlimit(RLIMIT_NOFILE, &saved);
        if (!opened) {
            EXPECT_EQ(opened.failure, OpenFailure::Other) << spare << " descriptors to spare";
            EXPECT_TRUE(opened.systemText.endsWith(outOfDescriptors))
                << opened.systemText.toStdString() << ", with " << spare << " descriptors to spare";
        }
    }
    EXPECT_TRUE(opened) << "with five descriptors to spare";
}

} // namespace
