#include "sim/CommandLine.h"

#include "config/HexCodec.h"
#include "serial/PortLocation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

namespace sim {

namespace {

constexpr std::size_t kMaxExtraBytes = 32;

// Value readers: each gives nothing for text it does not accept.

std::optional<std::vector<std::uint8_t>> HexBytes(const std::string& text, std::size_t maxBytes)
{
    const bool allHex = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!allHex || text.empty() || text.size() % 2 != 0 || text.size() > 2 * maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(text.size() / 2);
    HexToBytes(text, bytes, static_cast<std::uint8_t>(text.size()));
    return bytes;
}

std::optional<std::uint8_t> HexByte(const std::string& text)
{
    const std::optional<std::vector<std::uint8_t>> bytes = HexBytes(text.size() == 1 ? "0" + text : text, 1);
    if (!bytes)
        return std::nullopt;
    return bytes->front();
}

std::optional<int> Number(const std::string& text, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > max)
        return std::nullopt;
    return value;
}

struct OptionRule {
    const char* name;
    const char* valueName; // nullptr for a switch
    const char* help;
    // Takes the value (empty for a switch); false when the value is not accepted.
    std::function<bool(CommandLine&, const std::string&)> apply;
};

const std::vector<OptionRule>& OptionRules()
{
    static const std::vector<OptionRule> rules = {
        {"--link", "COMn", "link COMn (COM1 to COM12) in the ports folder to the device",
         [](CommandLine& c, const std::string& v) {
             if (!IsListedPortName(QString::fromStdString(v)))
                 return false;
             c.linkName = v;
             return true;
         }},
        {"--config", "HEX14", "configuration to start with, 14 hex digits (default 046E0004080001)",
         [](CommandLine& c, const std::string& v) {
             const auto bytes = HexBytes(v, c.options.config.size());
             if (!bytes || bytes->size() != c.options.config.size())
                 return false;
             std::copy(bytes->begin(), bytes->end(), c.options.config.begin());
             return true;
         }},
        {"--delay", "MS", "processing time before each reply, 0 to 60000 ms (default 3)",
         [](CommandLine& c, const std::string& v) {
             const auto ms = Number(v, 60000);
             if (!ms)
                 return false;
             c.options.processingDelay = std::chrono::milliseconds(*ms);
             return true;
         }},
        {"--silent", nullptr, "answer nothing and echo nothing",
         [](CommandLine& c, const std::string&) {
             c.options.faults.silent = true;
             return true;
         }},
        {"--cut", "N", "end every reply after N bytes, 0 to 255",
         [](CommandLine& c, const std::string& v) {
             const auto count = Number(v, 255);
             if (!count)
                 return false;
             c.options.faults.cutReplyTo = static_cast<std::size_t>(*count);
             return true;
         }},
        {"--lead-byte", "HH", "lead byte of the configuration reply instead of C0",
         [](CommandLine& c, const std::string& v) {
             const auto byte = HexByte(v);
             if (!byte)
                 return false;
             c.options.faults.replyLeadByte = byte;
             return true;
         }},
        {"--ack-third-byte", "HH", "third byte of the acknowledgement instead of 21 (!)",
         [](CommandLine& c, const std::string& v) {
             const auto byte = HexByte(v);
             if (!byte)
                 return false;
             c.options.faults.ackThirdByte = byte;
             return true;
         }},
        {"--ack-two-bytes", nullptr, "acknowledge with 4F 4B only",
         [](CommandLine& c, const std::string&) {
             c.options.faults.ackTwoBytes = true;
             return true;
         }},
        {"--error-reply", nullptr, "answer every command with ERROR! and store nothing",
         [](CommandLine& c, const std::string&) {
             c.options.faults.errorReply = true;
             return true;
         }},
        {"--extra", "HEX", "bytes sent after every reply, up to 32, e.g. 0D0A",
         [](CommandLine& c, const std::string& v) {
             const auto bytes = HexBytes(v, kMaxExtraBytes);
             if (!bytes)
                 return false;
             c.options.faults.extraBytes = *bytes;
             return true;
         }},
        {"--gap", "MS", "pause between the bytes of a reply, 0 to 10000 ms",
         [](CommandLine& c, const std::string& v) {
             const auto ms = Number(v, 10000);
             if (!ms)
                 return false;
             c.options.faults.replyGap = std::chrono::milliseconds(*ms);
             return true;
         }},
        {"--forget-writes", nullptr, "acknowledge writes without storing them",
         [](CommandLine& c, const std::string&) {
             c.options.faults.forgetWrites = true;
             return true;
         }},
        {"--stream", nullptr, "send a repeating text continuously, whatever comes in",
         [](CommandLine& c, const std::string&) {
             c.options.faults.stream = true;
             return true;
         }},
        {"--verbose", nullptr, "print a line for each command acted on: read, or write HEX14",
         [](CommandLine& c, const std::string&) {
             c.verbose = true;
             return true;
         }},
        {"--help", nullptr, "show this help and exit",
         [](CommandLine& c, const std::string&) {
             c.showHelp = true;
             return true;
         }},
    };
    return rules;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    for (std::size_t i = 0; i < arguments.size() && commandLine.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const auto& rules = OptionRules();
        const auto rule
            = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return argument == r.name; });
        if (rule == rules.end()) {
            commandLine.error = "unknown argument '" + argument + "'";
        } else if (rule->valueName == nullptr) {
            rule->apply(commandLine, {});
        } else if (i + 1 == arguments.size()) {
            commandLine.error = "'" + argument + "' needs a value (" + rule->valueName + ")";
        } else if (const std::string& value = arguments[++i]; !rule->apply(commandLine, value)) {
            commandLine.error
                = "bad value '" + value + "' for '" + argument + "': " + rule->valueName + ", " + rule->help;
        }
    }
    return commandLine;
}

std::string UsageText()
{
    std::string text = "Usage: module-sim [options]\n"
                       "Stands in for a radio module on a pseudo-terminal: answers the read and write\n"
                       "commands at the line's pace and echoes all other bytes. Prints the device (and\n"
                       "the link) and runs until interrupted.\n\n"
                       "Options:\n";
    for (const OptionRule& rule : OptionRules()) {
        std::string usage = std::string("  ") + rule.name;
        if (rule.valueName != nullptr)
            usage += std::string(" ") + rule.valueName;
        usage.resize(std::max<std::size_t>(usage.size() + 2, 26), ' ');
        text += usage + rule.help + '\n';
    }
    return text;
}

} // namespace sim
