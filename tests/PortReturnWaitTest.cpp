// The wait for a lost port's device, alone: what counts as the device back, where the user
// opened the port, and what never does. Real pseudo-terminals and links in a ports folder
// of the test's own; plain files stand in for a real device's node, which the wait only
// looks for. The fixed table's devices are files of the test's own /dev, in a private
// mount namespace.
#include "serial/PortReturnWait.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/LinkRenewal.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/ScopedConfigHome.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PortReturnWaitTest : public testing::Test {
protected:
    fs::path entry(const std::string& name) const { return configHome.portsFolder() / name; }

    // Makes the name's entry lead to target.
    void link(const std::string& name, const fs::path& target, Renewal renewal = Renewal::RemoveAndMake)
    {
        RenewLink(entry(name), target, renewal);
    }

    sim::PseudoTerminal& terminal()
    {
        sim::PseudoTerminal& made = *terminals.emplace_back(std::make_unique<sim::PseudoTerminal>());
        EXPECT_FALSE(made.open());
        return made;
    }

    // The wait for the port as the user opened it now.
    void open(const QString& name)
    {
        opened = LocatePort(name);
        wait = MakePortReturnWait(opened);
        ASSERT_NE(wait, nullptr);
    }

    // What the wait offers to open, once its file notifications have been taken.
    std::optional<PortLocation> returnedSoon()
    {
        if (!QTest::qWaitFor([&] { return wait->returned().has_value(); }, 3000))
            return std::nullopt;
        return wait->returned();
    }

    // The wait offers nothing, also after a while for its notifications to come in.
    void expectNothingBack()
    {
        QTest::qWait(200);
        EXPECT_FALSE(wait->returned()) << wait->returned()->device.toStdString();
    }

    ScopedConfigHome configHome;
    std::vector<std::unique_ptr<sim::PseudoTerminal>> terminals;
    PortLocation opened;
    std::unique_ptr<PortReturnWait> wait;
};

class PseudoTerminalReturn : public PortReturnWaitTest, public testing::WithParamInterface<RenewalCase> {};

// The simulator ends (its link removed, its terminal closed) and starts again at once: the
// link may be made anew before the window has even seen the loss.
TEST_P(PseudoTerminalReturn, ComesBackThroughItsLinkMadeAnew)
{
    const RenewalCase& c = GetParam();
    sim::PseudoTerminal& first = terminal();
    link("COM3", first.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM3"));
    const sim::PseudoTerminal& second = terminal();
    QSignalSpy mayBeBack(wait.get(), &PortReturnWait::mayBeBack);

    if (c.seen == Seen::BeforeTheLoss) {
        link("COM3", second.slavePath(), c.renewal);
        QTest::qWait(100);
        EXPECT_FALSE(wait->returned()) << "back before it was lost";
        wait->portLost(QString::fromStdString(first.slavePath()));
    } else {
        wait->portLost(QString::fromStdString(first.slavePath()));
        link("COM3", second.slavePath(), c.renewal);
    }

    EXPECT_TRUE(mayBeBack.wait(3000));
    const std::optional<PortLocation> back = wait->returned();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->device.toStdString(), second.slavePath());
    EXPECT_EQ(back->path, opened.path);
}

INSTANTIATE_TEST_SUITE_P(Renewals, PseudoTerminalReturn, testing::ValuesIn(kRenewalCases),
                         testing::PrintToStringParamName());

