/*
 * Describes each coded configuration field once (its option, JSON key, label, code table and entry
 * names) and provides the lookups between names, codes and entries that editing and messages
 * share. CodedFields builds the list on first use. Its order matters: BandField takes the first
 * element, and FieldStandingForNothing checks fields in that order.
 */
#include "cli/edit/ConfigFields.h"

namespace {

CodedField Coded(const CodeTable& codes, const char* option, const char* jsonKey, const FieldName& name, bool numeric)
{
    // Names are taken from the code table in table order, so an entry's index in names matches the
    // index CodeForEntry takes.
    QStringList names;
    for (const ListEntry& entry : codes.entries)
        names << QLatin1String(entry.name);
    return {codes.field, option, jsonKey, name, codes, names, numeric};
}

} // namespace

const std::vector<CodedField>& CodedFields()
{
    static const std::vector<CodedField> kFields{
        Coded(g_bandCodes, "band", "band", kBandName, false),
        Coded(g_interfaceTypeCodes, "type", "type", kInterfaceTypeName, false),
        Coded(g_baudCodes, "baud", "baud", kBaudName, true),
        Coded(g_dataBitsCodes, "data-bits", "dataBits", kDataBitsName, true),
        Coded(g_parityCodes, "parity", "parity", kParityName, false),
        Coded(g_stopBitsCodes, "stop-bits", "stopBits", kStopBitsName, true),
    };
    return kFields;
}

const CodedField& BandField()
{
    return CodedFields().front();
}

const CodedField* CodedFieldOf(ConfigField field)
{
    for (const CodedField& coded : CodedFields()) {
        if (coded.field == field)
            return &coded;
    }
    return nullptr;
}

const char* FieldKey(ConfigField field)
{
    const CodedField* coded = CodedFieldOf(field);
    // Any field that is not coded gets the channel key.
    return coded ? coded->jsonKey : "channel";
}

std::optional<int> EntryNamed(const CodedField& field, const QString& name)
{
    for (int entry = 0; entry < field.names.size(); ++entry) {
        // Names match without regard to letter case, so a name typed in any case finds its entry.
        if (field.names[entry].compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

std::optional<int> EntryWithCode(const CodedField& field, std::uint8_t code)
{
    const int entry = EntryForCode(field.codes, code);
    // EntryForCode gives some entry for any code. The code stands for that entry only when the
    // entry's code maps back to the same byte.
    return CodeForEntry(field.codes, entry) == code ? std::optional<int>(entry) : std::nullopt;
}

std::optional<BandInfo> BandOf(const ModuleConfig& config)
{
    const std::optional<int> entry = EntryWithCode(BandField(), config[BandCodeField]);
    if (!entry)
        return std::nullopt;
    return g_bandTable[static_cast<std::size_t>(*entry)];
}

std::optional<ConfigField> FieldStandingForNothing(const ModuleConfig& config)
{
    for (const CodedField& field : CodedFields()) {
        if (!EntryWithCode(field, config[field.field]))
            return field.field;
        // Right after the band code proves valid, the channel is checked against that band. A bad
        // channel is therefore reported before any field that comes later in the list.
        if (field.field == BandCodeField && !FrequencyOf(config))
            return ChannelField;
    }
    return std::nullopt;
}

std::optional<double> FrequencyOf(const ModuleConfig& config)
{
    const std::optional<BandInfo> band = BandOf(config);
    const int channel = config[ChannelField];
    if (!band || ClampChannel(*band, channel) != channel)
        return std::nullopt;
    return ChannelFrequency(*band, channel);
}

QString FrequencyDigits(double megahertz)
{
    // Drops the last four characters of the formatted frequency.
    return QString::fromStdString(FormatFrequency(megahertz)).chopped(4);
}
