#include "cli/report/LinkOutput.h"

#include "cli/edit/ConfigFields.h"
#include "cli/report/JsonOutput.h"

#include <QJsonValue>

#include <cmath>

namespace {

QJsonValue ConfigOf(const PortResult& end)
{
    return end.config ? QJsonValue(ConfigJson(*end.config)) : QJsonValue();
}

// "433.00 MHz (400M, channel 110)"
QString Whereabouts(const ModuleConfig& config, const Language& language)
{
    const std::optional<double> megahertz = FrequencyOf(config);
    const std::optional<int> band = EntryWithCode(BandField(), config[BandCodeField]);
    const QString bandName = band ? BandField().names[*band] : QStringLiteral("%1").arg(config[BandCodeField]);
    const QString frequency = megahertz ? FrequencyDigits(*megahertz) + QStringLiteral(" MHz") : QStringLiteral("?");
    return language.pick("%1（%2，信道 %3）", "%1 (%2, channel %3)").arg(frequency, bandName).arg(config[ChannelField]);
}

// Milliseconds to the microsecond.
double Microseconds(double ms)
{
    return std::round(ms * 1000) / 1000;
}

QString Milliseconds(double ms)
{
    return QString::number(ms, 'f', 1);
}

} // namespace

bool SameChannel(const PortResult& a, const PortResult& b)
{
    return a.config && b.config && (*a.config)[BandCodeField] == (*b.config)[BandCodeField]
        && (*a.config)[ChannelField] == (*b.config)[ChannelField];
}

QString ChannelMismatchMessage(const PortResult& a, const PortResult& b, const Language& language)
{
    return language
        .pick("%1 的模块在 %2，%3 的模块在 %4：两者互相收不到",
              "the module on %1 is on %2 and the one on %3 on %4: they cannot hear each other")
        .arg(a.port, Whereabouts(a.config.value_or(ModuleConfig{}), language), b.port,
             Whereabouts(b.config.value_or(ModuleConfig{}), language));
}

QJsonObject LinkJson(const LinkRecord& record)
{
    QJsonObject object{
        {"from", record.from.port},
        {"to", record.to.port},
        {"fromDevice", record.from.device},
        {"toDevice", record.to.device},
        {"ok", record.error == nullptr},
        {"error", record.error != nullptr ? QJsonValue(QLatin1String(record.error)) : QJsonValue()},
        {"message", record.message},
        {"fromConfig", ConfigOf(record.from)},
        {"toConfig", ConfigOf(record.to)},
        {"size", static_cast<qint64>(record.packetSize)},
        {"ms", static_cast<qint64>(record.elapsed.count())},
    };
    const QStringList figures{"sent",       "received",    "lost",      "corrupted", "duplicated",
                              "outOfOrder", "lossPercent", "latencyMs", "goodput",   "limit"};
    for (const QString& key : figures)
        object.insert(key, QJsonValue());
    if (!record.summary)
        return object;
    const linktest::DirectionSummary& s = *record.summary;
    object.insert(QLatin1String("sent"), static_cast<qint64>(s.sent));
    object.insert(QLatin1String("received"), static_cast<qint64>(s.received));
    object.insert(QLatin1String("lost"), static_cast<qint64>(s.lost));
    object.insert(QLatin1String("corrupted"), static_cast<qint64>(s.corrupted));
    object.insert(QLatin1String("duplicated"), static_cast<qint64>(s.duplicated));
    object.insert(QLatin1String("outOfOrder"), static_cast<qint64>(s.outOfOrder));
    object.insert(QLatin1String("lossPercent"), s.lossPercent());
    if (s.latency)
        object.insert(QLatin1String("latencyMs"),
                      QJsonObject{{"min", Microseconds(s.latency->minimum)},
                                  {"median", Microseconds(s.latency->median)},
                                  {"p95", Microseconds(s.latency->p95)},
                                  {"max", Microseconds(s.latency->maximum)}});
    object.insert(QLatin1String("goodput"), qRound(s.goodput));
    object.insert(QLatin1String("limit"), qRound(s.limit));
    return object;
}

QString LinkBlock(const LinkRecord& record, const Language& language)
{
    QString text = QStringLiteral("%1 → %2: ").arg(record.from.port, record.to.port);
    if (record.summary) {
        const linktest::DirectionSummary& s = *record.summary;
        text += language
                    .pick("发送 %1，收到 %2，丢失 %3，损坏 %4，重复 %5，乱序 %6（丢包率 %7 %）",
                          "%1 sent, %2 received, %3 lost, %4 corrupted, %5 duplicated, %6 out of order (loss %7 %)")
                    .arg(s.sent)
                    .arg(s.received)
                    .arg(s.lost)
                    .arg(s.corrupted)
                    .arg(s.duplicated)
                    .arg(s.outOfOrder)
                    .arg(QString::number(s.lossPercent(), 'f', 1));
        if (s.latency)
            text += language
                        .pick("\n  延迟：最小 %1 ms，中位 %2 ms，95 % %3 ms，最大 %4 ms",
                              "\n  latency: min %1 ms, median %2 ms, 95 % %3 ms, max %4 ms")
                        .arg(Milliseconds(s.latency->minimum), Milliseconds(s.latency->median),
                             Milliseconds(s.latency->p95), Milliseconds(s.latency->maximum));
        if (s.limit > 0)
            text += language
                        .pick("\n  有效吞吐：%1 字节/秒，上限 %2 字节/秒（%3 %）",
                              "\n  goodput: %1 bytes/s of %2 bytes/s (%3 %)")
                        .arg(qRound(s.goodput))
                        .arg(qRound(s.limit))
                        .arg(qRound(100 * s.goodput / s.limit));
        if (record.error != nullptr)
            text += QStringLiteral("\n  ") + record.message;
    } else {
        text += record.message;
    }
    return text + QLatin1Char('\n');
}

QString LinkProgressLine(const std::vector<linktest::DirectionSummary>& summaries, int count, const Language& language)
{
    QStringList parts;
    const QStringList names{QStringLiteral("A→B"), QStringLiteral("B→A")};
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const linktest::DirectionSummary& s = summaries[i];
        parts << language.pick("%1 已发 %2/%3，收到 %4，损坏 %5", "%1 %2/%3 sent, %4 received, %5 corrupted")
                     .arg(names[static_cast<qsizetype>(i)])
                     .arg(s.sent)
                     .arg(count)
                     .arg(s.received)
                     .arg(s.corrupted);
    }
    return parts.join(QStringLiteral("; "));
}