// A terminal's number goes to the next terminal made, anyone's: a terminal at the lost one's
// path, through the old link, is no sign of the same device. Here the lost terminal itself
// stands for that newcomer.
TEST_F(PortReturnWaitTest, APseudoTerminalAtTheSamePathThroughTheOldLinkIsNotBack)
{
    const sim::PseudoTerminal& lost = terminal();
    link("COM3", lost.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM3"));
    wait->portLost(QString::fromStdString(lost.slavePath()));
    link("COM4", lost.slavePath()); // the folder changes, the entry does not
    expectNothingBack();
}

// The user points the name once more at the very terminal the port has open: no other
// device, so after the loss a newcomer at that path is not taken for the module either.
TEST_F(PortReturnWaitTest, ALinkMadeAnewToTheOpenTerminalItselfBringsNothing)
{
    const sim::PseudoTerminal& held = terminal();
    link("COM3", held.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM3"));
    link("COM3", held.slavePath());
    QTest::qWait(100);
    wait->portLost(QString::fromStdString(held.slavePath()));
    expectNothingBack();
}

// The whole ports folder removed and made again, the link in it made at once: the new
// folder holds only entries made anew, also one made before it was watched again.
TEST_F(PortReturnWaitTest, APortsFolderMadeAnewWithItsLinkBringsTheTerminalBack)
{
    const sim::PseudoTerminal& first = terminal();
    link("COM3", first.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM3"));
    wait->portLost(QString::fromStdString(first.slavePath()));
    fs::remove_all(configHome.path() / "Tavrin_Config");
    QTest::qWait(100);
    const sim::PseudoTerminal& second = terminal();
    link("COM3", second.slavePath());

    const std::optional<PortLocation> back = returnedSoon();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->device.toStdString(), second.slavePath());
}

// After the port is open again, the next loss waits for the next link made anew.
TEST_F(PortReturnWaitTest, EachLossWaitsForALinkMadeAnewAfterIt)
{
    const sim::PseudoTerminal& first = terminal();
    link("COM3", first.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM3"));
    wait->portLost(QString::fromStdString(first.slavePath()));
    const sim::PseudoTerminal& second = terminal();
    link("COM3", second.slavePath());
    const std::optional<PortLocation> back = returnedSoon();
    ASSERT_TRUE(back);
    wait->portBack(*back);
    EXPECT_FALSE(wait->waiting());
    EXPECT_FALSE(wait->returned());

    wait->portLost(back->device);
    EXPECT_TRUE(wait->waiting());
    expectNothingBack();
}

enum class Chain { Direct, ThroughAFolderThatGoesWithIt };

void PrintTo(Chain chain, std::ostream* out)
{
    *out << (chain == Chain::Direct ? "Direct" : "ThroughAFolderThatGoesWithIt");
}

class RealDeviceReturn : public PortReturnWaitTest, public testing::WithParamInterface<Chain> {};

// An adapter unplugged and plugged in again: its node goes and comes back at the same
// path. Linked by its stable name, that name's folder goes with the last adapter and comes
// back after the node, as udev makes them.
TEST_P(RealDeviceReturn, ComesBackAtTheSamePlace)
{
    const fs::path devices = configHome.path() / "dev";
    const fs::path node = devices / "ttyUSB0";
    const fs::path byId = devices / "serial" / "by-id";
    const auto plugIn = [&] {
        std::ofstream{node};
        if (GetParam() == Chain::ThroughAFolderThatGoesWithIt) {
            fs::create_directories(byId);
            fs::create_symlink("../../ttyUSB0", byId / "usb-Example-if00-port0");
        }
    };
    fs::create_directories(devices);
    plugIn();
    link("COM5", GetParam() == Chain::Direct ? node : byId / "usb-Example-if00-port0");
    ASSERT_NO_FATAL_FAILURE(open("COM5"));
    ASSERT_EQ(opened.device.toStdString(), node.string());

    fs::remove(node);
    fs::remove_all(devices / "serial");
    wait->portLost(opened.device);
    expectNothingBack();
    plugIn();

    const std::optional<PortLocation> back = returnedSoon();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->device.toStdString(), node.string());
}

INSTANTIATE_TEST_SUITE_P(Chains, RealDeviceReturn, testing::Values(Chain::Direct, Chain::ThroughAFolderThatGoesWithIt),
                         testing::PrintToStringParamName());

// The fixed table's /dev/ttyUSB1 (COM6) is a file of the test's own /dev here.

// A name opened through its link waits for that link alone: with the link gone, the name
// leads to the fixed table's device, which is another device, there or not.
TEST_F(PortReturnWaitTest, ANameOpenedThroughALinkNeverFallsBackOnTheFixedTable)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    UseOwnDevices();
    const sim::PseudoTerminal& first = terminal();
    link("COM6", first.slavePath());
    ASSERT_NO_FATAL_FAILURE(open("COM6"));
    fs::remove(entry("COM6"));
    wait->portLost(QString::fromStdString(first.slavePath()));
    std::ofstream{"/dev/ttyUSB1"};
    ASSERT_TRUE(LocatePort("COM6").exists());
    expectNothingBack();
}

// A name opened through the fixed table waits for the table's device; a link made for the
// name meanwhile leads it elsewhere, where the user did not open it.
TEST_F(PortReturnWaitTest, ANameOpenedThroughTheFixedTableWaitsForTheTablesDeviceAlone)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    UseOwnDevices();
    std::ofstream{"/dev/ttyUSB1"};
    ASSERT_NO_FATAL_FAILURE(open("COM6"));
    ASSERT_TRUE(opened.fromFixedTable);
    fs::remove("/dev/ttyUSB1");
    wait->portLost(QStringLiteral("/dev/ttyUSB1"));

    const sim::PseudoTerminal& elsewhere = terminal();
    link("COM6", elsewhere.slavePath());
    std::ofstream{"/dev/ttyUSB1"};
    expectNothingBack();

    fs::remove(entry("COM6"));
    fs::remove("/dev/ttyUSB1");
    std::ofstream{"/dev/ttyUSB1"};
    const std::optional<PortLocation> back = returnedSoon();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->device, QStringLiteral("/dev/ttyUSB1"));
}

} // namespace
