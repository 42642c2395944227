#pragma once

#include "config/ModuleConfig.h"

#include <cstdint>
#include <vector>

// How a read or write exchange with the module ended: the window's and the checked ones alike.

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
