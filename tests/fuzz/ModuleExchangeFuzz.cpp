// The module exchanges over a line that answers whatever the input says. The first byte
// picks the exchange (the window's or the checked one; read or write; the reply timeout;
// what the checked write knows of the line), the next seven the record a write sends. The
// rest is what the line gives, a read at a time: a byte, or, after the escape byte FE,
// empty reads (FE FE is the byte FE itself).
//
// Besides not crashing: an exchange that reports success took a whole reply, the last one
// it collected, and reports the record that reply holds; a write that succeeds had its
// acknowledgement and read back what it wrote.
#include "config/CheckedExchange.h"
#include "config/ModuleProtocol.h"
#include "tests/fuzz/PropertyCheck.h"
#include "tests/support/ScriptedLink.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kEscape = 0xFE;

void Script(ScriptedLink& link, const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != kEscape || i + 1 == size) {
            link.thenBytes({data[i]});
        } else if (data[++i] == kEscape) {
            link.thenBytes({kEscape});
        } else {
            link.thenEmptyReads(data[i] % 16 + 1);
        }
    }
}

// The bytes the line gave after the last command went out.
std::vector<std::uint8_t> ReadSinceLastWrite(const ScriptedLink& link)
{
    std::vector<std::uint8_t> bytes;
    for (const ScriptedLink::Call& call : link.calls()) {
        if (call.kind == ScriptedLink::CallKind::Write)
            bytes.clear();
        else if (call.kind == ScriptedLink::CallKind::Read && call.gotByte)
            bytes.push_back(call.byte);
    }
    return bytes;
}

bool SentWriteCommandFor(const ScriptedLink& link, const ModuleConfig& config)
{
    const CommandFrame frame = BuildWriteCommand(config);
    return std::any_of(link.calls().begin(), link.calls().end(), [&frame](const ScriptedLink::Call& call) {
        return call.kind == ScriptedLink::CallKind::Write
            && std::equal(call.written.begin(), call.written.end(), frame.begin(), frame.end());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + std::tuple_size_v<ModuleConfig>)
        return -1;
    const std::uint8_t choice = data[0];
    ModuleConfig config{};
    std::copy(data + 1, data + 1 + config.size(), config.begin());
    ScriptedLink link;
    Script(link, data + 1 + config.size(), size - 1 - config.size());

    const bool checked = (choice & 1) != 0;
    const bool write = (choice & 2) != 0;
    // A short timeout now and then, so that the empty reads can use it up.
    const std::chrono::milliseconds timeout = (choice & 4) != 0 ? std::chrono::milliseconds(150) : kDefaultReplyTimeout;
    const LineHistory history = (choice & 8) != 0 ? LineHistory::ReplyJustEnded : LineHistory::Unknown;
    ExchangeResult result;
    if (checked)
        result = write ? WriteConfigChecked(link, config, timeout, history) : ReadConfigChecked(link, timeout);
    else
        result = write ? WriteModuleConfig(link, config) : ReadModuleConfig(link);

    if (!result.ok())
        return 0;
    const std::vector<std::uint8_t> reply = ReadSinceLastWrite(link);
    PROPERTY(result.received == reply);
    PROPERTY(reply.size() == std::tuple_size_v<ConfigReply>);
    PROPERTY(std::equal(result.config.begin(), result.config.end(), reply.begin() + 1));
    if (checked)
        PROPERTY(reply.front() == kConfigLeadByte);
    if (write) {
        PROPERTY(result.step == ExchangeStep::ReadBack);
        PROPERTY(result.config == config);
        PROPERTY(SentWriteCommandFor(link, config));
    }
    return 0;
}
