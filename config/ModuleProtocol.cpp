#include "config/ModuleProtocol.h"

#include <algorithm>
#include <tuple>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kConfigReplySize = std::tuple_size_v<ConfigReply>;

bool ReplyGoesOn(const Bytes& received)
{
    return received.size() < kConfigReplySize;
}

// The acknowledgement ends after three bytes of an answer that starts with O, after six of
// one that starts with E; any other answer ends only at the tenth empty read.
bool AcknowledgementGoesOn(const Bytes& received)
{
    switch (received.front()) {
    case kAcknowledgement[0]: return received.size() < kAcknowledgement.size();
    case kErrorLeadByte: return received.size() < kErrorReplyLength;
    default: return true;
    }
}

ExchangeResult ReadStep(ByteLink& link, ExchangeStep step)
{
    ExchangeResult result;
    result.step = step;
    link.purge(true, true);
    link.write(kReadCommand);
    result.received = CollectReply(link, kDefaultReplyTimeout, ReplyGoesOn);
    if (result.received.empty())
        result.fault = ExchangeFault::NoReply;
    else if (result.received.size() < kConfigReplySize)
        result.fault = ExchangeFault::ShortReply;
    else
        std::copy(result.received.begin() + 1, result.received.end(), result.config.begin());
    return result;
}

} // namespace

CommandFrame BuildWriteCommand(const ModuleConfig& config)
{
    CommandFrame frame{kFrameStart, kWriteCode, kConfigLeadByte, 0, 0, 0, 0, 0, 0, 0, kFrameEnd};
    std::copy(config.begin(), config.end(), frame.begin() + 3);
    return frame;
}

ExchangeResult ReadModuleConfig(ByteLink& link)
{
    return ReadStep(link, ExchangeStep::Read);
}

ExchangeResult WriteModuleConfig(ByteLink& link, const ModuleConfig& config)
{
    const CommandFrame command = BuildWriteCommand(config);
    link.write(command);
    link.purge(false, true);

    ExchangeResult result;
    result.step = ExchangeStep::Acknowledgement;
    result.received = CollectReply(link, kDefaultReplyTimeout, AcknowledgementGoesOn);
    result.fault = AcknowledgementFault(result.received);
    if (!result.ok())
        return result;

    link.pause(kWaitBeforeReadBack);
    result = ReadStep(link, ExchangeStep::ReadBack);
    // The lead byte counts here: the read-back has to be the block that was written.
    if (result.ok() && !std::equal(result.received.begin(), result.received.end(), command.begin() + 2))
        result.fault = ExchangeFault::ReadBackDiffers;
    return result;
}
