#pragma once

#include "config/ModuleFrames.h"
#include "serial/ByteLink.h"

#include <string>

// 02 31 C0, the seven bytes of the 14-digit configuration text, 03.
CommandFrame BuildWriteCommand(const std::string& configText);

// Sends the read command and collects the reply. True exactly when eight bytes came;
// otherwise the bytes that did come lead the buffer and the rest is untouched.
// Ten empty reads in all end the exchange, wherever they fall.
bool ReadModuleConfig(ByteLink& link, ConfigReply& reply);

// Sends the write command for the configuration text, waits for the acknowledgement
// OK!, then 200 ms later reads the configuration back. True only when the read-back
// equals the block that was written (C0 and the seven bytes).
bool WriteModuleConfig(ByteLink& link, const std::string& configText);
