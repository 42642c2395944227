// The link test's packets: made, and found again in what a line delivers.
#include "link/LinkPacket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using linktest::Arrival;
using linktest::MakePacket;
using linktest::Origin;
using linktest::PacketReader;
using Bytes = std::vector<std::uint8_t>;

// The size the reader is built for, and the default size of every test packet.
constexpr std::size_t kSize = 32;

Bytes Packet(std::uint32_t sequence, Origin origin = Origin::A, std::size_t size = kSize)
{
    return MakePacket(origin, sequence, size);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Flips bit 4 of one byte, for example 0x7E becomes 0x6E. at must lie inside the packet.
Bytes Changed(Bytes bytes, std::size_t at)
{
    bytes[at] ^= 0x10;
    return bytes;
}

// Keeps only the first keep bytes, leaving a packet that stops partway.
Bytes Cut(Bytes bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// What the reader made of the arrivals: a sequence number for a packet, -1 for a corrupted one.
std::vector<long> Read(const Bytes& line, std::size_t pieceSize)
{
    // The line is fed in pieces of pieceSize bytes, with a shorter last piece: 32 bytes in pieces
    // of 7 go in as 7, 7, 7, 7 and 4. Arrivals are collected in the order add returns them.
    PacketReader reader(Origin::A, kSize);
    std::vector<long> found;
    for (std::size_t at = 0; at < line.size(); at += pieceSize) {
        const std::size_t count = std::min(pieceSize, line.size() - at);
        for (const Arrival& arrival : reader.add(line.data() + at, count))
            found.push_back(arrival.kind == Arrival::Kind::Packet ? static_cast<long>(arrival.sequence) : -1);
    }
    return found;
}

// Byte layout: start bytes 0x7E 0xA5, the origin letter, then the sequence low byte first
// (0x01020304 is stored as 04 03 02 01). The payload that follows stays in 0x20 to 0x7D, so it
// never holds 0x7E. The loop stops two bytes short of the end, where the checksum sits.
TEST(LinkPacketTest, HasItsSizeTheStartAndAPrintablePayload)
{
    for (const std::size_t size : {linktest::kSmallestPacket, kSize, std::size_t{1000}}) {
        const Bytes packet = Packet(0x01020304, Origin::B, size);
        ASSERT_EQ(packet.size(), size);
        EXPECT_EQ(packet[0], 0x7E);
        EXPECT_EQ(packet[1], 0xA5);
        EXPECT_EQ(packet[2], 'B');
        EXPECT_EQ((Bytes{packet.begin() + 3, packet.begin() + 7}), (Bytes{0x04, 0x03, 0x02, 0x01}));
        for (std::size_t i = 7; i + 2 < size; ++i)
            EXPECT_TRUE(packet[i] >= 0x20 && packet[i] < 0x7E) << i;
    }
    // A size below the smallest is raised to it.
    EXPECT_EQ(Packet(1, Origin::A, 2).size(), linktest::kSmallestPacket);
}

TEST(LinkPacketTest, ChecksumIsTheCcittCrcOfTheStandardCheckString)
{
    const std::string check = "123456789";
    // 0x29B1 is the published check value of CRC-16/CCITT starting from 0xFFFF, the variant often
    // called CCITT-FALSE.
    EXPECT_EQ(linktest::Crc16(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x29B1);
}

struct ReadCase {
    const char* name;
    Bytes line;
    std::vector<long> found;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class PacketReaderTest : public testing::TestWithParam<ReadCase> {};

// The same in one piece, byte by byte, and in pieces of seven.
TEST_P(PacketReaderTest, FindsThePacketsWhateverPiecesTheyComeIn)
{
    const ReadCase& c = GetParam();
    for (const std::size_t piece : {c.line.size() + 1, std::size_t{1}, std::size_t{7}})
        EXPECT_EQ(Read(c.line, piece), c.found) << "pieces of " << piece;
}

// The reader reports duplicates and out-of-order packets just as they come. A packet with a
// changed start byte is not found at all, while a bad payload or checksum is reported as -1. A cut
// packet reports -1 once the next start follows. A same-origin packet of 40 bytes reads as
// corrupted, and other-origin packets are dropped silently.
INSTANTIATE_TEST_SUITE_P(
    Lines, PacketReaderTest,
    testing::Values(
        ReadCase{"Nothing", {}, {}}, ReadCase{"InOrder", Join({Packet(0), Packet(1), Packet(2)}), {0, 1, 2}},
        ReadCase{"GarbageAround", Join({{0x00, 0x7E, 0x11}, Packet(5), {0xA5, 0x7E}, Packet(6), {0x7E}}), {5, 6}},
        ReadCase{"OutOfOrderAndTwice", Join({Packet(1), Packet(0), Packet(1)}), {1, 0, 1}},
        ReadCase{"APayloadByteChanged", Join({Packet(0), Changed(Packet(1), 20), Packet(2)}), {0, -1, 2}},
        ReadCase{"TheChecksumChanged", Join({Changed(Packet(0), kSize - 1), Packet(1)}), {-1, 1}},
        ReadCase{"TheStartChanged", Join({Changed(Packet(0), 0), Packet(1)}), {1}},
        ReadCase{"CutShortThenWhole", Join({Cut(Packet(0), 20), Packet(1), Packet(2)}), {-1, 1, 2}},
        ReadCase{"TheOtherOriginIgnored", Join({Packet(0, Origin::B), Packet(0), Packet(1, Origin::B)}), {0}},
        ReadCase{"OfAnotherSize", Join({Packet(0, Origin::A, 40), Packet(1)}), {-1, 1}}),
    [](const testing::TestParamInfo<ReadCase>& tested) { return tested.param.name; });

TEST(PacketReaderTest, KeepsAPacketCutAtItsEndUntilTheRestComes)
{
    PacketReader reader(Origin::A, kSize);
    const Bytes packet = Packet(9);
    // With one byte still missing nothing is reported yet; the reader keeps the partial packet
    // between calls, and the last byte completes it.
    EXPECT_TRUE(reader.add(packet.data(), kSize - 1).empty());
    const std::vector<Arrival> arrivals = reader.add(packet.data() + kSize - 1, 1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].sequence, 9u);
}

} // namespace
