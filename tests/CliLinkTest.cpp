// tavrin-cli link between two simulated modules on a shared air: the refusal of modules on
// different channels, clean, lossy and corrupting runs, both directions, an echoing module,
// the ceilings the goodput is held against, an overloaded air, an unplugged module, Ctrl+C,
// the progress line, the JSON records, the log and the arguments.
#include "tests/support/CliFixture.h"

#include <QJsonArray>

#include <cmath>
#include <csignal>
#include <regex>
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

// Every percentage the text shows, as whole numbers.
std::vector<int> Percentages(const std::string& text)
{
    std::vector<int> found;
    const std::regex percentage(R"(\((\d+) %\))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), percentage); match != std::sregex_iterator();
         ++match)
        found.push_back(std::stoi((*match)[1]));
    return found;
}

// The keys of a record's figures, null when no packet went.
const char* const kFigures[]
    = {"sent",        "received",  "inFlight", "lost",  "corrupted",   "duplicated",    "outOfOrder",
       "lossPercent", "latencyMs", "goodput",  "limit", "limitShared", "bothDirections"};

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
              QStringList({"bothDirections", "corrupted",   "detail",  "duplicated", "error",     "from",
                           "fromConfig",     "fromDevice",  "goodput", "inFlight",   "latencyMs", "limit",
                           "limitShared",    "lossPercent", "lost",    "message",    "ms",        "ok",
                           "outOfOrder",     "received",    "sent",    "size",       "step",      "to",
                           "toConfig",       "toDevice"}));
    EXPECT_EQ(record["from"], "COM1");
    EXPECT_EQ(record["to"], "COM2");
    EXPECT_EQ(record["fromDevice"].toString().toStdString(), modules[0]->devicePath());
    EXPECT_EQ(record["ok"], true);
    EXPECT_TRUE(record["error"].isNull());
    EXPECT_EQ(record["toConfig"].toObject()["text"], kChannel110);
    EXPECT_EQ(Count(record, "sent"), 20u);
    EXPECT_EQ(Count(record, "received"), 20u);
    for (const char* key : {"inFlight", "lost", "corrupted", "duplicated", "outOfOrder"})
        EXPECT_EQ(Count(record, key), 0u) << key;
    EXPECT_EQ(record["lossPercent"], 0);
    EXPECT_EQ(record["size"], 32);
    // 9600 8N1 on both sides carries 960 bytes a second; the air's 9600 bits carry more.
    EXPECT_EQ(record["limit"], 960);
    EXPECT_EQ(record["limitShared"], false);
    EXPECT_TRUE(record["bothDirections"].isNull()) << "one direction";
    EXPECT_TRUE(record["step"].isNull());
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
    // Two decimals: 31 of 300 is 10.33.
    EXPECT_EQ(record["lossPercent"].toDouble(), std::round(10000 * notThrough / kCount) / 100) << r.out;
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
    const std::string receiverDevice = receiver.devicePath();
    receiver.stop();
    const CliRun r = finish(*child, 20s);

    EXPECT_EQ(r.status, 2) << r.err;
    const QJsonObject record = r.json().at(0);
    EXPECT_TRUE(record["error"] == "io" || record["error"] == "absent") << r.out;
    EXPECT_EQ(record["step"], "link");
    EXPECT_EQ(record["detail"], "device-lost");
    EXPECT_EQ(record["message"].toString().toStdString(),
              "The device " + receiverDevice + " went away during the link test.");
    EXPECT_GT(Count(record, "sent"), 0u);
    EXPECT_LT(Count(record, "sent"), 100000u);
    EXPECT_GT(Count(record, "received"), 0u);
    // On a clean air nothing is lost: what had not come when the module went may still have been on its way.
    EXPECT_EQ(Count(record, "lost"), 0u) << r.out;
    EXPECT_EQ(Count(record, "received") + Count(record, "inFlight"), Count(record, "sent")) << r.out;
    EXPECT_EQ(record["lossPercent"], 0);
}

