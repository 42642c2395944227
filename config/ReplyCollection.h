#pragma once

#include "config/ExchangeResult.h"
#include "serial/ByteLink.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// How both exchanges collect and judge the module's replies, and how long they wait.

// How long a step waits for its reply, the silences of the line added up: the window's ten
// empty reads.
inline constexpr std::chrono::milliseconds kDefaultReplyTimeout = 10 * ByteLink::kReadWait;

// How long the module is given after it acknowledged a write before it is read back.
inline constexpr std::chrono::milliseconds kWaitBeforeReadBack{200};

// Reads until goesOn(received) is false, or until the empty reads have waited the reply
// timeout in all, wherever they fall. Each read waits the usual time, the last one only
// what is left.
std::vector<std::uint8_t> CollectReply(ByteLink& link, std::chrono::milliseconds replyTimeout,
                                       const std::function<bool(const std::vector<std::uint8_t>&)>& goesOn);

// Whether what came agrees with OK! as far as it goes.
bool StartsAcknowledgement(const std::vector<std::uint8_t>& received);

// Nothing, OK! cut short, an error reply, or an answer that leaves OK!.
ExchangeFault AcknowledgementFault(const std::vector<std::uint8_t>& received);
