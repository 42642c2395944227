// tavrin-cli on ports on the network: rfc2217:// ports served by the real ser2net on
// 127.0.0.1 in front of simulated modules.
#include "serial/NetworkPort.h"
#include "tests/support/CliFixture.h"
#include "tests/support/Ser2net.h"
#include "tests/support/TwoStopBitServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using sim::CommandKind;

class CliNetworkTest : public CliTest {
protected:
    // A module behind ser2net; its URL. Its pseudo-terminal is linked as portName too,
    // so that only ser2net uses it here.
    std::string serve(const std::string& portName, sim::Options options = {})
    {
        sim::ModuleSimulator& module = addModule(portName, std::move(options));
        server = std::make_unique<Ser2net>(std::vector{module.devicePath()}, configHome.path());
        EXPECT_TRUE(server->started()) << server->error();
        return server->url();
    }

    std::unique_ptr<Ser2net> server;
};

TEST_F(CliNetworkTest, ReadAndAVerifiedWriteGoThroughTheServer)
{
    const std::string url = serve("COM3", Holding("046E0004080001"));

    const CliRun read = run({"read", url, "--json"});
    ASSERT_EQ(read.status, 0) << read.err << read.out;
    QJsonObject line = read.json().at(0);
    EXPECT_EQ(line["port"].toString().toStdString(), url);
    EXPECT_EQ(line["device"].toString().toStdString(), url);
    EXPECT_EQ(line["config"].toObject()["text"], "046E0004080001");

    const CliRun write = run({"write", url, "--channel", "12", "--json"});
    ASSERT_EQ(write.status, 0) << write.err << write.out;
    line = write.json().at(0);
    EXPECT_EQ(line["message"], "The configuration was written and read back the same.");
    EXPECT_EQ(ConfigText(*modules[0]), "040C0004080001");
    EXPECT_EQ(CommandsSeen(*modules[0]),
              (std::vector{CommandKind::Read, CommandKind::Read, CommandKind::Write, CommandKind::Read}));
}

// A host named rather than numbered is looked up, within the open's wait.
TEST_F(CliNetworkTest, AHostNameIsLookedUp)
{
    std::string url = serve("COM3");
    url.replace(url.find("127.0.0.1"), 9, "localhost");

    const CliRun r = run({"read", url, "--json"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.json().at(0)["config"].toObject()["text"], "046E0004080001");
}

// The port column of a plan, and a listed name whose ports-folder entry links to the URL.
TEST_F(CliNetworkTest, APlanAndAPortsFolderLinkNameNetworkPorts)
{
    const std::string url = serve("COM3");
    std::filesystem::create_symlink(url, configHome.portsFolder() / "COM5");
    const std::string plan = (configHome.path() / "plan.csv").string();
    std::ofstream(plan) << "port,channel\n" << url << ",20\n";

    const CliRun planned = run({"write", "--plan", plan, "--json"});
    ASSERT_EQ(planned.status, 0) << planned.err << planned.out;
    EXPECT_EQ(ConfigText(*modules[0]).substr(2, 2), "14");

    const CliRun linked = run({"read", "COM5", "--json"});
    ASSERT_EQ(linked.status, 0) << linked.err << linked.out;
    EXPECT_EQ(linked.json().at(0)["device"].toString().toStdString(), url);

    // One server port named twice, in two ways, is refused before any port is touched.
    const CliRun twice = run({"read", "COM5", url});
    EXPECT_EQ(twice.status, 64) << twice.err;
}

TEST_F(CliNetworkTest, APortAnotherClientHoldsIsBusyAndUntouched)
{
    const std::string url = serve("COM3");
    NetworkPort holder;
    ASSERT_TRUE(holder.open(LocatePort(QString::fromStdString(url))));
    const std::size_t before = bytesReceived();

    const CliRun r = run({"read", url, "--json"});
    EXPECT_EQ(r.status, 2);
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "busy");
    EXPECT_EQ(line["step"], "open");
    EXPECT_EQ(bytesReceived(), before);

    const CliRun listed = run({"ports", url});
    EXPECT_NE(listed.out.find("busy"), std::string::npos) << listed.out;
}

// The server killed while the module takes its time over the read: the device went away.
TEST_F(CliNetworkTest, AServerKilledMidExchangeIsADeviceLost)
{
    const std::string url = serve("COM3", {.processingDelay = 3000ms});
    const std::unique_ptr<ChildProcess> cli = start({"read", url, "--json", "--timeout", "6000"});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (modules[0]->activity().commands().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(modules[0]->activity().commands().empty());
    server->kill();

    const CliRun r = finish(*cli);
    EXPECT_EQ(r.status, 2) << r.err << r.out;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "absent");
    EXPECT_EQ(line["detail"], "device-lost");
    EXPECT_EQ(line["step"], "read");
    EXPECT_LT(line["ms"].toDouble(), 3000) << "the loss ends the wait for the reply";
}

