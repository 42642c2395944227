#pragma once

#include "config/BandTable.h"
#include "config/CodeTables.h"
#include "config/ModuleConfig.h"
#include "texts/FieldNames.h"

#include <QStringList>

#include <optional>
#include <vector>

// A field of the configuration record that holds a code, as the command line names it:
// its option and plan column ("data-bits"), its JSON key ("dataBits"), its name in the
// human output and the messages, and the name of each list entry ("none", "odd", "even").
struct CodedField {
    ConfigField field;
    const char* option;
    const char* jsonKey;
    const FieldName& name;
    const CodeTable& codes;
    QStringList names; // by list entry, from the code table
    bool numeric;      // the names are numbers, and JSON gives them as such
};

// band, type, baud, data-bits, parity, stop-bits, in the order of the record.
const std::vector<CodedField>& CodedFields();
const CodedField& BandField();

// The coded field of a record field; nullptr for the channel, which holds a number.
const CodedField* CodedFieldOf(ConfigField field);
// The JSON key of a record field, which is also its option without dashes when it is one
// word: "band", "channel", "dataBits".
const char* FieldKey(ConfigField field);

// The entry a name picks, in any letter case; none for a name the field does not have.
std::optional<int> EntryNamed(const CodedField& field, const QString& name);
// The entry that carries a code; none for a code that no entry carries.
std::optional<int> EntryWithCode(const CodedField& field, std::uint8_t code);

// The band a configuration's band code stands for.
std::optional<BandInfo> BandOf(const ModuleConfig& config);
// The first field, in the order of the record, that stands for nothing: a code that no entry
// carries, or a channel that the band (when the band is known) does not have.
std::optional<ConfigField> FieldStandingForNothing(const ModuleConfig& config);
// The frequency of a configuration's channel, when its band is known and has that channel.
std::optional<double> FrequencyOf(const ModuleConfig& config);
// A frequency as the window shows it, two decimals, without " MHz": "432.99".
QString FrequencyDigits(double megahertz);
