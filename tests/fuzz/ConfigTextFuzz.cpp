// The configuration text and the hexadecimal codec: any text decodes without harm, bytes
// survive a round trip through their text, and every code the record can hold has an
// entry, a channel and a frequency to show.
#include "config/BandTable.h"
#include "config/CodeTables.h"
#include "config/HexCodec.h"
#include "config/ModuleConfig.h"
#include "tests/fuzz/PropertyCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

bool AllHex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void CheckCodes(const ModuleConfig& config)
{
    for (const CodeTable* table :
         {&g_bandCodes, &g_interfaceTypeCodes, &g_baudCodes, &g_dataBitsCodes, &g_parityCodes, &g_stopBitsCodes}) {
        const std::uint8_t code = config[table->field];
        const int entry = EntryForCode(*table, code);
        PROPERTY(entry >= 0 && entry < static_cast<int>(table->entries.size()));
        // A code with an entry of its own comes back as it was.
        if (table->entries[static_cast<std::size_t>(entry)].code != code)
            PROPERTY(entry == table->defaultEntry);
        PROPERTY(EntryForCode(*table, CodeForEntry(*table, entry)) == entry);
    }
}

void CheckChannel(const ModuleConfig& config)
{
    const std::size_t row = static_cast<std::size_t>(EntryForCode(g_bandCodes, config[BandCodeField]));
    PROPERTY(row < g_bandTable.size());
    const BandInfo& band = g_bandTable[row];
    const int channel = ClampChannel(band, config[ChannelField]);
    PROPERTY(channel >= band.lowestChannel && channel <= band.highestChannel);
    const double megahertz = ChannelFrequency(band, channel);
    PROPERTY(!FormatFrequency(megahertz).empty());
    // Every channel of a band is found again from its frequency, in that band or in one
    // that lies over it.
    const std::optional<BandChannel> found = ChannelAt(megahertz);
    PROPERTY(found.has_value());
    PROPERTY(std::abs(ChannelFrequency(g_bandTable[found->band], found->channel) - megahertz) <= kChannelStep / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The configuration text as the window reads it: fourteen digits at most, anything else counting as 0.
    ModuleConfig config{};
    HexToBytes(text, config, kConfigTextLength);
    CheckCodes(config);
    CheckChannel(config);

    // Bytes to text and back.
    const std::string hex = BytesToHex({data, size});
    PROPERTY(hex.size() == 2 * size && AllHex(hex));
    std::string decoded(size, '\0');
    HexToBytes(hex, {reinterpret_cast<std::uint8_t*>(decoded.data()), decoded.size()}, 255);
    PROPERTY(std::equal(decoded.begin(),
                        decoded.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 127)), text.begin()));

    // Text of whole bytes to bytes and back: the same digits, in upper case.
    if (AllHex(text) && text.size() % 2 == 0 && text.size() <= 254) {
        std::string bytes(text.size() / 2, '\0');
        HexToBytes(text, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()},
                   static_cast<std::uint8_t>(text.size()));
        PROPERTY(BytesToHex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) == UpperCase(text));
    }

    // Any frequency, a finite one or not, is shown and looked up without harm.
    double megahertz = 0;
    if (size >= sizeof megahertz) {
        std::memcpy(&megahertz, data, sizeof megahertz);
        const std::optional<BandChannel> found = ChannelAt(megahertz);
        if (found)
            PROPERTY(found->band < g_bandTable.size());
        PROPERTY(!FormatFrequency(megahertz).empty());
    }
    return 0;
}
