#pragma once

#include "config/ExchangeResult.h"
#include "config/ModuleConfig.h"
#include "config/ReplyCollection.h"
#include "serial/ByteLink.h"

#include <chrono>

// The read and write exchanges as scripts run them: stricter than the window's, and saying
// where and how one failed. Before each command the line is cleared and has to fall quiet,
// so that bytes still on their way from an earlier command are never taken for the answer
// to this one; and a configuration reply counts only when it starts with C0.

// What is known of the line as an exchange starts: nothing (it has just been opened), or
// that a whole reply has just ended on it, after which only bytes a module sends straight
// behind its reply can still come, and a shorter quiet spell shows the line clear.
enum class LineHistory { Unknown, ReplyJustEnded };

// The read command and the configuration reply, C0 and the seven bytes.
ExchangeResult ReadConfigChecked(ByteLink& link, std::chrono::milliseconds replyTimeout);
// The write command, its acknowledgement OK!, then a read-back that must hold what was written.
ExchangeResult WriteConfigChecked(ByteLink& link, const ModuleConfig& config, std::chrono::milliseconds replyTimeout,
                                  LineHistory history = LineHistory::Unknown);