// The packets still on their way when Ctrl+C comes are in flight, not lost: on a clean air,
// both ways, every packet whose fate is known came.
TEST_F(CliLinkTest, CtrlCGivesTheFiguresSoFarWithThePacketsOnTheirWayInFlight)
{
    // Each run on modules of its own: nothing of one run is still on its way in the next.
    const auto interrupted = [&](const std::vector<std::string>& format) {
        links.clear();
        modules.clear();
        makeAir(QuickAir());
        sim::ModuleSimulator& sender = addOnAir("COM1", kFast110);
        addOnAir("COM2", kFast110);
        std::vector<std::string> arguments{"link",   "COM1",       "COM2", "--both",     "--count",
                                           "100000", "--interval", "5",    "--air-rate", "0"};
        arguments.insert(arguments.end(), format.begin(), format.end());
        const std::unique_ptr<ChildProcess> child = start(arguments);
        EXPECT_TRUE(sender.activity().waitForReceived(11 + 10 * 32, 20s));
        child->sendSignal(SIGINT);
        return finish(*child, 20s);
    };

    const CliRun r = interrupted({"--json"});
    EXPECT_EQ(r.status, 130) << r.err;
    ASSERT_EQ(r.json().size(), 2u) << r.out;
    for (const QJsonObject& record : r.json()) {
        EXPECT_EQ(record["error"], "interrupted");
        EXPECT_GT(Count(record, "received"), 0u);
        EXPECT_LT(Count(record, "sent"), 100000u);
        EXPECT_EQ(Count(record, "lost"), 0u) << r.out;
        EXPECT_EQ(Count(record, "received") + Count(record, "inFlight"), Count(record, "sent")) << r.out;
        EXPECT_EQ(record["lossPercent"], 0) << r.out;
    }

    const CliRun text = interrupted({});
    EXPECT_EQ(text.status, 130) << text.err;
    const std::regex direction(R"((\d+) sent, (\d+) received, (?:(\d+) in flight, )?0 lost.*\((.*)\))");
    std::size_t directions = 0;
    for (auto match = std::sregex_iterator(text.out.begin(), text.out.end(), direction);
         match != std::sregex_iterator(); ++match, ++directions) {
        // The loss over the packets whose fate is known, when some are in flight.
        const std::string known = std::to_string(std::stoul((*match)[1]) - std::stoul("0" + (*match)[3].str()));
        EXPECT_EQ((*match)[4],
                  (*match)[3].matched ? "loss 0.0 % of the " + known + " whose fate is known"
                                      : std::string("loss 0.0 %"))
            << text.out;
    }
    EXPECT_EQ(directions, 2u) << text.out;
    EXPECT_NE(text.out.find("interrupted; the figures so far."), std::string::npos) << text.out;
}

