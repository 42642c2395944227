// tavrin-cli says what stands in the way of a port it cannot open: the lock file that
// holds a busy port, the system's own words for anything else, never a permission
// problem that is none.
#include "serial/LockFile.h"
#include "tests/support/CliFixture.h"
#include "tests/support/OtherProgram.h"

namespace {

using namespace std::chrono_literals;

TEST_F(CliTest, ABusyPortNamesItsLockFileAndALeftOverOneIsCleared)
{
    sim::ModuleSimulator& held = addModule("COM1");
    sim::ModuleSimulator& free = addModule("COM2");
    const QString heldLock = LockFilePath(QString::fromStdString(held.devicePath()));
    const QString leftOverLock = LockFilePath(QString::fromStdString(free.devicePath()));
    const ScopedLockFile running(heldLock.toStdString(), "1\n", 10s);
    const ScopedLockFile leftOver(leftOverLock.toStdString(), std::to_string(EndedProcess()) + "\n", 0s);
    ASSERT_TRUE(running.made() && leftOver.made());

    const CliRun r = run({"read", "COM1", "COM2", "--json"});

    EXPECT_EQ(r.status, 2) << r.err;
    const std::vector<QJsonObject> lines = r.json();
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["error"], "busy");
    EXPECT_TRUE(lines[0]["message"].toString().contains(heldLock)) << lines[0]["message"].toString().toStdString();
    EXPECT_TRUE(held.activity().received().empty());
    EXPECT_EQ(lines[1]["ok"], true) << lines[1]["message"].toString().toStdString();
}

TEST_F(CliTest, ATooLongNameIsNoPermissionProblem)
{
    const CliRun r = run({"read", "/dev/" + std::string(300, 'a'), "--json"});

    EXPECT_EQ(r.status, 2) << r.err;
    ASSERT_EQ(r.json().size(), 1u) << r.out;
    const QJsonObject line = r.json()[0];
    EXPECT_EQ(line["error"], "io");
    EXPECT_TRUE(line["message"].toString().contains("File name too long")) << line["message"].toString().toStdString();
    EXPECT_FALSE(line["message"].toString().contains("dialout")) << line["message"].toString().toStdString();
}

} // namespace
