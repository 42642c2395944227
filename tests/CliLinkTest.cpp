// tavrin-cli link between two simulated modules on a shared air: the refusal of modules on
// different channels, clean, lossy and corrupting runs, both directions, an echoing module,
// an unplugged module, Ctrl+C, the progress line, the JSON records and the log.
#include "tests/support/CliFixture.h"

#include <QJsonArray>

#include <cmath>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kChannel110 = "046E0004080001";
constexpr const char* kChannel111 = "046F0004080001";
// 400M channel 110 at 115200 8N1: quick enough for runs of a few hundred packets.
constexpr const char* kFast110 = "046E000A080001";

// The air is made before the modules and goes after them: it is a base before CliTest.
struct AirOwner {
    std::unique_ptr<sim::Air> air;
};

class CliLinkTest : public AirOwner, public CliTest {
protected:
    // Two modules on one air, as COM1 and COM2; more with addOnAir.
    void makeAir(sim::AirOptions options = {}) { air = std::make_unique<sim::Air>(options); }
    sim::ModuleSimulator& addOnAir(const std::string& portName, const char* config, bool strictUart = false)
    {
        sim::Options options = Holding(config);
        options.air = air.get();
        options.strictUart = strictUart;
        return addModule(portName, options);
    }
    // An air whose packets cross in a few milliseconds, with the rates given.
    static sim::AirOptions QuickAir(double lossPercent = 0, double corruptPercent = 0)
    {
        sim::AirOptions options;
        options.airRate = 500000;
        options.latency = 1ms;
        options.lossPercent = lossPercent;
        options.corruptPercent = corruptPercent;
        options.seed = 11;
        return options;
    }
};

std::size_t Count(const QJsonObject& record, const char* key)
{
    return static_cast<std::size_t>(record[key].toInteger(-1));
}

TEST_F(CliLinkTest, MatchingModulesGetEveryPacketThrough)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    addOnAir("COM2", kChannel110);

    const CliRun r = run({"link", "COM1", "COM2", "--count", "20", "--json"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "") << "no progress line when standard error is no terminal";
    const std::vector<QJsonObject> records = r.json();
    ASSERT_EQ(records.size(), 1u) << r.out;
    const QJsonObject& record = records[0];
    EXPECT_EQ(record.keys(),
              QStringList({"corrupted",  "duplicated", "error",       "from", "fromConfig", "fromDevice", "goodput",
                           "latencyMs",  "limit",      "lossPercent", "lost", "message",    "ms",         "ok",
                           "outOfOrder", "received",   "sent",        "size", "to",         "toConfig",   "toDevice"}));
    EXPECT_EQ(record["from"], "COM1");
    EXPECT_EQ(record["to"], "COM2");
    EXPECT_EQ(record["fromDevice"].toString().toStdString(), modules[0]->devicePath());
    EXPECT_EQ(record["ok"], true);
    EXPECT_TRUE(record["error"].isNull());
    EXPECT_EQ(record["toConfig"].toObject()["text"], kChannel110);
    EXPECT_EQ(Count(record, "sent"), 20u);
    EXPECT_EQ(Count(record, "received"), 20u);
    for (const char* key : {"lost", "corrupted", "duplicated", "outOfOrder"})
        EXPECT_EQ(Count(record, key), 0u) << key;
    EXPECT_EQ(record["lossPercent"], 0);
    EXPECT_EQ(record["size"], 32);
    // 9600 8N1 on both sides carries 960 bytes a second; the air's 9600 bits carry more.
    EXPECT_EQ(record["limit"], 960);
    EXPECT_GT(record["goodput"].toDouble(), 0);
    EXPECT_LE(record["goodput"].toDouble(), 960);
    const QJsonObject latency = record["latencyMs"].toObject();
    EXPECT_EQ(latency.keys(), QStringList({"max", "median", "min", "p95"}));
    EXPECT_LE(latency["min"].toDouble(), latency["median"].toDouble());
    EXPECT_LE(latency["median"].toDouble(), latency["p95"].toDouble());
    EXPECT_LE(latency["p95"].toDouble(), latency["max"].toDouble());
    // At least the packet's own time on both UARTs: 32 bytes at 960 a second, twice.
    EXPECT_GT(latency["min"].toDouble(), 2 * 32 / 960.0 * 1000);
}

