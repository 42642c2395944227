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

TEST(SystemConsoleTest, NoListNoConsole)
{
    EXPECT_TRUE(ConsoleDevices(QStringLiteral("/no/such/list")).isEmpty());
}

} // namespace
