#include "config/CheckedExchange.h"

#include "config/ModuleFrames.h"
#include "config/ModuleProtocol.h"

#include <algorithm>
#include <tuple>

namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kConfigReplySize = std::tuple_size_v<ConfigReply>;
// A byte at 9600 baud, 8N1: ten bits.
constexpr std::chrono::microseconds kByteTime{1042};
// The line counts as quiet once no byte has come for about five byte times; right after a
// whole reply, once none has for three.
constexpr milliseconds kQuietTime{5};
constexpr milliseconds kQuietAfterReply{3};
static_assert(kWaitBeforeReadBack >= kQuietTime);

// Empties both buffers, then drops what still comes until the line has been quiet long
// enough. False when more than the reply timeout's worth of bytes keeps coming.
bool ClearLine(ByteLink& link, milliseconds replyTimeout, LineHistory history)
{
    link.purge(true, true);
    const milliseconds quietTime = history == LineHistory::ReplyJustEnded ? kQuietAfterReply : kQuietTime;
    std::chrono::microseconds busy{0};
    std::uint8_t byte = 0;
    while (link.readByteWithin(byte, quietTime)) {
        busy += kByteTime;
        if (busy > replyTimeout)
            return false;
    }
    return true;
}

// After the pause before a read-back, whatever came during it still waits to be read: when
// nothing does, the line has been quiet for the whole pause and needs no more waiting.
bool ClearLineAfterPause(ByteLink& link, milliseconds replyTimeout)
{
    std::uint8_t byte = 0;
    return !link.readByteWithin(byte, milliseconds{0}) || ClearLine(link, replyTimeout, LineHistory::Unknown);
}

// A configuration reply is eight bytes, an error reply six; a reply with another lead byte
// is still taken to its eighth byte, to show what came.
bool ConfigReplyGoesOn(const Bytes& received)
{
    return received.size() < (received.front() == kErrorLeadByte ? kErrorReplyLength : kConfigReplySize);
}

ExchangeFault ConfigReplyFault(const Bytes& received)
{
    if (received.empty())
        return ExchangeFault::NoReply;
    if (received.front() == kErrorLeadByte)
        return ExchangeFault::ErrorReply;
    if (received.front() != kConfigLeadByte)
        return ExchangeFault::WrongLeadByte;
    return received.size() < kConfigReplySize ? ExchangeFault::ShortReply : ExchangeFault::None;
}

// Collection stops at the first byte that leaves OK!, and after an error reply or a
// configuration reply.
bool AcknowledgementGoesOn(const Bytes& received)
{
    switch (received.front()) {
    case kErrorLeadByte: return received.size() < kErrorReplyLength;
    case kConfigLeadByte: return received.size() < kConfigReplySize;
    default: return StartsAcknowledgement(received) && received.size() < kAcknowledgement.size();
    }
}

Bytes CollectAcknowledgement(ByteLink& link, milliseconds replyTimeout)
{
    Bytes received = CollectReply(link, replyTimeout, AcknowledgementGoesOn);
    // A whole configuration reply first is a slow module's answer to a read sent before,
    // by a run that was interrupted while the module was still at work: passed over.
    if (received.size() == kConfigReplySize && received.front() == kConfigLeadByte)
        received = CollectReply(link, replyTimeout, AcknowledgementGoesOn);
    return received;
}

// lineClear: whether the line fell quiet for the command.
ExchangeResult ReadStep(ByteLink& link, ExchangeStep step, milliseconds replyTimeout, bool lineClear)
{
    ExchangeResult result;
    result.step = step;
    if (!lineClear) {
        result.fault = ExchangeFault::NotQuiet;
        return result;
    }
    link.write(kReadCommand);
    result.received = CollectReply(link, replyTimeout, ConfigReplyGoesOn);
    result.fault = ConfigReplyFault(result.received);
    if (result.ok())
        std::copy(result.received.begin() + 1, result.received.end(), result.config.begin());
    return result;
}

} // namespace

ExchangeResult ReadConfigChecked(ByteLink& link, milliseconds replyTimeout)
{
    return ReadStep(link, ExchangeStep::Read, replyTimeout, ClearLine(link, replyTimeout, LineHistory::Unknown));
}

ExchangeResult WriteConfigChecked(ByteLink& link, const ModuleConfig& config, milliseconds replyTimeout,
                                  LineHistory history)
{
    ExchangeResult result;
    result.step = ExchangeStep::WriteCommand;
    if (!ClearLine(link, replyTimeout, history)) {
        result.fault = ExchangeFault::NotQuiet;
        return result;
    }
    link.write(BuildWriteCommand(config));

    result.step = ExchangeStep::Acknowledgement;
    result.received = CollectAcknowledgement(link, replyTimeout);
    result.fault = AcknowledgementFault(result.received);
    if (!result.ok())
        return result;

    link.pause(kWaitBeforeReadBack);
    result = ReadStep(link, ExchangeStep::ReadBack, replyTimeout, ClearLineAfterPause(link, replyTimeout));
    if (result.ok() && result.config != config)
        result.fault = ExchangeFault::ReadBackDiffers;
    return result;
}
