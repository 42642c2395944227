/*
 * Turns results, configurations and survey entries into compact JSON Lines objects for scripts.
 * ConfigJson is the shared piece: ResultJsonLine uses it for config and before, and the link
 * output calls it for each end. Every object goes through JsonLine, so each ends in exactly one
 * line break.
 */
#include "cli/report/JsonOutput.h"

#include "cli/edit/ConfigFields.h"
#include "cli/report/ResultMessage.h"
#include "config/HexCodec.h"

#include <QJsonDocument>

namespace {

QJsonValue OptionalConfigJson(const std::optional<ModuleConfig>& config)
{
    // An absent configuration keeps its key, with null as the value.
    return config ? QJsonValue(ConfigJson(*config)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonValue OptionalCode(const char* code)
{
    return code ? QJsonValue(QLatin1String(code)) : QJsonValue();
}

QByteArray JsonLine(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject ConfigJson(const ModuleConfig& config)
{
    QJsonObject object;
    // A code that stands for nothing is null under its field's key, and its number is here.
    QJsonObject unknownCodes;
    for (const CodedField& field : CodedFields()) {
        const std::optional<int> entry = EntryWithCode(field, config[field.field]);
        QJsonValue value;
        if (entry) {
            const QString& name = field.names[*entry];
            // A numeric field such as baud gives its entry's name as a JSON number; the others
            // give the name as a string.
            value = field.numeric ? QJsonValue(name.toInt()) : QJsonValue(name);
        } else {
            // Say parity held a code with no entry, for example 7: the output would have "parity":
            // null and "unknownCodes": {"parity": 7}.
            unknownCodes.insert(QLatin1String(field.jsonKey), config[field.field]);
        }
        object.insert(QLatin1String(field.jsonKey), value);
    }
    // unknownCodes is present on every object, and is empty when every code is known.
    object.insert(QLatin1String("unknownCodes"), unknownCodes);
    object.insert(QLatin1String("channel"), config[ChannelField]);
    // The number as the frequency is shown, two decimals.
    const std::optional<double> megahertz = FrequencyOf(config);
    // Going through the two-decimal text makes the JSON number equal to the frequency as shown,
    // 432.99, instead of a longer fraction from the calculation.
    object.insert(QLatin1String("mhz"), megahertz ? QJsonValue(FrequencyDigits(*megahertz).toDouble()) : QJsonValue());
    object.insert(QLatin1String("text"), QString::fromStdString(BytesToHex(config)));
    return object;
}

QByteArray ResultJsonLine(const PortResult& result, Language language)
{
    QJsonObject object{
        {"port", result.port},
        {"device", result.device},
        {"ok", result.ok()},
        {"error", result.ok() ? QJsonValue() : QJsonValue(QLatin1String(OutcomeCode(result.outcome)))},
        {"step", OptionalCode(StepCode(result))},
        {"detail", OptionalCode(DetailCode(result))},
        {"received",
         result.received.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(BytesToHex(result.received)))},
        {"message", ResultMessage(result, language)},
        {"config", OptionalConfigJson(result.config)},
        {"ms", static_cast<qint64>(result.elapsed.count())},
    };
    // A read has no earlier state, so before appears only for write and dry run.
    if (result.operation != Operation::Read)
        object.insert(QLatin1String("before"), OptionalConfigJson(result.before));
    return JsonLine(object);
}

QByteArray StatusJsonLine(const PortStatus& status)
{
    return JsonLine(
        {{"port", status.port}, {"device", status.device}, {"state", QLatin1String(PortStateName(status.state))}});
}
