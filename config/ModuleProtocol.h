#pragma once

#include "config/ModuleFrames.h"
#include "serial/ByteLink.h"

#include <chrono>
#include <string>

// How long the module is given after it acknowledged a write before it is read back.
inline constexpr std::chrono::milliseconds kWaitBeforeReadBack{200};

// 02 31 C0, the seven bytes of the 14-digit configuration text, 03.
CommandFrame BuildWriteCommand(const std::string& configText);

// Sends the read command and collects the reply. True exactly when eight bytes came;
// otherwise the bytes that did come lead the buffer and the rest is untouched.
// Ten empty reads in all end the exchange, wherever they fall.
bool ReadModuleConfig(ByteLink& link, ConfigReply& reply);

// How a write ended. Only Verified means the module holds what was written.
enum class WriteOutcome {
    Verified,
    NoAcknowledgement,      // nothing came, or OK! cut short
    RefusedAcknowledgement, // an error reply, or an answer that is not OK!
    NoReadBack,             // acknowledged, but the read-back did not come whole
    ReadBackDiffers,        // the read-back is not C0 and the seven bytes written
};

// Sends the write command for the configuration text, waits for the acknowledgement
// OK!, then 200 ms later reads the configuration back and compares it with the block
// that was written (C0 and the seven bytes).
WriteOutcome WriteModuleConfig(ByteLink& link, const std::string& configText);
