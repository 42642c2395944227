#include "cli/report/HumanOutput.h"

#include "cli/Shown.h"
#include "cli/edit/ConfigFields.h"
#include "cli/report/ResultMessage.h"
#include "cli/report/TextWidth.h"
#include "config/HexCodec.h"

#include <algorithm>
#include <utility>

namespace {

using FieldLine = std::pair<QString, QString>; // label, value

QString CodedValue(const CodedField& field, const ModuleConfig& config, const Language& language)
{
    const std::uint8_t code = config[field.field];
    const std::optional<int> entry = EntryWithCode(field, code);
    if (entry)
        return field.names[*entry];
    return language.pick("未知代码 %1", "unknown code %1").arg(QString::fromStdString(BytesToHex({&code, 1})));
}

std::vector<FieldLine> FieldLines(const ModuleConfig& config, const Language& language)
{
    std::vector<FieldLine> lines;
    for (const CodedField& field : CodedFields()) {
        lines.emplace_back(language.pick(field.chineseLabel, field.englishLabel), CodedValue(field, config, language));
        if (field.field != BandCodeField)
            continue;
        const std::optional<double> megahertz = FrequencyOf(config);
        lines.emplace_back(language.pick("信道", "channel"), QString::number(config[ChannelField]));
        lines.emplace_back(language.pick("频率", "frequency"),
                           megahertz ? QString::fromStdString(FormatFrequency(*megahertz)) : QStringLiteral("—"));
    }
    lines.emplace_back(language.pick("配置文本", "text"), QString::fromStdString(BytesToHex(config)));
    return lines;
}

QString StateName(const PortStatus& status, const Language& language)
{
    const char* chinese = "";
    switch (status.state) {
    case PortState::Free: chinese = "空闲"; break;
    case PortState::Busy: chinese = "被占用"; break;
    case PortState::Absent: chinese = "不存在"; break;
    case PortState::NoPermission: chinese = "无权限"; break;
    case PortState::Unusable: chinese = "无法使用"; break;
    case PortState::Console: chinese = "系统控制台"; break;
    }
    return language.pick(chinese, PortStateName(status.state));
}

QString PortHeading(const PortResult& result)
{
    if (result.device.isEmpty() || result.device == result.port)
        return Shown(result.port);
    return QStringLiteral("%1 (%2)").arg(Shown(result.port), Shown(result.device));
}

} // namespace

QString ResultBlock(const PortResult& result, const Language& language)
{
    QString block = QStringLiteral("%1: %2\n").arg(PortHeading(result), ResultMessage(result, language));
    if (!result.ok() || !result.config)
        return block;
    const std::vector<FieldLine> lines = FieldLines(*result.config, language);
    const std::vector<FieldLine> before = result.before ? FieldLines(*result.before, language) : lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        block += QStringLiteral("  ") + PaddedTo(lines[i].first, 12) + lines[i].second;
        if (before[i].second != lines[i].second)
            block += language.pick("（原为 %1）", "  (was %1)").arg(before[i].second);
        block += QLatin1Char('\n');
    }
    return block;
}

QString ProgressLine(const PortResult& result, int finished, int total, const Language& language)
{
    return QStringLiteral("[%1/%2] %3: %4\n")
        .arg(finished)
        .arg(total)
        .arg(Shown(result.port), ResultMessage(result, language));
}

QString StatusTable(const std::vector<PortStatus>& statuses, const Language& language)
{
    const auto widest = [&statuses](QString PortStatus::*column) {
        int width = 0;
        for (const PortStatus& status : statuses)
            width = std::max(width, DisplayWidth(status.*column));
        return width + 2;
    };
    const int portColumn = widest(&PortStatus::port);
    const int deviceColumn = widest(&PortStatus::device);
    QString table;
    for (const PortStatus& status : statuses)
        table += PaddedTo(status.port, portColumn) + PaddedTo(status.device, deviceColumn) + StateName(status, language)
            + QLatin1Char('\n');
    return table;
}
