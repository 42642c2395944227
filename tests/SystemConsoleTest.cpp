// The devices of the system console, read from a list in the form of /proc/consoles.
#include "serial/SystemConsole.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(SystemConsoleTest, EachListedConsoleWithADeviceByItsRealPath)
{
    const ScopedConfigHome folder;
    const std::string list = (folder.path() / "consoles").string();
    // Columns as the kernel aligns them or not, a console without a device of its own
    // (a network console), blank lines.
    std::ofstream(list) << "null                 -W- (EC p  )    1:3\n"
                           "netcon0              -W- (E     )\n"
                           "\n"
                           "   \n"
                           "zero -W- (E p a) 1:5\n";

    EXPECT_EQ(ConsoleDevices(QString::fromStdString(list)), (QStringList{"/dev/null", "/dev/zero"}));
}

// Only the fixed table's guess is left alone; a console the user named, by a link or its
// path, is the user's choice.
TEST(SystemConsoleTest, OnlyAConsoleReachedThroughTheFixedTableIsAGuess)
{
    const ScopedConfigHome folder;
    const QString list = QString::fromStdString((folder.path() / "consoles").string());
    std::ofstream(list.toStdString()) << "null -W- (EC p a) 1:3\n";
    const PortLocation guessed{.name = "COM1", .path = "/dev/null", .device = "/dev/null", .fromFixedTable = true};
    PortLocation linked = guessed;
    linked.fromFixedTable = false;
    PortLocation otherDevice = guessed;
    otherDevice.device = otherDevice.path = "/dev/zero";

    EXPECT_TRUE(IsConsoleByGuess(guessed, list));
    EXPECT_FALSE(IsConsoleByGuess(linked, list));
    EXPECT_FALSE(IsConsoleByGuess(otherDevice, list));
    EXPECT_FALSE(IsConsoleByGuess(guessed, QStringLiteral("/no/such/list")));
}

TEST(SystemConsoleTest, NoListNoConsole)
{
    EXPECT_TRUE(ConsoleDevices(QStringLiteral("/no/such/list")).isEmpty());
}

} // namespace
