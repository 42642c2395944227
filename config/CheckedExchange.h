#pragma once

#include "config/ModuleConfig.h"
#include "serial/ByteLink.h"

#include <chrono>
#include <cstdint>
#include <vector>

// The read and write exchanges as scripts run them: stricter than the window's, and saying
// where and how one failed. Before each command the line is cleared and has to fall quiet,
// so that bytes still on their way from an earlier command are never taken for the answer
// to this one; and a configuration reply counts only when it starts with C0.

// Where an exchange is: the read (alone, or before a write), sending the write command,
// waiting for its acknowledgement, reading back.
enum class ExchangeStep { Read, WriteCommand, Acknowledgement, ReadBack };

// How a step failed.
enum class ExchangeFault {
    None,
    NotQuiet,           // the line kept receiving, so the command was not sent
    NoReply,            // nothing came
    ShortReply,         // the reply stopped before it was whole
    WrongLeadByte,      // a configuration reply that does not start with C0
    NotAcknowledgement, // an answer to the write that is neither OK! nor an error reply
    ErrorReply,         // an error reply
    ReadBackDiffers,    // the read-back is whole, but not what was written
};

struct ExchangeResult {
    ExchangeStep step = ExchangeStep::Read; // where the exchange ended
    ExchangeFault fault = ExchangeFault::None;
    std::vector<std::uint8_t> received; // what came in that step
    ModuleConfig config{};              // after a read or read-back: what the module holds

    bool ok() const { return fault == ExchangeFault::None; }
};

// How long a step waits for its reply, the silences of the line added up: as long as the
// window's ten empty reads.
inline constexpr std::chrono::milliseconds kDefaultReplyTimeout = 10 * ByteLink::kReadWait;

// The read command and the configuration reply, C0 and the seven bytes.
ExchangeResult ReadConfigChecked(ByteLink& link, std::chrono::milliseconds replyTimeout);
// The write command, its acknowledgement OK!, then a read-back that must hold what was written.
ExchangeResult WriteConfigChecked(ByteLink& link, const ModuleConfig& config, std::chrono::milliseconds replyTimeout);
