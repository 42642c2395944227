// The port on a real pseudo-terminal, with the simulator on the far side.
#include "serial/SerialPort.h"
#include "serial/LineReadback.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest()
    {
        EXPECT_TRUE(module.start());
        link = std::make_unique<sim::PortLink>("COM1", module.devicePath());
    }

    ScopedConfigHome configHome;
    sim::ModuleSimulator module{sim::Options{.faults = {.silent = true}}};
    std::unique_ptr<sim::PortLink> link;
};

TEST_F(SerialPortTest, OpenGivesARawLineAtTheSettingsAsked)
{
    SerialPort port;
    ASSERT_TRUE(port.open("COM1"));
    ASSERT_TRUE(port.applyLineSettings(kConfigurationMode));
    EXPECT_EQ(ReadLineSettings(module.masterFd()), kConfigurationMode);

    termios t{};
    ASSERT_EQ(tcgetattr(module.masterFd(), &t), 0);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << "no line editing, echo or signals";
    EXPECT_FALSE(t.c_oflag & OPOST) << "no output processing";
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON)) << "no input translation or flow control";

    for (const LineSettings& s :
         {LineSettings{28800, 8, kNoParity, kTwoStopBits}, LineSettings{76800, 8, kNoParity, kOneStopBit},
          LineSettings{115200, 8, kNoParity, kOneStopBit}, LineSettings{1200, 8, kNoParity, kTwoStopBits}}) {
        EXPECT_TRUE(port.applyLineSettings(s)) << s.baudRate;
        EXPECT_EQ(ReadLineSettings(module.masterFd()), s);
    }
}

TEST_F(SerialPortTest, SettingsThatAPseudoTerminalDropsAreRefused)
{
    SerialPort port;
    ASSERT_TRUE(port.open("COM1"));
    for (const LineSettings& s :
         {LineSettings{9600, 9, kNoParity, kOneStopBit}, LineSettings{9600, 8, kOddParity, kOneStopBit},
          LineSettings{9600, 8, kEvenParity, kOneStopBit}, LineSettings{0, 8, kNoParity, kOneStopBit}}) {
        EXPECT_FALSE(port.applyLineSettings(s)) << int(s.byteSize) << " " << int(s.parity) << " " << s.baudRate;
    }
}

TEST_F(SerialPortTest, AHeldDeviceCannotBeOpenedAgainUnderAnyName)
{
    sim::PortLink second("COM7", module.devicePath());
    SerialPort holder;
    ASSERT_TRUE(holder.open("COM1"));

    for (const char* name : {"COM1", "COM7"}) {
        SerialPort other;
        EXPECT_FALSE(other.open(name)) << name;
        EXPECT_EQ(other.openFailure(), OpenFailure::InUse) << name;
    }
    holder.close();
    SerialPort other;
    EXPECT_TRUE(other.open("COM7"));
}

TEST_F(SerialPortTest, AReadWaitsAboutATenthOfASecondForAByte)
{
    SerialPort port;
    ASSERT_TRUE(port.open("COM1"));
    ASSERT_TRUE(port.applyLineSettings(kConfigurationMode));

    std::uint8_t byte = 0;
    auto start = Clock::now();
    EXPECT_FALSE(port.readByte(byte));
    const auto empty = Clock::now() - start;
    EXPECT_GE(empty, std::chrono::milliseconds(80));
    EXPECT_LT(empty, std::chrono::seconds(1));

    const char waiting = 'Z';
    ASSERT_EQ(::write(module.masterFd(), &waiting, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    start = Clock::now();
    EXPECT_TRUE(port.readByte(byte));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50)) << "a waiting byte comes at once";
    EXPECT_EQ(byte, 'Z');
}

TEST_F(SerialPortTest, AClosedPortDoesNothing)
{
    SerialPort port;
    std::uint8_t byte = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(port.readByte(byte));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_FALSE(port.applyLineSettings(kConfigurationMode));
    const std::uint8_t data[] = {1, 2, 3};
    port.write(data);
    port.purge(true, true);

    ASSERT_TRUE(port.open("COM1"));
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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The pseudo-terminal belongs to root and its group; 'nobody' may not open it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        SerialPort port;
        const bool opened = port.open("COM1");
        ::_exit(!opened && port.openFailure() == OpenFailure::NoPermission ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not reported as a permission failure, 3: could not drop privileges";
}

TEST_F(SerialPortTest, MissingDevicesAreToldApart)
{
    sim::PortLink dangling("COM2", (configHome.path() / "gone").string());
    SerialPort port;
    EXPECT_FALSE(port.open("COM2"));
    EXPECT_EQ(port.openFailure(), OpenFailure::NoSuchDevice);
    EXPECT_TRUE(port.devicePath().endsWith("/gone"));
}

} // namespace