// Told the air is slower than it is, and sending faster than that, a run measures more than
// the ceiling: no percentage above 100, but a question about the air rate.
TEST_F(CliLinkTest, AGoodputBeyondItsCeilingQuestionsTheAirRate)
{
    makeAir(QuickAir());
    addOnAir("COM1", kFast110);
    addOnAir("COM2", kFast110);

    const CliRun r = run({"link", "COM1", "COM2", "--both", "--count", "100", "--interval", "4"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("more than the ceiling of 1200 bytes/s the UARTs and --air-rate set: is --air-rate too low?"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("more than the air's 1200 bytes/s that --air-rate sets: is --air-rate too low?"),
              std::string::npos)
        << r.out;
    for (const int percentage : Percentages(r.out))
        EXPECT_LE(percentage, 100) << r.out;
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

struct RefusedCase {
    const char* name;
    const char* config;
    const char* message;
};

// A pseudo-terminal keeps neither parity nor a ninth data bit: the module's UART settings
// are refused, naming what the device kept, before anything is sent, and a run that never
// sent has no figures, in either direction.
TEST_F(CliLinkTest, ModuleUartSettingsThePortRefusesAreNamedWithWhatItKeptAndGiveNoFigures)
{
    makeAir();
    for (const RefusedCase& c : std::vector<RefusedCase>{
             {"EvenParity", "046E0004080201",
              "COM1 does not take its module's UART settings, 9600 8E1: asked even parity, the device keeps no "
              "parity."},
             {"NineDataBits", "046E0004090001",
              "COM1 does not take its module's UART settings, 9600 9N1: asked 9 data bits, the device keeps 8 data "
              "bits."},
         }) {
        links.clear();
        modules.clear();
        addOnAir("COM1", c.config);
        addOnAir("COM2", c.config);

        const CliRun r = run({"link", "COM1", "COM2", "--both", "--json"});

        EXPECT_EQ(r.status, 2) << c.name << r.err;
        ASSERT_EQ(r.json().size(), 2u) << c.name << r.out;
        for (const QJsonObject& record : r.json()) {
            EXPECT_EQ(record["error"], "refused-settings") << c.name;
            EXPECT_EQ(record["step"], "open") << c.name;
            EXPECT_EQ(record["message"], c.message) << c.name;
            for (const char* figure : kFigures)
                EXPECT_TRUE(record[figure].isNull()) << c.name << ": " << figure;
        }
        EXPECT_EQ(modules[0]->activity().received().size(), 11u) << c.name << ": the read command alone";

        const CliRun text = run({"link", "COM1", "COM2"});
        EXPECT_EQ(text.out, std::string("COM1 → COM2: ") + c.message + "\n") << c.name;
    }
}

// The UARTs of a pair of modules (baud codes), one way or both, at the simulator's and the
// tool's air of 9600 bits a second (1200 bytes): what each direction's goodput is held
// against, and whether that ceiling is its own.
struct CeilingCase {
    const char* name;
    const char* first;
    const char* second;
    bool both;
    int limit;
    bool shared;
};

void PrintTo(const CeilingCase& c, std::ostream* out)
{
    *out << c.name;
}

class CliLinkCeilingTest : public CliLinkTest, public testing::WithParamInterface<CeilingCase> {};

// No figure exceeds what it is held against, and sending as fast as the link carries drops
// nothing in the modules' buffers.
TEST_P(CliLinkCeilingTest, NoGoodputExceedsItsCeiling)
{
    const CeilingCase& c = GetParam();
    makeAir();
    addOnAir("COM1", c.first);
    addOnAir("COM2", c.second);
    std::vector<std::string> arguments{"link", "COM1", "COM2", "--count", "20", "--json"};
    if (c.both)
        arguments.push_back("--both");

    const CliRun r = run(arguments, 60s);

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<QJsonObject> records = r.json();
    ASSERT_EQ(records.size(), c.both ? 2u : 1u) << r.out;
    for (const QJsonObject& record : records) {
        EXPECT_EQ(record["limit"], c.limit) << r.out;
        EXPECT_EQ(record["limitShared"], c.shared) << r.out;
        EXPECT_GT(record["goodput"].toDouble(), 0) << r.out;
        EXPECT_LE(record["goodput"].toDouble(), record["limit"].toDouble()) << r.out;
        EXPECT_EQ(Count(record, "received"), 20u) << r.out;
        const QJsonObject both = record["bothDirections"].toObject();
        EXPECT_EQ(both.isEmpty(), !c.both) << r.out;
        if (c.both) {
            EXPECT_EQ(both["limit"], 1200) << r.out;
            EXPECT_LE(both["goodput"].toDouble(), 1200) << r.out;
            EXPECT_GE(both["goodput"].toDouble(), record["goodput"].toDouble()) << r.out;
        }
    }
    for (const auto& module : modules)
        EXPECT_TRUE(module->activity().dropped().empty()) << "paced to what the link carries";
}

INSTANTIATE_TEST_SUITE_P(
    UartPairs, CliLinkCeilingTest,
    testing::Values(CeilingCase{"Equal9600OneWay", "046E0004080001", "046E0004080001", false, 960, false},
                    CeilingCase{"Equal9600BothWays", "046E0004080001", "046E0004080001", true, 960, true},
                    CeilingCase{"Unequal9600And19200OneWay", "046E0004080001", "046E0005080001", false, 960, false},
                    CeilingCase{"Unequal19200And9600BothWays", "046E0005080001", "046E0004080001", true, 960, true},
                    // 240 bytes a second each way: the air carries both.
                    CeilingCase{"Slow2400BothWays", "046E0002080001", "046E0002080001", true, 240, false},
                    CeilingCase{"Unequal2400And115200OneWay", "046E000A080001", "046E0002080001", false, 240, false},
                    // The air is the ceiling.
                    CeilingCase{"Fast115200OneWay", "046E000A080001", "046E000A080001", false, 1200, false},
                    CeilingCase{"Fast115200BothWays", "046E000A080001", "046E000A080001", true, 1200, true}),
    [](const testing::TestParamInfo<CeilingCase>& tested) { return tested.param.name; });

TEST_F(CliLinkTest, BothWaysOnASharedAirGiveNoPercentagePerDirectionAndOneForTheTwoTogether)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    addOnAir("COM2", kChannel110);

    const CliRun r = run({"link", "COM1", "COM2", "--both", "--count", "20"});

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("(at most 960 bytes/s; the air is shared: see both directions)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("bytes/s of 960 bytes/s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("both directions: goodput "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" bytes/s of the air's 1200 bytes/s ("), std::string::npos) << r.out;
    const std::vector<int> percentages = Percentages(r.out);
    ASSERT_EQ(percentages.size(), 1u) << r.out;
    EXPECT_LE(percentages[0], 100) << r.out;
}

// An interval the air cannot keep up with both ways: said before anything is sent, and
// the modules drop what their buffers cannot hold.
TEST_F(CliLinkTest, AnIntervalThatOffersMoreThanTheAirCarriesIsToldBeforeSending)
{
    makeAir();
    addOnAir("COM1", kChannel110);
    addOnAir("COM2", kChannel110);

    const CliRun r = run({"link", "COM1", "COM2", "--both", "--count", "60", "--interval", "10", "--max-loss", "100",
                          "--timeout", "300", "--json"},
                         60s);

    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.err.find("the two directions together offer 1920 bytes/s, more than the 1200 bytes/s the air "
                         "carries: packets queue in the modules, whose buffers drop what overflows"),
              std::string::npos)
        << r.err;
    std::size_t dropped = 0;
    for (const auto& module : modules)
        for (const sim::Dropped& d : module->activity().dropped())
            dropped += d.bytes;
    EXPECT_GT(dropped, 0u) << r.out;
    for (const QJsonObject& record : r.json())
        EXPECT_LE(record["goodput"].toDouble(), record["limit"].toDouble()) << r.out;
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
             {"PacketTooSmall",
              {"link", "COM1", "COM2", "--size", "8"},
              "--size: “8” is out of range; allowed: 9 to 4096"},
             {"SizeNotANumber", {"link", "COM1", "COM2", "--size", "abc"}, "--size: “abc” is not a whole number"},
             {"CountWithDecimals", {"link", "COM1", "COM2", "--count", "1.5"}, "“1.5” is not a whole number"},
             {"NoCount", {"link", "COM1", "COM2", "--count", "0"}, "“0” is out of range; allowed: 1 to 1000000"},
             {"CountHuge", {"link", "COM1", "COM2", "--count", "99999999999999999999"}, "allowed: 1 to 1000000"},
             {"AirRateTooFast", {"link", "COM1", "COM2", "--air-rate", "2000001"}, "allowed: 0 to 2000000"},
             {"LossOver100", {"link", "COM1", "COM2", "--max-loss", "101"}, "--max-loss"},
             {"LossNotANumber",
              {"link", "COM1", "COM2", "--max-loss", "some"},
              "“some” is not a number; allowed: 0 to 100"},
             {"BothTakesNoValue", {"link", "COM1", "COM2", "--both=yes"}, "--both"},
             {"NotForRead", {"read", "COM1", "--force"}, "--force"},
         }) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, 64) << c.name;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

TEST_F(CliLinkTest, HelpSaysWhatLinkGivesAndNamesEveryFormOfPort)
{
    const CliRun r = run({"link", "--help"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* said : {"one record per direction", "one JSON object per direction per line",
                             "append one JSON line per direction to FILE", "rfc2217://HOST:PORT"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    for (const char* unsaid : {"per port", "Several ports"})
        EXPECT_EQ(r.out.find(unsaid), std::string::npos) << unsaid << "\n" << r.out;
}

} // namespace
