#pragma once

#include "config/ExchangeResult.h"
#include "config/ModuleConfig.h"
#include "config/ModuleFrames.h"
#include "config/ReplyCollection.h"
#include "serial/ByteLink.h"

// The read and write exchanges as the window runs them. Each wait for a reply ends at the
// tenth empty read, wherever the empty reads fall.

// 02 31 C0, the seven configuration bytes, 03.
CommandFrame BuildWriteCommand(const ModuleConfig& config);

// Sends the read command and collects the reply. Whole when eight bytes came, whatever
// the first of them: the record is the seven after it.
ExchangeResult ReadModuleConfig(ByteLink& link);

// Sends the write command, waits for the acknowledgement OK!, then 200 ms later reads the
// configuration back: ok only when all eight bytes are C0 and the seven written.
ExchangeResult WriteModuleConfig(ByteLink& link, const ModuleConfig& config);
