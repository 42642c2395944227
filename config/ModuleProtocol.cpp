#include "config/ModuleProtocol.h"

#include "config/HexCodec.h"
#include "config/ModuleConfig.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int kEmptyReadLimit = 10;

// Reads one byte at a time into the buffer until done(received) holds or the tenth empty
// read, wherever the empty reads fall. Returns the number of bytes received; bytes past
// the buffer's end are read and dropped.
template <typename Done> std::size_t Collect(ByteLink& link, ConfigReply& buffer, Done done)
{
    std::size_t received = 0;
    int empty = 0;
    while (empty < kEmptyReadLimit) {
        std::uint8_t byte = 0;
        if (!link.readByte(byte)) {
            ++empty;
            continue;
        }
        if (received < buffer.size())
            buffer[received] = byte;
        ++received;
        if (done(received))
            break;
    }
    return received;
}

// The write acknowledgement ends after three bytes of a reply that starts with 'O', after
// six of one that starts with 'E'; any other reply ends only at the tenth empty read.
std::size_t CollectAcknowledgement(ByteLink& link, ConfigReply& buffer)
{
    return Collect(link, buffer, [&buffer](std::size_t received) {
        return (buffer[0] == kAcknowledgement[0] && received >= kAcknowledgement.size())
            || (buffer[0] == kErrorLeadByte && received >= kErrorReplyLength);
    });
}

} // namespace

CommandFrame BuildWriteCommand(const std::string& configText)
{
    CommandFrame frame{kFrameStart, kWriteCode, kConfigLeadByte, 0, 0, 0, 0, 0, 0, 0, kFrameEnd};
    HexToBytes(configText, std::span(frame).subspan(3, 7), kConfigTextLength);
    return frame;
}

bool ReadModuleConfig(ByteLink& link, ConfigReply& reply)
{
    link.purge(true, true);
    link.write(kReadCommand);
    return Collect(link, reply, [&reply](std::size_t received) { return received == reply.size(); }) == reply.size();
}

WriteOutcome WriteModuleConfig(ByteLink& link, const std::string& configText)
{
    const CommandFrame command = BuildWriteCommand(configText);
    link.write(command);
    link.purge(false, true);

    ConfigReply buffer{};
    const std::size_t received = CollectAcknowledgement(link, buffer);
    // An answer that agrees with OK! as far as it goes was cut short; any other is a refusal.
    // (Collection ends at the third byte of an answer that starts with O.)
    const auto agreeing = static_cast<std::ptrdiff_t>(std::min(received, kAcknowledgement.size()));
    if (!std::equal(kAcknowledgement.begin(), kAcknowledgement.begin() + agreeing, buffer.begin()))
        return WriteOutcome::RefusedAcknowledgement;
    if (received < kAcknowledgement.size())
        return WriteOutcome::NoAcknowledgement;

    std::this_thread::sleep_for(kWaitBeforeReadBack);
    if (!ReadModuleConfig(link, buffer))
        return WriteOutcome::NoReadBack;
    return std::equal(buffer.begin(), buffer.end(), command.begin() + 2) ? WriteOutcome::Verified
                                                                         : WriteOutcome::ReadBackDiffers;
}
