/*
 * Builds a reply, which is either the fixed error text, the configuration behind a lead byte, or
 * the acknowledgement. The faults then bend it in a fixed order.
 */
#include "sim/ModuleReply.h"

#include "config/HexCodec.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint8_t kErrorReply[] = {kErrorLeadByte, 'R', 'R', 'O', 'R', '!'};
static_assert(std::size(kErrorReply) == kErrorReplyLength);

} // namespace

std::vector<std::uint8_t> ReplyTo(CommandKind kind, const ModuleConfig& config, const Faults& faults)
{
    std::vector<std::uint8_t> reply;
    if (faults.errorReply) {
        reply.assign(std::begin(kErrorReply), std::end(kErrorReply));
    } else if (kind == CommandKind::Read) {
        reply.resize(1 + config.size());
        reply[0] = faults.replyLeadByte.value_or(kConfigLeadByte);
        std::copy(config.begin(), config.end(), reply.begin() + 1);
    } else {
        reply.assign(std::begin(kAcknowledgement), std::end(kAcknowledgement));
        if (faults.ackThirdByte)
            reply[2] = *faults.ackThirdByte;
        if (faults.ackTwoBytes)
            reply.resize(2);
    }
    // The cut is made before the extra bytes are appended, so extraBytes always survive whole; a
    // cut at or beyond the reply's length does nothing.
    if (faults.cutReplyTo && *faults.cutReplyTo < reply.size())
        reply.resize(*faults.cutReplyTo);
    reply.insert(reply.end(), faults.extraBytes.begin(), faults.extraBytes.end());
    return reply;
}

ModuleConfig DefaultModuleConfig()
{
    ModuleConfig config{};
    // Fills the zeroed configuration from its hex text.
    HexToBytes(kDefaultConfigText, config, kConfigTextLength);
    return config;
}

} // namespace sim
