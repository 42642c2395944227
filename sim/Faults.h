#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim {

// Ways the module can be told to misbehave. Each switch works on its own; all off is
// a module that answers by the book.
struct Faults {
    // Acts on no command (stores nothing) and sends nothing back, neither replies nor
    // echoes. What arrives is still recorded.
    bool silent = false;
    // Every reply (configuration, acknowledgement, error) ends after this many bytes;
    // extra bytes still follow.
    std::optional<std::size_t> cutReplyTo = std::nullopt;
    // Lead byte of the configuration reply instead of C0.
    std::optional<std::uint8_t> replyLeadByte = std::nullopt;
    // Third byte of the acknowledgement instead of '!'.
    std::optional<std::uint8_t> ackThirdByte = std::nullopt;
    // The acknowledgement stops after "OK".
    bool ackTwoBytes = false;
    // Every command is answered with "ERROR!" and nothing is stored.
    bool errorReply = false;
    // Sent right after each reply, e.g. a line break.
    std::vector<std::uint8_t> extraBytes = {};
    // Pause between the bytes of a reply, on top of the line time.
    std::chrono::milliseconds replyGap{0};
    // Writes are acknowledged but not stored, so the read-back differs.
    bool forgetWrites = false;
    // A never-ending text at line pace, whatever comes in: for the test terminal.
    bool stream = false;
    // The line has two stop bits and keeps them, as a device with a fixed frame does: a
    // request for one stop bit is taken without complaint and changes nothing. Takes effect
    // when the simulator starts; locking a line needs CAP_SYS_ADMIN, without which start()
    // fails with EPERM.
    bool keepsTwoStopBits = false;
};

// What the stream switch sends, over and over: UTF-8 with characters of three bytes,
// so that a character cut in two would show.
inline constexpr std::string_view kStreamText = "STREAM TEST 0123456789 数据流\r\n";

} // namespace sim