TEST_F(CliLinkTest, ModulesOnDifferentChannelsAreRefusedNamingBothFrequenciesWithoutSending)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    addOnAir("COM2", kChannel111);

    const CliRun r = run({"link", "COM1", "COM2"});

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("432.99 MHz (400M, channel 110)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("433.29 MHz (400M, channel 111)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--force"), std::string::npos) << r.out;
    // Each module got its read command and nothing more.
    EXPECT_EQ(modules[0]->activity().received().size(), 11u);
    EXPECT_EQ(modules[1]->activity().received().size(), 11u);

    const CliRun json = run({"link", "COM1", "COM2", "--json", "--both"});
    EXPECT_EQ(json.status, 1);
    ASSERT_EQ(json.json().size(), 2u) << json.out;
    for (const QJsonObject& record : json.json()) {
        EXPECT_EQ(record["error"], "channel-mismatch");
        EXPECT_TRUE(record["sent"].isNull());
    }
    EXPECT_NE(json.err.find("433.29 MHz"), std::string::npos) << "said on standard error beside JSON";
}

TEST_F(CliLinkTest, ForcedOntoAnotherChannelEverythingIsLostWithoutAHang)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    addOnAir("COM2", kChannel111);

    const CliRun r = run({"link", "COM1", "COM2", "--force", "--count", "5", "--timeout", "300", "--json"}, 20s);

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("sending anyway"), std::string::npos) << r.err;
    const QJsonObject record = r.json().at(0);
    EXPECT_EQ(record["error"], "loss");
    EXPECT_EQ(Count(record, "sent"), 5u);
    EXPECT_EQ(Count(record, "received"), 0u);
    EXPECT_EQ(Count(record, "lost"), 5u);
    EXPECT_EQ(record["lossPercent"], 100);
    EXPECT_TRUE(record["latencyMs"].isNull());
    EXPECT_EQ(modules[0]->activity().received().size(), 11u + 5 * 32) << "the packets went into COM1's module";
}

struct RateCase {
    const char* name;
    double lossPercent;
    double corruptPercent;
};

void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.name;
}

class CliLinkRateTest : public CliLinkTest, public testing::WithParamInterface<RateCase> {};

