// Another program's hold on a device is respected, as root too: exclusive mode, an flock
// or a lock file whose owner runs keep the port busy, and the program touches neither the
// line, nor its settings, nor that hold. A lock file whose owner has gone does not.
#include "serial/LockFile.h"
#include "serial/SerialPort.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/AsNobody.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/ScopedConfigHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Hold = OtherProgramHold::Kind;

// Every setting of the terminal on fd, to compare and to show.
std::string Settings(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return "unreadable";
    std::ostringstream text;
    text << std::hex << "iflag " << t.c_iflag << " oflag " << t.c_oflag << " cflag " << t.c_cflag << " lflag "
         << t.c_lflag << " speed " << std::dec << ::cfgetospeed(&t) << " cc";
    for (const cc_t c : t.c_cc)
        text << ' ' << static_cast<int>(c);
    return text.str();
}

class PortHoldTest : public ::testing::Test {
protected:
    PortHoldTest()
    {
        EXPECT_TRUE(module.start());
        link = std::make_unique<sim::PortLink>("COM1", module.devicePath());
    }

    QString lockFile() const { return LockFilePath(QString::fromStdString(module.devicePath())); }

    ScopedConfigHome configHome;
    sim::ModuleSimulator module{sim::Options{.faults = {.silent = true}}};
    std::unique_ptr<sim::PortLink> link;
};

struct HoldCase {
    const char* name;
    Hold hold;
};

void PrintTo(const HoldCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnotherProgramsHoldTest : public PortHoldTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(AnotherProgramsHoldTest, KeepsThePortBusyAndIsLeftAsItWas)
{
    OtherProgramHold other(module.devicePath(), GetParam().hold);
    ASSERT_TRUE(other.held());
    // Settings no open by this program would leave: a canonical line at 4800 baud.
    termios t{};
    ASSERT_EQ(::tcgetattr(other.fd(), &t), 0);
    ::cfsetspeed(&t, B4800);
    t.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(other.fd(), TCSANOW, &t), 0);
    const std::string before = Settings(other.fd());

    SerialPort port;
    EXPECT_EQ(port.open(LocatePort("COM1")).failure, OpenFailure::InUse);
    port.close();

    EXPECT_EQ(Settings(other.fd()), before) << "the line settings";
    if (GetParam().hold == Hold::Exclusive)
        EXPECT_TRUE(Exclusive(other.fd())) << "the other program's exclusive mode is cleared";
    else
        EXPECT_FALSE(CanFlock(module.devicePath())) << "the other program's flock is gone";

    other.letGo();
    EXPECT_TRUE(port.open(LocatePort("COM1"))) << "once the other program has let go";
}

INSTANTIATE_TEST_SUITE_P(Holds, AnotherProgramsHoldTest,
                         testing::Values(HoldCase{"ExclusiveMode", Hold::Exclusive}, HoldCase{"Flock", Hold::Flock}),
                         testing::PrintToStringParamName());

TEST_F(PortHoldTest, AnOpenPortKeepsOutProgramsThatAskForAnFlock)
{
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));
    EXPECT_FALSE(CanFlock(module.devicePath()));
    port.close();
    EXPECT_TRUE(CanFlock(module.devicePath()));
}

