#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The packets of a link test. Each is laid out as
//   7E A5  origin  sequence (4 bytes, little-endian)  payload  CRC-16 (2 bytes)
// where the origin tells the two directions apart (an echo of one's own packets is no
// packet from the far side), the payload is printable ASCII that never holds the start
// bytes, and the CRC (CCITT, initial FFFF) covers everything after the start bytes.
namespace linktest {

enum class Origin : std::uint8_t { A = 'A', B = 'B' };

inline constexpr std::uint8_t kPacketStart[2] = {0x7E, 0xA5};
inline constexpr std::size_t kSmallestPacket = 2 + 1 + 4 + 2;
inline constexpr std::size_t kLargestPacket = 4096;

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count);

// A packet of size bytes, kSmallestPacket to kLargestPacket.
std::vector<std::uint8_t> MakePacket(Origin origin, std::uint32_t sequence, std::size_t size);

// What a packet-sized run of bytes from the line was.
struct Arrival {
    enum class Kind { Packet, Corrupted };
    Kind kind;
    std::uint32_t sequence = 0; // of a packet
};

// Finds the packets of one origin in the bytes a line delivers, whatever they come in:
// pieces, runs of garbage, packets cut short, packets of the other origin. A run that starts
// like a packet but fails its check is corrupted; when another start follows within it,
// that start is read as a packet of its own.
class PacketReader {
public:
    PacketReader(Origin origin, std::size_t size);

    std::vector<Arrival> add(const std::uint8_t* bytes, std::size_t count);

private:
    const Origin m_origin;
    const std::size_t m_size;
    std::vector<std::uint8_t> m_pending;
};

} // namespace linktest