// Each packet its own packet on the air (an interval longer than the packet and the pause,
// and air packets no longer than a test packet, so that packets a busy machine sends close
// together are still lost one by one); what did not get through intact agrees with the
// rates within four standard deviations.
// The UARTs are strict: the ports must be opened at the modules' 115200 baud.
TEST_P(CliLinkRateTest, CountsAgreeWithTheRatesOnTheAir)
{
    const RateCase& c = GetParam();
    sim::AirOptions options = QuickAir(c.lossPercent, c.corruptPercent);
    options.packetSize = 32;
    makeAir(options);
    addOnAir("COM1", kFast110, true);
    addOnAir("COM2", kFast110, true);
    constexpr double kCount = 300;

    const CliRun r = run({"link", "COM1", "COM2", "--count", "300", "--interval", "4", "--max-loss", "100",
                          "--air-rate", "0", "--json"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const QJsonObject record = r.json().at(0);
    EXPECT_EQ(Count(record, "sent"), 300u);
    EXPECT_EQ(Count(record, "received") + Count(record, "lost") + Count(record, "corrupted"), 300u) << r.out;
    EXPECT_EQ(Count(record, "duplicated"), 0u);
    EXPECT_EQ(Count(record, "outOfOrder"), 0u);
    // 115200 8N1: 11520 bytes a second, the air not counted.
    EXPECT_EQ(record["limit"], 11520);
    const double p = 1 - (1 - c.lossPercent / 100) * (1 - c.corruptPercent / 100);
    const double notThrough = kCount - static_cast<double>(Count(record, "received"));
    EXPECT_NEAR(notThrough, kCount * p, 4 * std::sqrt(kCount * p * (1 - p)) + 1) << r.out;
    EXPECT_NEAR(record["lossPercent"].toDouble(), 100 * notThrough / kCount, 1e-9);
    if (c.corruptPercent > 0)
        EXPECT_GT(Count(record, "corrupted"), 0u);
    else
        EXPECT_EQ(Count(record, "corrupted"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Air, CliLinkRateTest,
                         testing::Values(RateCase{"Clean", 0, 0}, RateCase{"TwentyPercentLost", 20, 0},
                                         RateCase{"FifteenPercentCorrupted", 0, 15}),
                         [](const testing::TestParamInfo<RateCase>& tested) { return tested.param.name; });

TEST_F(CliLinkTest, MoreLossThanAllowedExitsWithOne)
{
    makeAir(QuickAir(50));
    addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);

    const CliRun r = run({"link", "COM1", "COM2", "--count", "40", "--interval", "4", "--max-loss", "10"});

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("more than the 10 % allowed"), std::string::npos) << r.out;
}

TEST_F(CliLinkTest, BothDirectionsGetARecordEachAndAnEchoCountsNothingTwice)
{
    sim::AirOptions options = QuickAir();
    options.echo = true;
    makeAir(options);
    addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);

    const CliRun r = run({"link", "COM1", "COM2", "--both", "--count", "30", "--json"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<QJsonObject> records = r.json();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["from"], "COM1");
    EXPECT_EQ(records[0]["to"], "COM2");
    EXPECT_EQ(records[1]["from"], "COM2");
    EXPECT_EQ(records[1]["to"], "COM1");
    for (const QJsonObject& record : records) {
        EXPECT_EQ(Count(record, "sent"), 30u);
        EXPECT_EQ(Count(record, "received"), 30u);
        EXPECT_EQ(Count(record, "duplicated"), 0u);
        EXPECT_EQ(Count(record, "corrupted"), 0u);
    }
}

TEST_F(CliLinkTest, AModuleUnpluggedMidTestGivesWhatWasMeasuredAndExitsWithTwo)
{
    makeAir(QuickAir());
    sim::ModuleSimulator& sender = addOnAir("COM1", kFast110);
    sim::ModuleSimulator& receiver = addOnAir("COM2", kFast110);

    const std::unique_ptr<ChildProcess> child
        = start({"link", "COM1", "COM2", "--count", "100000", "--interval", "5", "--json"});
    ASSERT_TRUE(sender.activity().waitForReceived(11 + 10 * 32, 20s)) << "packets are going";
    receiver.stop();
    const CliRun r = finish(*child, 20s);

    EXPECT_EQ(r.status, 2) << r.err;
    const QJsonObject record = r.json().at(0);
    EXPECT_TRUE(record["error"] == "io" || record["error"] == "absent") << r.out;
    EXPECT_GT(Count(record, "sent"), 0u);
    EXPECT_LT(Count(record, "sent"), 100000u);
    EXPECT_GT(Count(record, "received"), 0u);
}

TEST_F(CliLinkTest, CtrlCGivesTheFiguresSoFar)
{
    makeAir(QuickAir());
    sim::ModuleSimulator& sender = addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);

    const std::unique_ptr<ChildProcess> child
        = start({"link", "COM1", "COM2", "--count", "100000", "--interval", "5", "--json"});
    ASSERT_TRUE(sender.activity().waitForReceived(11 + 10 * 32, 20s));
    child->sendSignal(SIGINT);
    const CliRun r = finish(*child, 20s);

    EXPECT_EQ(r.status, 130) << r.err;
    const QJsonObject record = r.json().at(0);
    EXPECT_EQ(record["error"], "interrupted");
    EXPECT_GT(Count(record, "received"), 0u);
    EXPECT_LT(Count(record, "sent"), 100000u);
}

TEST_F(CliLinkTest, ShowsALiveProgressLineOnATerminal)
{
    makeAir(QuickAir());
    addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);

    const CliRun watched
        = run({"link", "COM1", "COM2", "--count", "100", "--interval", "5"}, 30s, ChildProcess::ErrorTo::Terminal);
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_NE(watched.err.find("/100 sent"), std::string::npos) << watched.err;
    EXPECT_NE(watched.out.find("100 sent, 100 received"), std::string::npos) << watched.out;

    const CliRun quiet = run({"link", "COM1", "COM2", "--count", "100", "--interval", "5", "--quiet"}, 30s,
                             ChildProcess::ErrorTo::Terminal);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err.find("/100 sent"), std::string::npos) << quiet.err;
}

