/*
 * Gathers a module reply byte by byte from a ByteLink and judges it against the acknowledgement.
 * CollectReply does the reading, and the two judges work on the bytes it returns.
 */
#include "config/ReplyCollection.h"

#include "config/ModuleFrames.h"

#include <algorithm>

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

Bytes CollectReply(ByteLink& link, milliseconds replyTimeout, const std::function<bool(const Bytes&)>& goesOn)
{
    Bytes received;
    milliseconds silence{0};
    // Only empty reads add to silence, and an arriving byte leaves it unchanged. A reply that
    // trickles in therefore stops after replyTimeout of gaps in total, not after one long gap.
    while (silence < replyTimeout) {
        // With a 250 ms timeout the empty reads wait 100, 100 and then 50 ms.
        const milliseconds wait = std::min(ByteLink::kReadWait, replyTimeout - silence);
        std::uint8_t byte = 0;
        if (!link.readByteWithin(byte, wait)) {
            silence += wait;
            continue;
        }
        received.push_back(byte);
        // The byte that turned goesOn false stays in the reply.
        if (!goesOn(received))
            break;
    }
    return received;
}

bool StartsAcknowledgement(const Bytes& received)
{
    // An empty reply passes, since it disagrees with nothing; anything longer than OK! fails.
    return received.size() <= kAcknowledgement.size()
        && std::equal(received.begin(), received.end(), kAcknowledgement.begin());
}

ExchangeFault AcknowledgementFault(const Bytes& received)
{
    if (received.empty())
        return ExchangeFault::NoReply;
    // Tested before the prefix, so an error reply is told apart from any other wrong answer.
    if (received.front() == kErrorLeadByte)
        return ExchangeFault::ErrorReply;
    if (!StartsAcknowledgement(received))
        return ExchangeFault::NotAcknowledgement;
    // A matching prefix shorter than OK!, such as OK, gives ShortReply.
    return received.size() < kAcknowledgement.size() ? ExchangeFault::ShortReply : ExchangeFault::None;
}
