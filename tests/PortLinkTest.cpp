// The link that puts a simulated module under a listed port name.
#include "sim/PortLink.h"
#include "serial/PortLocation.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh ScopedConfigHome, and portPath() joins a port name to that home's ports
// folder, where PortLink makes its entries.
class PortLinkTest : public testing::Test {
protected:
    fs::path portPath(const std::string& name) const { return configHome.portsFolder() / name; }

    ScopedConfigHome configHome;
};

// The inner block ends the link's life before the last check, so that check sees the folder after
// the destructor has run.
TEST_F(PortLinkTest, LinksTheNameInThePortsFolderUntilDestroyed)
{
    {
        const sim::PortLink link("COM4", "/dev/pts/77");
        EXPECT_EQ(link.path(), portPath("COM4").string());
        ASSERT_TRUE(fs::is_symlink(portPath("COM4")));
        EXPECT_EQ(fs::read_symlink(portPath("COM4")), "/dev/pts/77");
        // The program finds the device under the listed name.
        EXPECT_EQ(LocatePort(QStringLiteral("COM4")).path.toStdString(), link.path());
    }
    // symlink_status looks at the entry itself. exists() on the path alone would follow the link
    // to /dev/pts/77 and could report it gone while a dangling link still stood.
    EXPECT_FALSE(fs::exists(fs::symlink_status(portPath("COM4"))));
}

TEST_F(PortLinkTest, ReplacesAnOlderLink)
{
    fs::create_directories(configHome.portsFolder());
    // A link that no live PortLink owns is made beforehand, and the constructor replaces it
    // instead of refusing.
    fs::create_symlink("/dev/pts/1", portPath("COM2"));

    const sim::PortLink link("COM2", "/dev/pts/2");
    EXPECT_EQ(fs::read_symlink(portPath("COM2")), "/dev/pts/2");
}

TEST_F(PortLinkTest, ANameHeldByALinkStillAliveIsNotTakenOver)
{
    {
        const sim::PortLink holder("COM6", "/dev/pts/6");
        // Both links live in this one process, so the error names getpid(). The wording is
        // compared whole, and any change to the message must be made here too.
        try {
            const sim::PortLink second("COM6", "/dev/pts/7");
            ADD_FAILURE() << "a second link took over COM6";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "COM6 is linked by a tavrin-sim that is still running (process " + std::to_string(getpid())
                          + "); stop it first, or link another name");
        }
        // The refused attempt leaves the holder's link pointing where it did.
        EXPECT_EQ(fs::read_symlink(portPath("COM6")), "/dev/pts/6");
    }
    // Let go, the name is free again; and no lock file stays behind.
    {
        const sim::PortLink next("COM6", "/dev/pts/7");
        EXPECT_EQ(fs::read_symlink(portPath("COM6")), "/dev/pts/7");
    }
    // Once both links are destroyed the folder must be empty, with neither a link nor any lock
    // file of PortLink left in it.
    EXPECT_TRUE(fs::is_empty(configHome.portsFolder()));
}

TEST_F(PortLinkTest, LeavesAFileThatIsNoLinkAlone)
{
    fs::create_directories(configHome.portsFolder());
    std::ofstream(portPath("COM1")) << "keep me";

    // The file's unchanged content below shows that the refusal neither removed nor rewrote it.
    EXPECT_THROW(sim::PortLink("COM1", "/dev/pts/3"), std::runtime_error);
    std::ifstream file(portPath("COM1"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "keep me");
}

// The destructor removes the entry only while it still leads to the target this link made. Here it
// is repointed inside the scope, and it survives.
TEST_F(PortLinkTest, LeavesALinkThatWasPointedElsewhere)
{
    {
        const sim::PortLink link("COM5", "/dev/pts/5");
        fs::remove(portPath("COM5"));
        fs::create_symlink("/dev/ttyUSB0", portPath("COM5"));
    }
    EXPECT_EQ(fs::read_symlink(portPath("COM5")), "/dev/ttyUSB0");
}

// The accepted names run from COM1 to COM12. A zero, 13, a leading zero, lower case, a suffix, a
// sign or a path part all fail.
TEST(PortNameTest, KnowsTheNamesTheProgramLists)
{
    for (const char* listed : {"COM1", "COM9", "COM10", "COM12"})
        EXPECT_TRUE(IsListedPortName(QString::fromLatin1(listed))) << listed;
    for (const char* other : {"", "COM", "COM0", "COM13", "COM01", "com1", "COM1x", "../COM1", "COM-1"})
        EXPECT_FALSE(IsListedPortName(QString::fromLatin1(other))) << other;
}

TEST_F(PortLinkTest, RefusesANameTheProgramDoesNotList)
{
    // With portsFolder at Tavrin_Config/ports, "../COM1" would land at Tavrin_Config/COM1. The
    // check after the throw shows nothing was made there.
    EXPECT_THROW(sim::PortLink("../COM1", "/dev/pts/1"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(configHome.path() / "Tavrin_Config" / "COM1"));
}

} // namespace
