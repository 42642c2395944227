/*
 * Parses tavrin-sim's arguments through one table of options, each naming where its value goes.
 * ParseCommandLine matches each word against the table, and the kind of the option's target picks
 * the Take overload that checks the value and stores it. UsageText walks the same table, so an
 * entry added there is both parsed and listed in the help. Parsing stops at the first word it
 * cannot take and reports that word.
 */
#include "sim/CommandLine.h"

#include "config/HexCodec.h"
#include "serial/PortLocation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <variant>

namespace sim {

namespace {

// Value readers: each gives nothing for text it does not accept.

std::optional<std::vector<std::uint8_t>> HexBytes(const std::string& text, std::size_t maxBytes)
{
    // Empty text passes the all-hex test, so it is rejected separately, as are odd lengths and
    // more than maxBytes bytes; "0D0A" gives two bytes.
    const bool allHex = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!allHex || text.empty() || text.size() % 2 != 0 || text.size() > 2 * maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(text.size() / 2);
    HexToBytes(text, bytes, static_cast<std::uint8_t>(text.size()));
    return bytes;
}

std::optional<std::uint8_t> HexByte(const std::string& text)
{
    // A single digit is padded: "7" becomes "07", giving 0x07. Three digits exceed one byte and
    // are rejected.
    const std::optional<std::vector<std::uint8_t>> bytes = HexBytes(text.size() == 1 ? "0" + text : text, 1);
    if (!bytes)
        return std::nullopt;
    return bytes->front();
}

std::optional<int> Number(const std::string& text, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus or space. "-5" parses and is then rejected by
    // the range test, and "10ms" stops short of the end.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<ModuleConfig> Configuration(const std::string& text)
{
    // Exactly the configuration's size is needed, so fewer than fourteen hex digits are rejected,
    // not padded.
    const std::optional<std::vector<std::uint8_t>> value = HexBytes(text, ModuleConfig{}.size());
    if (!value || value->size() != ModuleConfig{}.size())
        return std::nullopt;
    ModuleConfig config;
    std::copy(value->begin(), value->end(), config.begin());
    return config;
}

// A whole number of at least 1.
struct AtLeastOne {
    // A distinct type, so that a count which must be at least 1 selects its own Take, while plain
    // size_t targets such as the seed accept 0.
    std::size_t* value;
};

// Where an option's value goes. Its kind follows from that: a bool is a switch, the links
// a listed port name with its configuration after "=" if it has one, a time or a count a
// whole number from 0 (or 1) to the option's limit, a percentage a decimal from 0 to
// 100, one byte one or two hex digits, a byte list hex bytes up to the limit, the
// configuration its seven bytes in hex.
using Target = std::variant<bool*, std::vector<LinkRequest>*, std::chrono::milliseconds*, std::optional<std::size_t>*,
                            std::size_t*, AtLeastOne, double*, std::optional<std::uint8_t>*, std::vector<std::uint8_t>*,
                            ModuleConfig*>;

struct Option {
    const char* name;
    const char* valueName; // nullptr for a switch
    Target target;
    // 0 where the option takes no number or byte list.
    int limit; // the largest number, or the most bytes
    const char* help;
    const char* shortName = nullptr; // "-h"
};

// Every option, bound to where its value goes in c.
std::vector<Option> OptionTable(CommandLine& c)
{
    Options& o = c.options;
    Faults& f = o.faults;
    AirOptions& a = c.air;
    // The entries hold pointers into c, so they are valid only while c lives. Lookup takes the
    // first match, and help lists the entries in this order.
    return {
        {"--link", "COMn[=HEX14]", &c.links, 0,
         "link COMn (COM1 to COM12, any letter case) in the ports\n"
         "folder to a module's device; once for each module, with its\n"
         "own configuration after ="},
        {"--config", "HEX14", &o.config, 0, "configuration to start with, 14 hex digits (default 046E0004080001)"},
        {"--echo", nullptr, &a.echo, 0, "with two or more modules, each also echoes what it is sent"},
        {"--packet-size", "BYTES", AtLeastOne{&a.packetSize}, 4096, "most bytes in one packet on the air (default 64)"},
        {"--pause", "BYTES", AtLeastOne{&a.pauseBytes}, 1000,
         "a UART quiet for this many byte times ends a packet (default 3)"},
        {"--air-rate", "BPS", AtLeastOne{&a.airRate}, 2000000, "bits per second on the air (default 9600)"},
        {"--buffer", "BYTES", AtLeastOne{&a.bufferSize}, 1048576,
         "bytes a module holds on their way to the air, and as many on\n"
         "their way out of its UART; more are dropped (default 512)"},
        {"--latency", "MS", &a.latency, 60000, "time from a packet's last bit on the air to its arrival (default 10)"},
        {"--loss", "PERCENT", &a.lossPercent, 100, "packets lost on their way to each module (default 0)"},
        {"--corrupt", "PERCENT", &a.corruptPercent, 100, "packets that arrive with one byte changed (default 0)"},
        {"--seed", "N", &a.seed, 2147483647, "seed of the loss and corruption drawn, so that runs repeat (default 1)"},
        {"--strict-uart", nullptr, &o.strictUart, 0,
         "data on a line whose settings differ from the module's UART\n"
         "arrives garbled or not at all; read and write work at 9600 8N1"},
        {"--delay", "MS", &o.processingDelay, 60000, "processing time before each reply, 0 to 60000 ms (default 3)"},
        {"--silent", nullptr, &f.silent, 0, "answer nothing and echo nothing"},
        {"--cut", "N", &f.cutReplyTo, 255, "end every reply after N bytes, 0 to 255"},
        {"--lead-byte", "HH", &f.replyLeadByte, 0, "lead byte of the configuration reply instead of C0"},
        {"--ack-third-byte", "HH", &f.ackThirdByte, 0, "third byte of the acknowledgement instead of 21 (!)"},
        {"--ack-two-bytes", nullptr, &f.ackTwoBytes, 0, "acknowledge with 4F 4B only"},
        {"--error-reply", nullptr, &f.errorReply, 0, "answer every command with ERROR! and store nothing"},
        {"--extra", "HEX", &f.extraBytes, 32, "bytes sent after every reply, up to 32, e.g. 0D0A"},
        {"--gap", "MS", &f.replyGap, 10000, "pause between the bytes of a reply, 0 to 10000 ms"},
        {"--forget-writes", nullptr, &f.forgetWrites, 0, "acknowledge writes without storing them"},
        {"--stream", nullptr, &f.stream, 0, "send a repeating text continuously, whatever comes in"},
        {"--verbose", nullptr, &c.verbose, 0, "print a line for each command acted on: read, or write HEX14"},
        {"--help", nullptr, &c.showHelp, 0, "show this help and exit", "-h"},
        {"--version", nullptr, &c.showVersion, 0, "show the version and exit"},
    };
}

// Each takes an option's value into its target; false, leaving the target alone, when the
// value is not accepted.

bool Take(bool& flag, const std::string&, int)
{
    // A switch given twice stays on; nothing turns it off.
    flag = true;
    return true;
}

bool Take(std::vector<LinkRequest>& links, const std::string& text, int)
{
    // Without "=", find gives npos and substr keeps the whole text as the name.
    const std::size_t equals = text.find('=');
    const QString listed = ListedPortNameLike(QString::fromStdString(text.substr(0, equals)));
    LinkRequest link{listed.toStdString(), std::nullopt};
    if (equals != std::string::npos)
        link.config = Configuration(text.substr(equals + 1));
    // A second request for the same listed name is refused, so each port gets one module.
    const bool named
        = std::any_of(links.begin(), links.end(), [&link](const LinkRequest& l) { return l.name == link.name; });
    // An empty listed name is not accepted. "COM3=" is refused too, since an empty configuration
    // does not parse.
    if (listed.isEmpty() || named || (equals != std::string::npos && !link.config))
        return false;
    links.push_back(link);
    return true;
}

bool Take(std::chrono::milliseconds& time, const std::string& text, int limit)
{
    const std::optional<int> ms = Number(text, limit);
    if (ms)
        time = std::chrono::milliseconds(*ms);
    return ms.has_value();
}

bool Take(std::optional<std::size_t>& count, const std::string& text, int limit)
{
    const std::optional<int> number = Number(text, limit);
    if (number)
        count = static_cast<std::size_t>(*number);
    return number.has_value();
}

bool Take(std::size_t& count, const std::string& text, int limit)
{
    const std::optional<int> number = Number(text, limit);
    if (number)
        count = static_cast<std::size_t>(*number);
    return number.has_value();
}

bool Take(AtLeastOne count, const std::string& text, int limit)
{
    // The text is read twice: the first read rejects 0 and bad text through value_or(0), and the
    // second stores the number.
    return Number(text, limit).value_or(0) >= 1 && Take(*count.value, text, limit);
}

bool Take(double& percent, const std::string& text, int limit)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The negated range test also rejects NaN, since every comparison with it is false. Infinity
    // is over the limit, while "12.5" and "1e1" are accepted.
    if (text.empty() || error != std::errc() || stop != end || !(value >= 0 && value <= limit))
        return false;
    percent = value;
    return true;
}

bool Take(std::optional<std::uint8_t>& byte, const std::string& text, int)
{
    const std::optional<std::uint8_t> value = HexByte(text);
    if (value)
        byte = value;
    return value.has_value();
}

bool Take(std::vector<std::uint8_t>& bytes, const std::string& text, int limit)
{
    // A later --extra replaces the earlier list instead of adding to it.
    std::optional<std::vector<std::uint8_t>> value = HexBytes(text, static_cast<std::size_t>(limit));
    if (value)
        bytes = std::move(*value);
    return value.has_value();
}

bool Take(ModuleConfig& config, const std::string& text, int)
{
    const std::optional<ModuleConfig> value = Configuration(text);
    if (value)
        config = *value;
    return value.has_value();
}

template <typename T> bool TakeInto(T* target, const std::string& value, int limit)
{
    // Pointer targets are dereferenced here; AtLeastOne is passed as it is by its own overload.
    return Take(*target, value, limit);
}

bool TakeInto(AtLeastOne target, const std::string& value, int limit)
{
    return Take(target, value, limit);
}

bool Take(const Option& option, const std::string& value)
{
    // The lambda is instantiated for each kind of target, so every kind in Target needs a matching
    // Take.
    return std::visit([&](auto target) { return TakeInto(target, value, option.limit); }, option.target);
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    const std::vector<Option> options = OptionTable(commandLine);
    // The error test ends the loop, so the words after a bad one are never looked at.
    for (std::size_t i = 0; i < arguments.size() && commandLine.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const auto option = std::find_if(options.begin(), options.end(), [&](const Option& o) {
            return argument == o.name || (o.shortName != nullptr && argument == o.shortName);
        });
        if (option == options.end()) {
            commandLine.error = "unknown argument '" + argument + "'";
        } else if (option->valueName == nullptr) {
            // A switch gets an empty value, which its Take ignores.
            Take(*option, {});
        } else if (i + 1 == arguments.size()) {
            commandLine.error = "'" + argument + "' needs a value (" + option->valueName + ")";
        } else if (const std::string& value = arguments[++i]; !Take(*option, value)) {
            std::string help = option->help;
            // Line breaks in the help are flattened so that the error fits one line.
            std::replace(help.begin(), help.end(), '\n', ' ');
            commandLine.error = "bad value '" + value + "' for '" + argument + "': " + option->valueName + ", " + help;
        }
    }
    return commandLine;
}

std::string UsageText()
{
    std::string text = "Usage: tavrin-sim [options]\n"
                       "Stands in for a radio module on a pseudo-terminal: answers the read and write\n"
                       "commands at the line's pace and echoes all other bytes. Prints the device (and\n"
                       "the link) and runs until interrupted.\n\n"
                       "With --link given two or more times, one module for each shares one air: the\n"
                       "data written into a module comes out of every other module on the same band and\n"
                       "channel, in packets, after their air time, and nothing echoes unless --echo.\n"
                       "  tavrin-sim --link COM1 --link COM2=046F0004080001   # COM2 on channel 111\n\n"
                       "Options:\n";
    // Only there to give the table somewhere to point; its values are never read.
    CommandLine unused;
    for (const Option& option : OptionTable(unused)) {
        std::string usage = std::string("  ")
            + (option.shortName != nullptr ? option.shortName + std::string(", ") : "") + option.name;
        if (option.valueName != nullptr)
            usage += std::string(" ") + option.valueName;
        // Pads the option column to 26 characters, leaving at least two spaces after a longer
        // entry: "  --config HEX14" has 16 characters, so 10 spaces follow.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 26), ' ');
        // A help of two lines goes on under itself.
        std::string help = option.help;
        // The search resumes after each inserted newline; the added spaces hold no newline, so
        // each break is indented once.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(26, ' '));
        text += usage + help + '\n';
    }
    return text;
}

} // namespace sim
