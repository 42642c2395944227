#include "cli/report/LinkOutput.h"

#include "cli/edit/ConfigFields.h"
#include "cli/report/JsonOutput.h"
#include "texts/CommandLineTexts.h"

#include <QJsonValue>

#include <cmath>

namespace {

QJsonValue ConfigOf(const PortResult& end)
{
    return end.config ? QJsonValue(ConfigJson(*end.config)) : QJsonValue();
}

// "433.00 MHz (400M, channel 110)"
QString Whereabouts(const ModuleConfig& config, Language language)
{
    const std::optional<double> megahertz = FrequencyOf(config);
    const std::optional<int> band = EntryWithCode(BandField(), config[BandCodeField]);
    const QString bandName = band ? BandField().names[*band] : QStringLiteral("%1").arg(config[BandCodeField]);
    const QString frequency = megahertz ? FrequencyDigits(*megahertz) + QStringLiteral(" MHz") : QStringLiteral("?");
    return kWhereabouts.in(language).arg(frequency, bandName).arg(config[ChannelField]);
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

QString ChannelMismatchMessage(const PortResult& a, const PortResult& b, Language language)
{
    return kChannelMismatch.in(language).arg(a.port, Whereabouts(a.config.value_or(ModuleConfig{}), language), b.port,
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

QString LinkBlock(const LinkRecord& record, Language language)
{
    QString text = QStringLiteral("%1 → %2: ").arg(record.from.port, record.to.port);
    if (record.summary) {
        const linktest::DirectionSummary& s = *record.summary;
        text += kLinkCounts.in(language)
                    .arg(s.sent)
                    .arg(s.received)
                    .arg(s.lost)
                    .arg(s.corrupted)
                    .arg(s.duplicated)
                    .arg(s.outOfOrder)
                    .arg(QString::number(s.lossPercent(), 'f', 1));
        if (s.latency)
            text += kLinkLatency.in(language).arg(Milliseconds(s.latency->minimum), Milliseconds(s.latency->median),
                                                  Milliseconds(s.latency->p95), Milliseconds(s.latency->maximum));
        if (s.limit > 0)
            text += kLinkGoodput.in(language)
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

QString LinkProgressLine(const std::vector<linktest::DirectionSummary>& summaries, int count, Language language)
{
    QStringList parts;
    const QStringList names{QStringLiteral("A→B"), QStringLiteral("B→A")};
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const linktest::DirectionSummary& s = summaries[i];
        parts << kLinkProgress.in(language)
                     .arg(names[static_cast<qsizetype>(i)])
                     .arg(s.sent)
                     .arg(count)
                     .arg(s.received)
                     .arg(s.corrupted);
    }
    return parts.join(QStringLiteral("; "));
}
