// Modules on a shared air: the air itself with modules of its own, the packets the UART's
// pauses cut, the module's buffers, and simulated modules on real pseudo-terminals talking
// to each other.
#include "sim/Air.h"
#include "sim/ModuleBuffer.h"
#include "sim/ModuleSimulator.h"
#include "sim/PacketCutter.h"
#include "tests/support/SlaveTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

// kChannel111 differs from kChannel110 only in its second byte and kOtherBand only in its first;
// the tests expect a module to hear another only when both bytes match.
constexpr ModuleConfig kChannel110{0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};
constexpr ModuleConfig kChannel111{0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01};
constexpr ModuleConfig kOtherBand{0x08, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};

// The string's characters as bytes, with no terminating zero.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A module as the air sees it, that keeps what it hears.
class Listener : public sim::AirMember {
public:
    explicit Listener(ModuleConfig config)
        : m_config(config)
    {
    }

    ModuleConfig configuration() const override { return m_config; }
    // Appends under the mutex; the tests read heard directly and expect it filled by the time
    // Air::send returns.
    void hear(std::vector<std::uint8_t> packet, sim::SimClock::time_point arrival) override
    {
        const std::lock_guard lock(m_mutex);
        heard.push_back({std::move(packet), arrival});
    }

    std::vector<sim::AirPacket> heard;

private:
    ModuleConfig m_config;
    std::mutex m_mutex;
};

TEST(AirTest, ReachesEveryOtherModuleOnTheSameBandAndChannel)
{
    sim::Air air({});
    Listener sender(kChannel110), same(kChannel110), otherChannel(kChannel111), otherBand(kOtherBand);
    for (Listener* module : {&sender, &same, &otherChannel, &otherBand})
        air.join(*module);
    air.send(sender, Text("hello"), {});
    ASSERT_EQ(same.heard.size(), 1u);
    EXPECT_EQ(same.heard[0].bytes, Text("hello"));
    // The sender does not hear its own packet; echo is an air option tested further down.
    EXPECT_TRUE(sender.heard.empty());
    EXPECT_TRUE(otherChannel.heard.empty());
    EXPECT_TRUE(otherBand.heard.empty());

    // After leave, a send no longer reaches the module, so its count stays at one.
    air.leave(same);
    air.send(sender, Text("again"), {});
    EXPECT_EQ(same.heard.size(), 1u);
}

TEST(AirTest, APacketArrivesAfterItsAirTimeAndTheLatencyAndWaitsForTheChannel)
{
    sim::AirOptions options;
    options.airRate = 8000; // a byte a millisecond
    options.latency = 10ms;
    sim::Air air(options);
    Listener a(kChannel110), b(kChannel110), c(kChannel111), d(kChannel111);
    for (Listener* module : {&a, &b, &c, &d})
        air.join(*module);
    const sim::SimClock::time_point start{};
    air.send(a, Bytes(20, 'x'), start);
    air.send(a, Bytes(5, 'y'), start + 1ms); // ready while the first is still on the air
    air.send(c, Bytes(5, 'z'), start + 1ms); // another channel's air is free
    ASSERT_EQ(b.heard.size(), 2u);
    // 20 bytes take 20 ms on the air from 0, plus 10 ms latency: 30 ms. The second packet waits
    // for the channel until 20 ms, then takes 5 ms and 10 ms latency: 35 ms.
    EXPECT_EQ(b.heard[0].readyAt, start + 30ms);
    EXPECT_EQ(b.heard[1].readyAt, start + 35ms);
    ASSERT_EQ(d.heard.size(), 1u);
    // c's channel is free, so its packet sent at 1 ms arrives at 1 + 5 + 10 = 16 ms.
    EXPECT_EQ(d.heard[0].readyAt, start + 16ms);
}

TEST(AirTest, TellsTheSenderWhenItsPacketIsOffTheAir)
{
    sim::AirOptions options;
    options.airRate = 8000; // a byte a millisecond
    sim::Air air(options);
    Listener a(kChannel110), b(kChannel110);
    air.join(a);
    air.join(b);
    const sim::SimClock::time_point start{};
    // send returns when the packet leaves the air: a's 20 bytes from 0 finish at 20 ms.
    EXPECT_EQ(air.send(a, Bytes(20, 'x'), start), start + 20ms);
    // b's 5 bytes, sent at 1 ms, wait for the channel until 20 ms and finish at 25 ms.
    EXPECT_EQ(air.send(b, Bytes(5, 'y'), start + 1ms), start + 25ms) << "after the channel is free";
}

