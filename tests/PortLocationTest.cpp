// Where a port name or a path leads: the ports folder first, then the fixed table; any
// other name is a path.
#include "serial/PortLocation.h"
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
                    LocateCase{"LowerCaseName", {}, "com1", "com1", "", ""}),
    testing::PrintToStringParamName());

} // namespace