struct FailureCase {
    const char* name;
    std::string port;
    int status;
    const char* error; // JSON error code, or none for a usage error
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliNetworkFailure : public CliTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CliNetworkFailure, IsToldForWhatItIs)
{
    const FailureCase& c = GetParam();
    const CliRun r = run({"read", c.port, "--json"});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.error) {
        const QJsonObject line = r.json().at(0);
        EXPECT_EQ(line["error"], c.error);
        EXPECT_TRUE(line["message"].toString().contains(QString::fromUtf8(c.message)))
            << line["message"].toString().toStdString();
    } else {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Network, CliNetworkFailure,
    testing::Values(FailureCase{"NothingListens", "rfc2217://127.0.0.1:" + std::to_string(FreeLoopbackPort()), 2, "io",
                                "Connection refused"},
                    FailureCase{"UnknownHost", "rfc2217://tavrin-bench.invalid:2217", 2, "absent",
                                "The host in rfc2217://tavrin-bench.invalid:2217 is not known"},
                    FailureCase{"NoPort", "rfc2217://127.0.0.1", 64, nullptr, "rfc2217://HOST:PORT"},
                    FailureCase{"PortOutOfRange", "rfc2217://127.0.0.1:65536", 64, nullptr, "is not a port"},
                    FailureCase{"UnbracketedIpv6", "rfc2217://::1:2217", 64, nullptr, "is not a port"},
                    FailureCase{"APath", "rfc2217://127.0.0.1:2217/dev/ttyS0", 64, nullptr, "is not a port"}),
    testing::PrintToStringParamName());

// A server whose device keeps two stop bits: a read is refused before anything is sent,
// naming what the device kept.
TEST_F(CliTest, AServerThatRefusesTheConfigurationModeSaysWhatItKept)
{
    const TwoStopBitServer server;

    const CliRun r = run({"read", server.url(), "--json"});

    EXPECT_EQ(r.status, 2) << r.err;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "refused-settings");
    EXPECT_EQ(line["message"].toString().toStdString(),
              server.url()
                  + " does not take 9600 baud, 8 data bits, no parity, one stop bit: asked 1 stop bit, the device "
                    "keeps 2 stop bits.");
}

// A name server that takes every question and answers none: a UDP socket on port 53 of a
// loopback address of its own.
class SilentNameServer {
public:
    static constexpr const char* kAddress = "127.0.0.9";

    SilentNameServer()
        : m_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        inet_pton(AF_INET, kAddress, &address.sin_addr);
        m_bound = m_socket >= 0 && bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentNameServer()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool bound() const { return m_bound; }

private:
    int m_socket;
    bool m_bound = false;
};

// The system's lookup would wait for the silent name server for the 30 s its resolv.conf
// allows; the open gives up with its own wait of a few seconds. The program runs in a mount
// namespace of its own, where that resolv.conf stands in for the machine's: that, and port
// 53, need root.
TEST_F(CliTest, AHostLookupThatGetsNoAnswerGivesUpWithTheOpen)
{
    // Root alone is not enough in a container that allows no namespaces, or beside a name
    // server that listens on port 53 of every address.
    if (geteuid() != 0 || std::system("unshare --mount true 2>/dev/null") != 0)
        GTEST_SKIP() << "needs root that may make a mount namespace";
    const SilentNameServer nameServer;
    if (!nameServer.bound())
        GTEST_SKIP() << "port 53 of " << SilentNameServer::kAddress << " is taken";
    const std::filesystem::path resolvConf = configHome.path() / "resolv.conf";
    std::ofstream(resolvConf) << "nameserver " << SilentNameServer::kAddress << "\noptions timeout:30 attempts:1\n";

    const CliRun r = runInShell("exec unshare --mount bash -c 'mount --bind \"$0\" /etc/resolv.conf && exec \"$@\"' "
                                    + resolvConf.string() + " \"$0\" \"$@\"",
                                {"read", "rfc2217://tavrin-bench.invalid:2217", "--json"}, 60s);

    ASSERT_EQ(r.status, 2) << r.err;
    const QJsonObject line = r.json().at(0);
    EXPECT_EQ(line["error"], "io");
    EXPECT_TRUE(line["message"].toString().contains("the host name lookup did not end in time"))
        << line["message"].toString().toStdString();
    EXPECT_LT(line["ms"].toDouble(), 15000);
}

} // namespace
