// A port on the network: the simulated module behind the real ser2net on 127.0.0.1, the
// program's side the network port, both its waiting half and the terminal's half.
#include "serial/NetworkPort.h"
#include "serial/LineReadback.h"
#include "sim/ModuleSimulator.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/Ser2net.h"
#include "tests/support/TwoStopBitServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

QByteArray AllByteValues()
{
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    return all;
}

OpenResult Open(NetworkPort& port, const std::string& url)
{
    return port.open(LocatePort(QString::fromStdString(url)));
}

class NetworkPortTest : public ::testing::Test {
protected:
    void serve(sim::Options options = {})
    {
        module = std::make_unique<sim::ModuleSimulator>(std::move(options));
        ASSERT_TRUE(module->start()) << module->startError().message();
        server = std::make_unique<Ser2net>(std::vector{module->devicePath()}, home.path());
        ASSERT_TRUE(server->started()) << server->error();
    }

    QByteArray receivedByModule() const
    {
        QByteArray bytes;
        for (const sim::ReceivedByte& byte : module->activity().received())
            bytes.append(static_cast<char>(byte.value));
        return bytes;
    }

    ScopedConfigHome home;
    std::unique_ptr<sim::ModuleSimulator> module;
    std::unique_ptr<Ser2net> server;
    NetworkPort port;
};

// What the test terminal asks for reaches the device's line through the server, and
// configuration mode comes back after it. (A pseudo-terminal keeps eight data bits and no
// parity whatever it is asked, and ser2net answers what it was asked: the other data
// sizes and parities are not seen here.)
TEST_F(NetworkPortTest, LineSettingsReachTheDeviceLine)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Open(port, server->url()));
    for (const LineSettings& wanted :
         {LineSettings{115200, 8, Parity::None, StopBits::Two}, LineSettings{1200, 8, Parity::None, StopBits::One},
          LineSettings{57600, 8, Parity::None, StopBits::Two}, kConfigurationMode}) {
        const LineSettingsResult applied = port.applyLineSettings(wanted);
        EXPECT_TRUE(applied.accepted) << wanted.baudRate;
        EXPECT_EQ(applied.held, wanted);
        EXPECT_EQ(ReadLineSettings(module->masterFd()), wanted) << wanted.baudRate;
    }
}

// A server that answers a setting with another value refuses it: the request counts as
// refused, with what the device holds, as on a local port.
TEST(NetworkPortSettings, ASettingTheServerAnswersOtherwiseIsRefusedWithWhatItHolds)
{
    TwoStopBitServer server;
    NetworkPort port;
    ASSERT_TRUE(Open(port, server.url()));
    const LineSettingsResult applied = port.applyLineSettings(kConfigurationMode);
    EXPECT_FALSE(applied.accepted);
    EXPECT_EQ(applied.held, (LineSettings{9600, 8, Parity::None, StopBits::Two}));
    EXPECT_TRUE(port.isOpen());
}

// Every byte value goes out and comes back through the module's echo, 0xFF among them,
// through the half of the port the terminal uses: sent without waiting, taken as told.
TEST_F(NetworkPortTest, EveryByteValuePassesBothWaysThroughTheTerminalsHalf)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Open(port, server->url()));
    ASSERT_TRUE(port.applyLineSettings({115200, 8, Parity::None, StopBits::One}));
    QByteArray back;
    QObject::connect(&port, &Port::bytesArrived, [&] { back += port.takeArrived(); });
    const QByteArray all = AllByteValues();
    port.send(all);
    EXPECT_TRUE(QTest::qWaitFor([&] { return back.size() >= all.size(); }, 5000)) << back.size();
    EXPECT_EQ(receivedByModule(), all);
    EXPECT_EQ(back, all);
}

// The module exchanges' half: the bytes written, the reply read byte by byte; a purge
// drops what the device sent before it.
TEST_F(NetworkPortTest, APurgeDropsWhatCameBeforeItAndNothingAfter)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Open(port, server->url()));
    ASSERT_TRUE(port.applyLineSettings(kConfigurationMode));
    ASSERT_EQ(::write(module->masterFd(), "old", 3), 3);
    std::uint8_t byte = 0;
    ASSERT_TRUE(port.readByteWithin(byte, 2000ms)); // the old bytes are on their way
    port.purge(true, true);
    EXPECT_FALSE(port.readByteWithin(byte, 200ms));
    const std::uint8_t text[] = {'n', 'e', 'w', 0xFF};
    port.write(text);
    QByteArray echoed;
    while (echoed.size() < 4 && port.readByteWithin(byte, 2000ms))
        echoed.append(static_cast<char>(byte));
    EXPECT_EQ(echoed, QByteArray("new\xFF", 4));
}

// The server going away is the device going away: told once, from the event loop; the
// port holds nothing after and counts as open until closed.
TEST_F(NetworkPortTest, AServerThatGoesAwayIsADeviceLost)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Open(port, server->url()));
    QSignalSpy lost(&port, &Port::deviceLost);
    server->kill();
    EXPECT_TRUE(lost.wait(3000));
    QTest::qWait(200);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(port.hungUp());
    EXPECT_TRUE(port.isOpen());
    std::uint8_t byte = 0;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.readByteWithin(byte, 5000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s); // no wait on a connection that is gone
    EXPECT_FALSE(port.applyLineSettings(kConfigurationMode));
    port.close();
    EXPECT_FALSE(port.hungUp());
}

// ser2net lets one client hold a port: the second is told the port is in use, and gets
// it once the first lets go.
TEST_F(NetworkPortTest, ASecondClientFindsThePortInUseUntilTheFirstLetsGo)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Open(port, server->url()));
    NetworkPort second;
    const OpenResult refused = Open(second, server->url());
    EXPECT_EQ(refused.failure, OpenFailure::InUse);
    EXPECT_EQ(refused.device.toStdString(), server->url());
    EXPECT_FALSE(second.isOpen());

    port.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(Open(second, server->url())); }, 3000));
}

// A listening socket that never answers the greeting: the open gives up after a few seconds.
TEST(NetworkPortOpen, AServerThatNeverAnswersIsGivenUpOn)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    NetworkPort port;
    const auto before = std::chrono::steady_clock::now();
    const OpenResult opened = Open(port, "rfc2217://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_EQ(opened.failure, OpenFailure::Other);
    EXPECT_FALSE(opened.systemText.isEmpty());
    close(listener);
}

struct OpenFailureCase {
    const char* name;
    std::string url;
    OpenFailure failure;
    const char* systemText;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class NetworkPortOpenFailure : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(NetworkPortOpenFailure, SaysWhyInItsOwnWay)
{
    const OpenFailureCase& c = GetParam();
    NetworkPort port;
    const OpenResult opened = Open(port, c.url);
    EXPECT_EQ(opened.failure, c.failure);
    EXPECT_TRUE(opened.systemText.contains(QLatin1String(c.systemText), Qt::CaseInsensitive))
        << opened.systemText.toStdString();
    EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Network, NetworkPortOpenFailure,
    testing::Values(OpenFailureCase{"NothingListens", "rfc2217://127.0.0.1:" + std::to_string(FreeLoopbackPort()),
                                    OpenFailure::Other, "refused"},
                    OpenFailureCase{"UnknownHost", "rfc2217://tavrin-bench.invalid:2217", OpenFailure::UnknownHost, ""},
                    OpenFailureCase{"NoPort", "rfc2217://127.0.0.1", OpenFailure::NoSuchDevice, ""}),
    testing::PrintToStringParamName());

} // namespace
