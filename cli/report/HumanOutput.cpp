/*
 * Builds the text a person reads: a result block per port, a progress line and the survey's table.
 * ResultBlock turns a configuration into label and value lines in record order, with channel and
 * frequency slotted in right after the band. It compares them line by line with the same lines
 * built from the earlier configuration to mark what changed. Labels are padded to twelve columns,
 * and the table's columns to their widest entry plus two.
 */
#include "cli/report/HumanOutput.h"

#include "cli/Shown.h"
#include "cli/edit/ConfigFields.h"
#include "cli/report/ResultMessage.h"
#include "cli/report/TextWidth.h"
#include "config/HexCodec.h"
#include "texts/CommandLineTexts.h"

#include <algorithm>
#include <utility>

namespace {

using FieldLine = std::pair<QString, QString>; // label, value

// A known code gives its entry's name. Any other code gives the raw byte as two hex digits inside
// the unknown-code text, so a code that stands for nothing still shows.
QString CodedValue(const CodedField& field, const ModuleConfig& config, Language language)
{
    const std::uint8_t code = config[field.field];
    const std::optional<int> entry = EntryWithCode(field, code);
    if (entry)
        return field.names[*entry];
    return kUnknownCode.in(language).arg(QString::fromStdString(BytesToHex({&code, 1})));
}

std::vector<FieldLine> FieldLines(const ModuleConfig& config, Language language)
{
    std::vector<FieldLine> lines;
    for (const CodedField& field : CodedFields()) {
        lines.emplace_back(field.name.label().in(language), CodedValue(field, config, language));
        // Channel and frequency follow the band line only, because the frequency depends on band
        // and channel together.
        if (field.field != BandCodeField)
            continue;
        const std::optional<double> megahertz = FrequencyOf(config);
        lines.emplace_back(kChannelName.label().in(language), QString::number(config[ChannelField]));
        // With no known band, or a channel the band lacks, the frequency shows as a dash.
        lines.emplace_back(kFrequencyLabel.in(language),
                           megahertz ? QString::fromStdString(FormatFrequency(*megahertz)) : QStringLiteral("—"));
    }
    lines.emplace_back(kConfigTextName.label().in(language), QString::fromStdString(BytesToHex(config)));
    return lines;
}

Text StateName(PortState state)
{
    switch (state) {
    case PortState::Free: return kFreeState;
    case PortState::Busy: return kBusyState;
    case PortState::Absent: return kAbsentState;
    case PortState::NoPermission: return kNoPermissionState;
    case PortState::Unusable: return kUnusableState;
    case PortState::Console: return kConsoleState;
    }
    return {"", ""};
}

QString PortHeading(const PortResult& result)
{
    // The device appears in parentheses only when it is known and differs from the port's name.
    if (result.device.isEmpty() || result.device == result.port)
        return Shown(result.port);
    return QStringLiteral("%1 (%2)").arg(Shown(result.port), Shown(result.device));
}

} // namespace

QString ResultBlock(const PortResult& result, Language language)
{
    QString block = QStringLiteral("%1: %2\n").arg(PortHeading(result), ResultMessage(result, language));
    // A failure, or a success with no configuration, gives just the heading line.
    if (!result.ok() || !result.config)
        return block;
    const std::vector<FieldLine> lines = FieldLines(*result.config, language);
    // Without an earlier configuration the lines are compared with themselves, so nothing is
    // marked. Both vectors come from FieldLines, so they have the same length and order, and
    // indexing before by i matches lines.
    const std::vector<FieldLine> before = result.before ? FieldLines(*result.before, language) : lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        block += QStringLiteral("  ") + PaddedTo(lines[i].first, 12) + lines[i].second;
        if (before[i].second != lines[i].second)
            block += kWasBefore.in(language).arg(before[i].second);
        block += QLatin1Char('\n');
    }
    return block;
}

QString ProgressLine(const PortResult& result, int finished, int total, Language language)
{
    return QStringLiteral("[%1/%2] %3: %4\n")
        .arg(finished)
        .arg(total)
        .arg(Shown(result.port), ResultMessage(result, language));
}

QString StatusTable(const std::vector<PortStatus>& statuses, Language language)
{
    const auto widest = [&statuses](QString PortStatus::*column) {
        int width = 0;
        for (const PortStatus& status : statuses)
            width = std::max(width, DisplayWidth(status.*column));
        // Two columns of gap after the widest entry: ports "COM3" and "ttyUSB10" make the column 8
        // + 2 = 10 wide.
        return width + 2;
    };
    const int portColumn = widest(&PortStatus::port);
    const int deviceColumn = widest(&PortStatus::device);
    QString table;
    for (const PortStatus& status : statuses)
        table += PaddedTo(status.port, portColumn) + PaddedTo(status.device, deviceColumn)
            + StateName(status.state).in(language) + QLatin1Char('\n');
    return table;
}