TEST_F(PortHoldTest, QtKeepsItsLockFileWhereTheProgramLooks)
{
    const QString path = lockFile();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_FALSE(QFile::exists(path));
    SerialPort port;
    ASSERT_TRUE(port.open(LocatePort("COM1")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(file.readLine().trimmed().toLongLong(), ::getpid()) << "its first line is the holder's process";
    port.close();
    EXPECT_FALSE(QFile::exists(path)) << "removed on close";
}

// Two ports in one process, or two copies of the window, as root: the device itself keeps
// the second out, whatever became of the lock file.
TEST_F(PortHoldTest, ASecondPortIsRefusedWithoutTheLockFileToo)
{
    SerialPort first;
    ASSERT_TRUE(first.open(LocatePort("COM1")));
    ASSERT_TRUE(QFile::remove(lockFile()));

    SerialPort second;
    EXPECT_EQ(second.open(LocatePort("COM1")).failure, OpenFailure::InUse);
    if (::geteuid() == 0) {
        const OtherProgramHold look(module.devicePath(), Hold::Flock);
        EXPECT_FALSE(look.held()) << "the first port's flock is kept";
        EXPECT_TRUE(Exclusive(look.fd())) << "the first port's exclusive mode is kept";
    }
    first.close();
    EXPECT_TRUE(second.open(LocatePort("COM1")));
}

// A lock file of the device as a program may have left it. "{ended}" stands for the number
// of a process that has ended.
struct LockFileCase {
    const char* name;
    const char* text;
    std::chrono::seconds age;
    bool flocked; // another program holds an flock on the file
    bool opens;
};

void PrintTo(const LockFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class LockFileTest : public PortHoldTest, public testing::WithParamInterface<LockFileCase> {};

TEST_P(LockFileTest, ALeftOverOneIsRemovedAndAHeldOneNamed)
{
    std::string text = GetParam().text;
    if (const auto at = text.find("{ended}"); at != std::string::npos)
        text.replace(at, 7, std::to_string(EndedProcess()));
    const QString path = lockFile();
    const ScopedLockFile lock(path.toStdString(), text, GetParam().age);
    ASSERT_TRUE(lock.made()) << path.toStdString() << " is there already";
    std::unique_ptr<OtherProgramHold> owner;
    if (GetParam().flocked) {
        owner = std::make_unique<OtherProgramHold>(path.toStdString(), Hold::Flock);
        ASSERT_TRUE(owner->held());
    }

    SerialPort port;
    const OpenResult opened = port.open(LocatePort("COM1"));
    if (GetParam().opens) {
        EXPECT_TRUE(opened) << opened.systemText.toStdString();
        port.close();
        EXPECT_FALSE(QFile::exists(path));
    } else {
        EXPECT_EQ(opened.failure, OpenFailure::InUse);
        EXPECT_EQ(opened.lockFile, path) << "the message names the file";
        EXPECT_EQ(lock.text(), text) << "the file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(LockFiles, LockFileTest,
                         testing::Values(LockFileCase{"Empty", "", 10s, false, true},
                                         LockFileCase{"Garbage",
                                                      "\x7f"
                                                      "ELF\n",
                                                      10s, false, true},
                                         LockFileCase{"OfAnEndedProcess", "{ended}\ntavrin-cli\nbench\n", 0s, false,
                                                      true},
                                         // The form other terminal programs write: the number in ten columns.
                                         LockFileCase{"OfAnEndedProcessInColumns", "     {ended}\n", 0s, false, true},
                                         LockFileCase{"EmptyAndJustMade", "", 0s, false, false},
                                         LockFileCase{"OfARunningProcess", "1\n", 10s, false, false},
                                         LockFileCase{"FlockedByItsOwner", "{ended}\n", 10s, true, false}),
                         testing::PrintToStringParamName());

// A lock file left over by another user, in a shared lock folder that lets only its owner
// remove it: the port is busy, and the message names the file so that someone who may
// can remove it.
TEST_F(PortHoldTest, ALeftOverLockFileThisUserMayNotRemoveIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to leave a lock file that another user may not remove";
    const QString path = lockFile();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder), 0);
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        GTEST_SKIP() << "the lock folder is not shared and sticky here";
    const ScopedLockFile lock(path.toStdString(), std::to_string(EndedProcess()) + "\n", 10s);
    ASSERT_TRUE(lock.made());
    ASSERT_TRUE(HandToNobody(module.devicePath(), configHome));

    const int status = ExitStatusAsNobody([&path] {
        SerialPort port;
        const OpenResult opened = port.open(LocatePort("COM1"));
        if (opened)
            return 10;
        return opened.failure == OpenFailure::InUse && opened.lockFile == path ? 0 : 11;
    });
    EXPECT_EQ(status, 0) << "10: opened, 11: not busy or the file not named, 3: could not become nobody";
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