TEST(ModuleBufferTest, HoldsUpToItsCapacityUntilTheAirHasCarriedTheBytes)
{
    const sim::SimClock::time_point start{};
    // A buffer of three bytes: each take claims one byte's room and fails once all three are
    // claimed.
    sim::ModuleBuffer buffer(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(buffer.take(start)) << i;
    EXPECT_FALSE(buffer.take(start)) << "full";
    // release(2, t) gives back two bytes' room only from t on: at 9 ms nothing is free, and at 10
    // ms exactly two takes succeed.
    buffer.release(2, start + 10ms);
    EXPECT_FALSE(buffer.take(start + 9ms)) << "still on the air";
    EXPECT_TRUE(buffer.take(start + 10ms));
    EXPECT_TRUE(buffer.take(start + 10ms));
    EXPECT_FALSE(buffer.take(start + 11ms));
    // clear frees all room at once, so a take at the start time succeeds again.
    buffer.clear();
    EXPECT_TRUE(buffer.take(start));
}

struct DrawCase {
    const char* name;
    double lossPercent;
    double corruptPercent;
};

void PrintTo(const DrawCase& c, std::ostream* out)
{
    *out << c.name;
}

class AirDrawTest : public testing::TestWithParam<DrawCase> {};

// What two receivers got of many packets from one sender.
struct Heard {
    std::size_t arrived = 0;
    std::size_t corrupted = 0;
    std::vector<std::vector<std::uint8_t>> packets;
};

// Sends count copies of one 16-byte packet to two listeners on the same air and totals what both
// heard; packets are kept in receiver order for comparing runs.
Heard SendMany(const DrawCase& c, std::size_t seed, std::size_t count)
{
    sim::AirOptions options;
    options.lossPercent = c.lossPercent;
    options.corruptPercent = c.corruptPercent;
    options.seed = seed;
    sim::Air air(options);
    Listener sender(kChannel110), first(kChannel110), second(kChannel110);
    for (Listener* module : {&sender, &first, &second})
        air.join(*module);
    const Bytes packet = Text("0123456789abcdef");
    for (std::size_t i = 0; i < count; ++i)
        air.send(sender, packet, {});
    Heard heard;
    for (const Listener* receiver : {&first, &second}) {
        for (const sim::AirPacket& got : receiver->heard) {
            std::size_t changed = 0;
            for (std::size_t i = 0; i < packet.size(); ++i)
                changed += got.bytes[i] != packet[i] ? 1 : 0;
            EXPECT_LE(changed, 1u) << "a corrupted packet has one byte changed";
            EXPECT_EQ(got.bytes.size(), packet.size());
            // With at most one changed byte per packet, the changed-byte total is also the count
            // of corrupted packets.
            heard.corrupted += changed;
            heard.packets.push_back(got.bytes);
        }
    }
    // arrived counts packets across both receivers, out of 2 × count sent.
    heard.arrived = heard.packets.size();
    return heard;
}

// The counts agree with the rates within four standard deviations of the binomial
// distribution, and the same seed draws the same again.
TEST_P(AirDrawTest, DrawsTheRatesFromTheSeed)
{
    const DrawCase& c = GetParam();
    constexpr std::size_t kCount = 4000; // to each of two receivers
    const Heard heard = SendMany(c, 7, kCount);
    const double sent = 2.0 * kCount;
    const double pLoss = c.lossPercent / 100;
    // At 10 % loss over 8000 packets the mean is 7200 and the deviation √720 ≈ 26.8, so the count
    // may be off by about 108. The + 1 keeps a tolerance at 0 % and 100 %, where the deviation is
    // zero.
    EXPECT_NEAR(static_cast<double>(heard.arrived), sent * (1 - pLoss), 4 * std::sqrt(sent * pLoss * (1 - pLoss)) + 1);
    const double arrived = static_cast<double>(heard.arrived);
    const double pCorrupt = c.corruptPercent / 100;
    // Corruption is measured against the packets that arrived, since only those can show a change.
    EXPECT_NEAR(static_cast<double>(heard.corrupted), arrived * pCorrupt,
                4 * std::sqrt(arrived * pCorrupt * (1 - pCorrupt)) + 1);
    // A second run with seed 7 must give every packet again, corrupted bytes included, in the same
    // order.
    EXPECT_EQ(SendMany(c, 7, kCount).packets, heard.packets);
}

INSTANTIATE_TEST_SUITE_P(Rates, AirDrawTest,
                         testing::Values(DrawCase{"Clean", 0, 0}, DrawCase{"TenPercentLost", 10, 0},
                                         DrawCase{"HalfLost", 50, 0}, DrawCase{"AllLost", 100, 0},
                                         DrawCase{"FivePercentCorrupted", 0, 5}, DrawCase{"LostAndCorrupted", 20, 20}),
                         [](const testing::TestParamInfo<DrawCase>& tested) { return tested.param.name; });

TEST(AirTest, AnotherSeedDrawsOtherwise)
{
    // Half the packets corrupted, so two seeds are expected to differ somewhere among 400 heard
    // packets.
    const DrawCase c{"", 0, 50};
    EXPECT_NE(SendMany(c, 1, 200).packets, SendMany(c, 2, 200).packets);
}

struct CutCase {
    const char* name;
    std::vector<int> gapsInByteTimes; // before each byte after the first
    std::size_t packetSize;
    // The expected sizes in order, the last one from takeQuiet where bytes remain.
    std::vector<std::size_t> packetSizes;
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class PacketCutterTest : public testing::TestWithParam<CutCase> {};

TEST_P(PacketCutterTest, CutsAtTheSizeAndAtAPause)
{
    const CutCase& c = GetParam();
    constexpr auto kByteTime = 1ms;
    constexpr auto kPause = 3 * kByteTime;
    sim::PacketCutter cutter;
    std::vector<std::size_t> sizes;
    sim::SimClock::time_point at{};
    for (std::size_t i = 0; i <= c.gapsInByteTimes.size(); ++i) {
        // The first byte comes at one byte time, each later one its gap after the one before. In
        // AGapAsLongAsThePause the bytes come at 1, 2, 6 and 7 ms; the cutter cuts after two and
        // takeQuiet yields the other two.
        at += kByteTime * (i == 0 ? 1 : c.gapsInByteTimes[i - 1]);
        // add returns the packets the new byte completes, by reaching packetSize or after a pause,
        // possibly none.
        for (const sim::AirPacket& packet : cutter.add({static_cast<std::uint8_t>(i), at}, c.packetSize, kPause))
            sizes.push_back(packet.bytes.size());
    }
    // One microsecond short of the pause after the last byte nothing is due; at the pause exactly
    // the rest comes, stamped ready at that time.
    EXPECT_FALSE(cutter.takeQuiet(at + kPause - 1us));
    // When add already cut the last packet, as in ExactlyFull, nothing remains and this branch is
    // skipped.
    if (const std::optional<sim::AirPacket> last = cutter.takeQuiet(at + kPause)) {
        EXPECT_EQ(last->readyAt, at + kPause);
        sizes.push_back(last->bytes.size());
    }
    EXPECT_EQ(sizes, c.packetSizes);
    // Once everything is taken the cutter keeps no pending deadline.
    EXPECT_FALSE(cutter.quietDeadline());
}

// FullPacketsThenTheRest: seven back-to-back bytes with packetSize 3 give 3 and 3 from add and 1
// from takeQuiet; PausesBetweenSingleBytes puts bytes at 1, 6 and 11 ms, each alone.
INSTANTIATE_TEST_SUITE_P(Packets, PacketCutterTest,
                         testing::Values(CutCase{"OneByte", {}, 64, {1}}, CutCase{"BackToBack", {1, 1, 1, 1}, 64, {5}},
                                         CutCase{"FullPacketsThenTheRest", {1, 1, 1, 1, 1, 1}, 3, {3, 3, 1}},
                                         CutCase{"ExactlyFull", {1, 1}, 3, {3}},
                                         CutCase{"AGapShorterThanThePause", {2, 2}, 64, {3}},
                                         CutCase{"AGapAsLongAsThePause", {1, 4, 1}, 64, {2, 2}},
                                         CutCase{"PausesBetweenSingleBytes", {5, 5}, 64, {1, 1, 1}}),
                         [](const testing::TestParamInfo<CutCase>& tested) { return tested.param.name; });

// Simulated modules on one air, each with the program's end of its line open.
class SharedAirTest : public testing::Test {
protected:
    // Starts a simulated module on the shared air and opens the program's end of its line; module
    // i pairs with ports[i].
    void addModule(const ModuleConfig& config, bool strictUart = false)
    {
        sim::Options options;
        options.config = config;
        options.air = &air;
        options.strictUart = strictUart;
        auto& module = modules.emplace_back(std::make_unique<sim::ModuleSimulator>(options));
        // ASSERT_* returns only from this helper: the test is marked failed but goes on.
        ASSERT_TRUE(module->start()) << module->startError().message();
        ports.push_back(std::make_unique<SlaveTerminal>(module->devicePath()));
        ASSERT_TRUE(ports.back()->isOpen());
    }

    sim::AirOptions airOptions;
    // Declared after airOptions so they are initialized before air reads them; putting air first
    // would hand Air uninitialized options.
    sim::Air air{airOptions};
    std::deque<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::deque<std::unique_ptr<SlaveTerminal>> ports;
};

TEST_F(SharedAirTest, DataCrossesToTheModulesOnTheSameChannelOnlyAndDoesNotEcho)
{
    addModule(kChannel110);
    addModule(kChannel110);
    addModule(kChannel110);
    addModule(kChannel111);
    // Both other modules on the channel get all 12 bytes; the one on kChannel111 gets nothing
    // within 200 ms.
    ports[0]->send(Text("over the air"));
    EXPECT_EQ(ports[1]->receive(12, 2s), Text("over the air"));
    EXPECT_EQ(ports[2]->receive(12, 2s), Text("over the air"));
    EXPECT_EQ(ports[3]->receiveUntilQuiet(200ms), Bytes());
    // The sender gets no echo while other modules share its channel; compare
    // AModuleAloneOnTheAirEchoes.
    EXPECT_EQ(ports[0]->receiveUntilQuiet(50ms), Bytes());

    // Any module can answer: ports[2]'s bytes reach both others.
    ports[2]->send(Text("back"));
    EXPECT_EQ(ports[0]->receive(4, 2s), Text("back"));
    EXPECT_EQ(ports[1]->receive(4, 2s), Text("back"));
}

TEST_F(SharedAirTest, AConfigToAnotherChannelMovesTheModuleAtOnce)
{
    addModule(kChannel110);
    addModule(kChannel110);
    // The seven bytes between the 0x02 0x31 0xC0 lead and the closing 0x03 are kChannel111's
    // configuration; the module answers OK!.
    const Bytes writeChannel111{0x02, 0x31, 0xC0, 0x04, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03};
    ports[1]->send(writeChannel111);
    EXPECT_EQ(ports[1]->receive(3, 2s), Text("OK!"));
    // Sent only after OK! arrived, so the move has happened and ports[1] hears nothing.
    ports[0]->send(Text("anyone?"));
    EXPECT_EQ(ports[1]->receiveUntilQuiet(200ms), Bytes());

    // The same frame with kChannel110's bytes moves it back, and the next send gets through.
    const Bytes writeChannel110{0x02, 0x31, 0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03};
    ports[1]->send(writeChannel110);
    EXPECT_EQ(ports[1]->receive(3, 2s), Text("OK!"));
    ports[0]->send(Text("anyone?"));
    EXPECT_EQ(ports[1]->receive(7, 2s), Text("anyone?"));
}

TEST_F(SharedAirTest, AModuleAloneOnTheAirEchoes)
{
    // With no other module on its channel, the test expects the sender to get its own bytes back.
    addModule(kChannel110);
    ports[0]->send(Text("alone"));
    EXPECT_EQ(ports[0]->receive(5, 2s), Text("alone"));
}

TEST(SharedAirEchoTest, EchoesToo)
{
    sim::AirOptions options;
    // echo makes the sender hear itself even beside another module; both use default options and
    // so share a configuration.
    options.echo = true;
    sim::Air air(options);
    sim::Options moduleOptions;
    moduleOptions.air = &air;
    sim::ModuleSimulator a(moduleOptions), b(moduleOptions);
    ASSERT_TRUE(a.start() && b.start());
    SlaveTerminal portA(a.devicePath()), portB(b.devicePath());
    portA.send(Text("both"));
    EXPECT_EQ(portA.receive(4, 2s), Text("both"));
    EXPECT_EQ(portB.receive(4, 2s), Text("both"));
}

// Whether the bytes of part are in whole in the same order: what a buffer dropped leaves
// the rest as it came.
bool InOrderWithin(const Bytes& part, const Bytes& whole)
{
    // Greedy subsequence check: each byte of part is sought after the match of the one before, so
    // gaps are allowed but no reordering.
    auto at = whole.begin();
    for (const std::uint8_t byte : part) {
        at = std::find(at, whole.end(), byte);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

// Two modules with small buffers on one air, and what each told of what it dropped.
class ModuleBufferOnAirTest : public testing::Test {
protected:
    void start(sim::AirOptions options)
    {
        // Buffer and packet size are always set here, so only rate and latency come from the
        // caller.
        options.bufferSize = kBuffer;
        options.packetSize = 16; // four packets fill the buffer
        air = std::make_unique<sim::Air>(options);
        for (int i = 0; i < 2; ++i) {
            sim::Options moduleOptions;
            moduleOptions.air = air.get();
            // The lock pairs with the one taken before told is read at the end of a test.
            moduleOptions.onDropped = [this](const sim::Dropped& dropped) {
                const std::lock_guard lock(toldMutex);
                told.push_back(dropped);
            };
            modules.push_back(std::make_unique<sim::ModuleSimulator>(moduleOptions));
            ASSERT_TRUE(modules.back()->start());
            ports.push_back(std::make_unique<SlaveTerminal>(modules.back()->devicePath()));
        }
    }
    // The bytes a module dropped, as it told of them, from that side.
    static std::size_t Sum(const std::vector<sim::Dropped>& dropped, sim::Dropped::From from)
    {
        std::size_t sum = 0;
        for (const sim::Dropped& d : dropped)
            sum += d.from == from ? d.bytes : 0;
        return sum;
    }

    static constexpr std::size_t kBuffer = 64;
    std::unique_ptr<sim::Air> air;
    std::deque<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::deque<std::unique_ptr<SlaveTerminal>> ports;
    std::mutex toldMutex;
    std::vector<sim::Dropped> told;
};

Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    // Values 0 to 250 repeating, so a 300-byte run starts over after 251 bytes.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

// Data that comes faster than one side carries it on: which module drops it, and where.
struct OverflowCase {
    const char* name;
    std::size_t airRate;
    std::chrono::milliseconds latency;
    speed_t receivingLine;
    std::size_t count;
    sim::Dropped::From from; // the sending module's UART side, or the receiving one's air side
};

void PrintTo(const OverflowCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModuleBufferOverflowTest : public ModuleBufferOnAirTest, public testing::WithParamInterface<OverflowCase> {};

TEST_P(ModuleBufferOverflowTest, WhatOverflowsIsDroppedAndToldAndTheRestComesInOrder)
{
    const OverflowCase& c = GetParam();
    sim::AirOptions options;
    options.airRate = c.airRate;
    options.latency = c.latency;
    start(options);
    // The sending line always runs at 115200; only the receiving line varies.
    ports[0]->setSpeed(B115200);
    ports[1]->setSpeed(c.receivingLine);
    const Bytes sent = Counting(c.count);
    ports[0]->send(sent);

    const Bytes received = ports[1]->receiveUntilQuiet(500ms);
    // Uart drops are counted at the sender, modules[0]; Air drops at the receiver, modules[1].
    const std::size_t dropping = c.from == sim::Dropped::From::Uart ? 0 : 1;
    // Its activity is read only after stop, so the sum and the later told check see the same
    // drops.
    modules[dropping]->stop();
    const std::size_t dropped = Sum(modules[dropping]->activity().dropped(), c.from);
    // Each sent byte is either received or counted as dropped by that one module.
    EXPECT_EQ(received.size() + dropped, sent.size());
    EXPECT_GE(received.size(), kBuffer) << "the buffer's worth gets through";
    // Less than half arrives, so the overflow really happened.
    EXPECT_LT(received.size(), sent.size() / 2);
    EXPECT_TRUE(InOrderWithin(received, sent));
    // The other module drops nothing.
    EXPECT_TRUE(modules[1 - dropping]->activity().dropped().empty());
    const std::lock_guard lock(toldMutex);
    EXPECT_EQ(Sum(told, c.from), dropped) << "every dropped byte is told of";
}

// In the first case 1000 bytes arrive in about 87 ms while the air moves about 87 bytes; the
// second hands 300 bytes to a line that needs 2.5 s for them.
INSTANTIATE_TEST_SUITE_P(
    Sides, ModuleBufferOverflowTest,
    testing::Values(
        // 1000 bytes in at 115200 baud take 87 ms; the air carries 1000 bytes a second.
        OverflowCase{"TheUartBringsMoreThanTheAirCarries", 8000, 10ms, B115200, 1000, sim::Dropped::From::Uart},
        // A quick air brings 300 bytes at once; a UART at 1200 baud sends 120 a second.
        OverflowCase{"TheAirBringsMoreThanTheUartSendsOn", 500000, 1ms, B1200, 300, sim::Dropped::From::Air}),
    [](const testing::TestParamInfo<OverflowCase>& tested) { return tested.param.name; });

TEST_F(ModuleBufferOnAirTest, WhatTheAirCarriesDropsNothing)
{
    sim::AirOptions options;
    options.airRate = 19200;
    start(options);
    // The test expects no drops on either side and all 300 bytes exact and in order within 5 s.
    const Bytes sent = Counting(300); // at 9600 baud, half the air's rate
    ports[0]->send(sent);
    EXPECT_EQ(ports[1]->receive(sent.size(), 5s), sent);
    EXPECT_TRUE(modules[0]->activity().dropped().empty());
    EXPECT_TRUE(modules[1]->activity().dropped().empty());
}

// The program's line against the sending module's UART when that UART is strict; the
// receiving side matches.
struct UartCase {
    const char* name;
    std::uint8_t senderBaudCode;
    speed_t senderLine;
    Bytes expected;
};

void PrintTo(const UartCase& c, std::ostream* out)
{
    *out << c.name;
}

class StrictUartTest : public SharedAirTest, public testing::WithParamInterface<UartCase> {};

TEST_P(StrictUartTest, DataAtOtherSettingsArrivesGarbledOrNotAtAll)
{
    const UartCase& c = GetParam();
    ModuleConfig sender = kChannel110;
    // Only the sender's UART code changes; the receiver keeps kChannel110's, and both UARTs are
    // strict.
    sender[BaudCodeField] = c.senderBaudCode;
    addModule(sender, true);
    addModule(kChannel110, true);
    ports[0]->setSpeed(c.senderLine);
    ports[0]->send(Text("AB"));
    // Equal rates give the text, RateClose gives other bytes of the same count, and RateFarOff
    // gives none.
    EXPECT_EQ(ports[1]->receiveUntilQuiet(300ms), c.expected);

    // Read and Config still work at 9600 8N1, whatever the module's UART.
    ports[0]->setSpeed(B9600);
    ports[0]->send({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
    // Only the reply's length, 8 bytes, is checked.
    EXPECT_EQ(ports[0]->receive(8, 2s).size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Settings, StrictUartTest,
                         testing::Values(UartCase{"SameSettings", 0x0A, B115200, Text("AB")},
                                         UartCase{"RateClose", 0x09, B57600, Bytes{0xA0, 0xA1}}, // module at 76800
                                         UartCase{"RateFarOff", 0x0A, B9600, Bytes()}),
                         [](const testing::TestParamInfo<UartCase>& tested) { return tested.param.name; });

TEST_F(SharedAirTest, AStrictUartHandsNothingToALineAtARateFarOff)
{
    addModule(kChannel110, true);
    addModule(kChannel110, true);
    // ports[1] moves to 4800 while its module keeps kChannel110's UART setting, so the receiving
    // module's strict UART passes nothing on.
    ports[1]->setSpeed(B4800);
    ports[0]->send(Text("AB"));
    EXPECT_EQ(ports[1]->receiveUntilQuiet(300ms), Bytes());
}

} // namespace
