/*
 * Builds and finds link-test packets. MakePacket lays one out with its CRC. PacketReader buffers
 * what a line delivers, scans for the start bytes and turns each packet-sized run into an Arrival.
 * Both clamp the size the same way, so a reader given the sender's size expects exactly the
 * packets it sends. Bytes before the first start are dropped, and a run still incomplete stays
 * pending until a later add.
 */
#include "link/LinkPacket.h"

#include <algorithm>

namespace linktest {

namespace {

// These are the 94 values 0x20 through 0x7D, so a payload byte never equals either start byte,
// 0x7E or 0xA5.
constexpr int kPrintableCount = 0x7E - 0x20; // ' ' to '}'

// Where the next start begins in bytes, from from; bytes.size() when none does.
std::size_t NextStart(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == kPacketStart[0] && bytes[i + 1] == kPacketStart[1])
            return i;
    }
    // A last byte that may begin a start stays.
    return !bytes.empty() && bytes.size() > from && bytes.back() == kPacketStart[0] ? bytes.size() - 1 : bytes.size();
}

} // namespace

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        // Works MSB first over polynomial 0x1021, with no final inversion.
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::vector<std::uint8_t> MakePacket(Origin origin, std::uint32_t sequence, std::size_t size)
{
    size = std::clamp(size, kSmallestPacket, kLargestPacket);
    std::vector<std::uint8_t> packet{kPacketStart[0], kPacketStart[1], static_cast<std::uint8_t>(origin)};
    for (int shift = 0; shift < 32; shift += 8)
        packet.push_back(static_cast<std::uint8_t>(sequence >> shift));
    // The payload fills until two bytes remain for the CRC. For example, size 16 gives 7 header
    // bytes, 7 payload bytes and 2 CRC bytes. The characters start at an offset set by the
    // sequence.
    for (std::size_t i = 0; packet.size() + 2 < size; ++i)
        packet.push_back(static_cast<std::uint8_t>(0x20 + (sequence + i) % kPrintableCount));
    // Covers the bytes from the origin on and is appended high byte first, the order add reads it
    // back in.
    const std::uint16_t crc = Crc16(packet.data() + 2, packet.size() - 2);
    packet.push_back(static_cast<std::uint8_t>(crc >> 8));
    packet.push_back(static_cast<std::uint8_t>(crc));
    return packet;
}

PacketReader::PacketReader(Origin origin, std::size_t size)
    : m_origin(origin)
    , m_size(std::clamp(size, kSmallestPacket, kLargestPacket))
{
}

std::vector<Arrival> PacketReader::add(const std::uint8_t* bytes, std::size_t count)
{
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    std::vector<Arrival> arrivals;
    // Garbage before the first start is skipped here, and the erase below drops it.
    std::size_t at = NextStart(m_pending, 0);
    while (at + m_size <= m_pending.size()) {
        const std::uint8_t* packet = m_pending.data() + at;
        const std::uint16_t crc = static_cast<std::uint16_t>(packet[m_size - 2] << 8 | packet[m_size - 1]);
        // The stored CRC covers m_size - 4 bytes: everything except the start bytes and the CRC
        // itself.
        if (Crc16(packet + 2, m_size - 4) == crc) {
            // An intact packet of the other origin, such as an echo, is passed over without an
            // Arrival.
            if (packet[2] == static_cast<std::uint8_t>(m_origin)) {
                std::uint32_t sequence = 0;
                // Rebuilds the little-endian sequence, taking byte 6 as the highest and byte 3 as
                // the lowest.
                for (int i = 3; i >= 0; --i)
                    sequence = sequence << 8 | packet[3 + i];
                arrivals.push_back({Arrival::Kind::Packet, sequence});
            }
            at = NextStart(m_pending, at + m_size);
            continue;
        }
        // A packet of the other origin whose check fails cannot be told from one of ours.
        arrivals.push_back({Arrival::Kind::Corrupted});
        // The search starts two bytes in, past this run's own start. A start found inside the
        // failed run is tried next; otherwise the search resumes after the run.
        const std::size_t next = NextStart(m_pending, at + 2);
        at = next < at + m_size ? next : NextStart(m_pending, at + m_size);
    }
    // Consumes everything before at. When no start remains, at equals the buffer's size, hence the
    // min. A kept trailing 0x7E waits here for its partner byte.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_pending.size())));
    return arrivals;
}

} // namespace linktest
