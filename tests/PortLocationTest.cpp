// Where a port name or a path leads: a network port's URL, the ports folder first, then
// the fixed table; any other name is a path.
#include "serial/PortLocation.h"
#include "serial/NetworkAddress.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Paths in a case may start with "~/", for the test's own config home, whose ports folder
// is ~/Tavrin_Config/ports.
struct LocateCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // made first: where, and to what
    std::string asked;
    std::string path;
    std::string linkTarget;
    std::string device; // "(as it exists)": the path when there is a file there, else none
    PortLocation::Kind kind = PortLocation::Kind::Device;
};

void PrintTo(const LocateCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr const char* kAsItExists = "(as it exists)";

class LocatePortTest : public testing::TestWithParam<LocateCase> {
protected:
    QString expand(const std::string& text) const
    {
        if (text.rfind("~/", 0) == 0)
            return QString::fromStdString((configHome.path() / text.substr(2)).string());
        return QString::fromStdString(text);
    }

    ScopedConfigHome configHome;
};

TEST_P(LocatePortTest, FindsThePathTheLinkAndTheDevice)
{
    const LocateCase& c = GetParam();
    for (const auto& [where, target] : c.links) {
        const fs::path link = expand(where).toStdString();
        fs::create_directories(link.parent_path());
        fs::create_symlink(expand(target).toStdString(), link);
    }

    const PortLocation location = LocatePort(expand(c.asked));
    const QString path = expand(c.path);
    const QString device = c.device == kAsItExists ? (QFileInfo::exists(path) ? path : QString()) : expand(c.device);
    EXPECT_EQ(location.kind, c.kind);
    EXPECT_EQ(location.name, expand(c.asked));
    EXPECT_EQ(location.path, path);
    EXPECT_EQ(location.linkTarget, expand(c.linkTarget));
    EXPECT_EQ(location.device, device);
    EXPECT_EQ(location.exists(), !device.isEmpty());
    EXPECT_EQ(location.isLink(), !c.linkTarget.empty());
    // The user is shown the device, or, when there is none, what is missing.
    const QString missing = c.linkTarget.empty() ? path : expand(c.linkTarget);
    EXPECT_EQ(location.shownDevice(), device.isEmpty() ? missing : device);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocatePortTest,
    testing::Values(LocateCase{"ListedNameLinkedToADevice",
                               {{"~/Tavrin_Config/ports/COM3", "/dev/null"}},
                               "COM3",
                               "~/Tavrin_Config/ports/COM3",
                               "/dev/null",
                               "/dev/null"},
                    LocateCase{"ListedNameLinkedToNothing",
                               {{"~/Tavrin_Config/ports/COM2", "~/gone"}},
                               "COM2",
                               "~/Tavrin_Config/ports/COM2",
                               "~/gone",
                               ""},
                    // The link's own target is named; the device is at the end of the chain.
                    LocateCase{"ListedNameLinkedThroughAnotherLink",
                               {{"~/by-id/usb-Example-if00", "/dev/null"},
                                {"~/Tavrin_Config/ports/COM11", "~/by-id/usb-Example-if00"}},
                               "COM11",
                               "~/Tavrin_Config/ports/COM11",
                               "~/by-id/usb-Example-if00",
                               "/dev/null"},
                    LocateCase{"OnboardUartFromTheTable", {}, "COM1", "/dev/ttyS0", "", kAsItExists},
                    LocateCase{"UsbAdapterFromTheTable", {}, "COM5", "/dev/ttyUSB0", "", kAsItExists},
                    LocateCase{"LastNameFromTheTable", {}, "COM12", "/dev/ttyACM3", "", kAsItExists},
                    // An entry of another name leaves the table to the rest.
                    LocateCase{"TableBesideAnEntry",
                               {{"~/Tavrin_Config/ports/COM4", "/dev/null"}},
                               "COM8",
                               "/dev/ttyUSB3",
                               "",
                               kAsItExists},
                    LocateCase{"DevicePath", {}, "/dev/null", "/dev/null", "", "/dev/null"},
                    LocateCase{"PathThroughALink",
                               {{"~/serial/by-id/usb-Example-if00", "/dev/null"}},
                               "~/serial/by-id/usb-Example-if00",
                               "~/serial/by-id/usb-Example-if00",
                               "/dev/null",
                               "/dev/null"},
                    LocateCase{"MissingPath", {}, "~/no-such-device", "~/no-such-device", "", ""},
                    // Names that are not listed are paths, looked up as they stand.
                    LocateCase{
                        "NameOutOfTheList", {{"~/Tavrin_Config/ports/COM13", "/dev/null"}}, "COM13", "COM13", "", ""},
                    LocateCase{"LowerCaseName", {}, "com1", "com1", "", ""},
                    // A network port's device is its URL in its one written form.
                    LocateCase{"NetworkPort",
                               {},
                               "RFC2217://Bench3:2217",
                               "RFC2217://Bench3:2217",
                               "",
                               "rfc2217://bench3:2217",
                               PortLocation::Kind::Network},
                    LocateCase{"ListedNameLinkedToTheNetwork",
                               {{"~/Tavrin_Config/ports/COM5", "rfc2217://[fd00::7]:2217"}},
                               "COM5",
                               "~/Tavrin_Config/ports/COM5",
                               "rfc2217://[fd00::7]:2217",
                               "rfc2217://[fd00::7]:2217",
                               PortLocation::Kind::Network},
                    LocateCase{"ListedNameLinkedToAnAddressWithoutPort",
                               {{"~/Tavrin_Config/ports/COM6", "rfc2217://bench3"}},
                               "COM6",
                               "~/Tavrin_Config/ports/COM6",
                               "rfc2217://bench3",
                               "",
                               PortLocation::Kind::Network}),
    testing::PrintToStringParamName());

struct AddressCase {
    const char* text;
    const char* url; // none: not an address
};

// Only a listed name without an entry is the fixed table's guess; an entry, even one that
// leads nowhere, and a path are the user's own choice.
TEST_F(LocatePortTest, OnlyAListedNameWithoutAnEntryIsTheFixedTablesGuess)
{
    fs::create_directories(configHome.portsFolder());
    fs::create_symlink(configHome.path() / "gone", configHome.portsFolder() / "COM2");
    fs::create_symlink("/dev/ttyS0", configHome.portsFolder() / "COM3");
    EXPECT_TRUE(LocatePort("COM1").fromFixedTable);
    EXPECT_TRUE(LocatePort("COM12").fromFixedTable);
    for (const char* chosen : {"COM2", "COM3", "/dev/ttyS0", "com1", "rfc2217://bench3:2217"})
        EXPECT_FALSE(LocatePort(chosen).fromFixedTable) << chosen;
}

class NetworkAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(NetworkAddressTest, TakesHostAndPortAndNothingMore)
{
    const AddressCase& c = GetParam();
    const std::optional<NetworkAddress> address = ParseNetworkAddress(QString::fromUtf8(c.text));
    ASSERT_EQ(address.has_value(), c.url != nullptr) << c.text;
    if (address)
        EXPECT_EQ(address->url(), QString::fromUtf8(c.url));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, NetworkAddressTest,
    testing::Values(AddressCase{"rfc2217://127.0.0.1:2217", "rfc2217://127.0.0.1:2217"},
                    AddressCase{"rfc2217://bench3:1", "rfc2217://bench3:1"},
                    AddressCase{"rfc2217://bench3:65535/", "rfc2217://bench3:65535"},
                    AddressCase{"rfc2217://[::1]:2217", "rfc2217://[::1]:2217"},
                    AddressCase{"rfc2217://[FD00::7]:4001", "rfc2217://[fd00::7]:4001"},
                    AddressCase{"rfc2217://bench3", nullptr}, AddressCase{"rfc2217://bench3:0", nullptr},
                    AddressCase{"rfc2217://bench3:65536", nullptr}, AddressCase{"rfc2217://:2217", nullptr},
                    AddressCase{"rfc2217://::1:2217", nullptr}, AddressCase{"rfc2217://user@bench3:2217", nullptr},
                    AddressCase{"rfc2217://bench3:2217/dev/ttyS0", nullptr},
                    AddressCase{"rfc2217://bench3:2217?x", nullptr}, AddressCase{"rfc2217://bench 3:2217", nullptr},
                    AddressCase{"telnet://bench3:2217", nullptr}, AddressCase{"bench3:2217", nullptr}));

} // namespace