TEST_F(CliLinkTest, LogAppendsTheRecordOfEachRun)
{
    makeAir(QuickAir());
    addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);
    const std::string log = (configHome.path() / "link.log").string();

    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(run({"link", "COM1", "COM2", "--count", "5", "--log", log}).status, 0);

    const std::vector<QJsonObject> lines = JsonLines(ReadFile(log));
    ASSERT_EQ(lines.size(), 2u);
    for (const QJsonObject& line : lines) {
        EXPECT_FALSE(line["time"].toString().isEmpty());
        EXPECT_EQ(line["from"], "COM1");
        EXPECT_EQ(Count(line, "received"), 5u);
    }
}

TEST_F(CliLinkTest, AModuleThatDoesNotAnswerItsReadFailsBeforeAnythingIsSent)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    sim::Options silent = Holding(kChannel110);
    silent.faults.silent = true;
    addModule("COM2", silent);

    const CliRun r = run({"link", "COM1", "COM2", "--json", "--timeout", "200"});

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.json().at(0)["error"], "timeout");
    EXPECT_EQ(modules[0]->activity().received().size(), 11u);
}

// A pseudo-terminal keeps no parity: the module's 9600 8E1 is refused, naming what the
// device kept, before anything is sent.
TEST_F(CliLinkTest, ModuleUartSettingsThePortRefusesAreNamedWithWhatItKept)
{
    makeAir();
    addOnAir("COM1", "046E0004080201");
    addOnAir("COM2", "046E0004080201");

    const CliRun r = run({"link", "COM1", "COM2", "--json"});

    EXPECT_EQ(r.status, 2) << r.err;
    const QJsonObject record = r.json().at(0);
    EXPECT_EQ(record["error"], "refused-settings");
    EXPECT_EQ(record["message"],
              "COM1 does not take its module's UART settings, 9600 8E1: asked even parity, the "
              "device keeps no parity.");
    EXPECT_EQ(modules[0]->activity().received().size(), 11u) << "the read command alone";
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string named;
};

TEST_F(CliLinkTest, RefusesWrongArgumentsBeforeTouchingAPort)
{
    makeAir();
    for (const char* name : {"COM1", "COM2", "COM3"})
        addOnAir(name, kChannel110);
    for (const UsageCase& c : std::vector<UsageCase>{
             {"OnePort", {"link", "COM1"}, "two ports"},
             {"ThreePorts", {"link", "COM1", "COM2", "COM3"}, "two ports"},
             {"SamePortTwice", {"link", "COM1", "com1"}, "com1"},
             {"PacketTooSmall", {"link", "COM1", "COM2", "--size", "8"}, "--size"},
             {"NoCount", {"link", "COM1", "COM2", "--count", "0"}, "--count"},
             {"LossOver100", {"link", "COM1", "COM2", "--max-loss", "101"}, "--max-loss"},
             {"BothTakesNoValue", {"link", "COM1", "COM2", "--both=yes"}, "--both"},
             {"NotForRead", {"read", "COM1", "--force"}, "--force"},
         }) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, 64) << c.name;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

} // namespace
