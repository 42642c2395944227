/*
 * Reports link tests, one LinkRecord per direction, in two forms: LinkJson for scripts, and
 * LinkBlock plus LinkBothDirectionsLine for people. LinkProgressLine gives the live line while
 * packets go. It also checks whether two ends share band and channel, and describes them when they
 * differ. Figures are rounded for display. Latency goes to the microsecond in JSON and to a tenth
 * of a millisecond in text. Loss goes to hundredths in JSON and one decimal in text. Goodput and
 * limits go to whole bytes per second.
 */
#include "cli/report/LinkOutput.h"

#include "cli/edit/ConfigFields.h"
#include "cli/report/JsonOutput.h"
#include "texts/CommandLineTexts.h"

#include <QJsonValue>

#include <cmath>

namespace {

// The end's configuration as scripts read it; null when the end has none.
QJsonValue ConfigOf(const PortResult& end)
{
    return end.config ? QJsonValue(ConfigJson(*end.config)) : QJsonValue();
}

// "433.00 MHz (400M, channel 110)"
QString Whereabouts(const ModuleConfig& config, Language language)
{
    const std::optional<double> megahertz = FrequencyOf(config);
    const std::optional<int> band = EntryWithCode(BandField(), config[BandCodeField]);
    // An unknown band code shows as its decimal number, and a frequency that cannot be worked out
    // shows as a question mark.
    const QString bandName = band ? BandField().names[*band] : QStringLiteral("%1").arg(config[BandCodeField]);
    const QString frequency = megahertz ? FrequencyDigits(*megahertz) + QStringLiteral(" MHz") : QStringLiteral("?");
    return kWhereabouts.in(language).arg(frequency, bandName).arg(config[ChannelField]);
}

// Milliseconds to the microsecond.
double Microseconds(double ms)
{
    // Rounds to three decimals: 12.34567 ms becomes 12.346.
    return std::round(ms * 1000) / 1000;
}

QString Milliseconds(double ms)
{
    // One decimal for text: 12.34567 becomes "12.3".
    return QString::number(ms, 'f', 1);
}

// A percentage to two decimals.
double Hundredths(double percent)
{
    // 2.345678 % becomes 234.5678, rounds to 235, then 2.35.
    return std::round(percent * 100) / 100;
}

// Whether a goodput is more than its ceiling allows: the air is faster than --air-rate says,
// and no percentage of it would mean anything.
bool Beyond(double goodput, double ceiling)
{
    // Both numbers are compared after rounding, as they are printed, so a goodput that prints
    // equal to its limit is not called beyond it.
    return qRound(goodput) > qRound(ceiling);
}

// "loss 2.0 %", over the packets whose fate is known when some are in flight.
QString LossText(const linktest::DirectionSummary& summary, Language language)
{
    const std::optional<double> loss = summary.lossPercent();
    // No loss figure can be given, for instance when no packet's fate is known yet.
    if (!loss)
        return kLinkLossNotKnown.in(language);
    const QString percent = QString::number(*loss, 'f', 1);
    if (summary.inFlight == 0)
        return kLinkLoss.in(language).arg(percent);
    // With packets in flight, the base is sent minus in flight: 100 sent with 4 in flight is given
    // as a loss over 96.
    return kLinkLossOfKnown.in(language).arg(percent).arg(summary.sent - summary.inFlight);
}

} // namespace

bool SameChannel(const PortResult& a, const PortResult& b)
{
    // Both ends need a configuration. Only the band code and channel bytes are compared; type,
    // baud and the rest may differ.
    return a.config && b.config && (*a.config)[BandCodeField] == (*b.config)[BandCodeField]
        && (*a.config)[ChannelField] == (*b.config)[ChannelField];
}

QString ChannelMismatchMessage(const PortResult& a, const PortResult& b, Language language)
{
    // value_or lets the message be built even when an end has no configuration.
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
        {"error", OptionalCode(record.error)},
        {"step", OptionalCode(record.step)},
        {"detail", OptionalCode(record.detail)},
        {"message", record.message},
        {"fromConfig", ConfigOf(record.from)},
        {"toConfig", ConfigOf(record.to)},
        {"size", static_cast<qint64>(record.packetSize)},
        {"ms", static_cast<qint64>(record.elapsed.count())},
    };
    // Every figure key is set to null first, so a record without a summary has the same keys, and
    // scripts see one shape.
    const QStringList figures{"sent",       "received",    "inFlight",      "lost",      "corrupted",
                              "duplicated", "outOfOrder",  "lossPercent",   "latencyMs", "goodput",
                              "limit",      "limitShared", "bothDirections"};
    for (const QString& key : figures)
        object.insert(key, QJsonValue());
    if (!record.summary)
        return object;
    const linktest::DirectionSummary& s = *record.summary;
    object.insert(QLatin1String("sent"), static_cast<qint64>(s.sent));
    object.insert(QLatin1String("received"), static_cast<qint64>(s.received));
    object.insert(QLatin1String("inFlight"), static_cast<qint64>(s.inFlight));
    object.insert(QLatin1String("lost"), static_cast<qint64>(s.lost));
    object.insert(QLatin1String("corrupted"), static_cast<qint64>(s.corrupted));
    object.insert(QLatin1String("duplicated"), static_cast<qint64>(s.duplicated));
    object.insert(QLatin1String("outOfOrder"), static_cast<qint64>(s.outOfOrder));
    // lossPercent stays null when the loss cannot be worked out.
    if (const std::optional<double> loss = s.lossPercent())
        object.insert(QLatin1String("lossPercent"), Hundredths(*loss));
    // latencyMs stays null when no latency was measured.
    if (s.latency)
        object.insert(QLatin1String("latencyMs"),
                      QJsonObject{{"min", Microseconds(s.latency->minimum)},
                                  {"median", Microseconds(s.latency->median)},
                                  {"p95", Microseconds(s.latency->p95)},
                                  {"max", Microseconds(s.latency->maximum)}});
    object.insert(QLatin1String("goodput"), qRound(s.goodput));
    object.insert(QLatin1String("limit"), qRound(record.ceilings.direction));
    // limitShared is the inverse of directionOwn. LinkBlock uses the same flag to choose between a
    // percentage and the shared wording.
    object.insert(QLatin1String("limitShared"), !record.ceilings.directionOwn);
    // bothDirections stays null without a combined goodput; its limit is null when there is no air
    // ceiling.
    if (record.combinedGoodput)
        object.insert(
            QLatin1String("bothDirections"),
            QJsonObject{{"goodput", qRound(*record.combinedGoodput)},
                        {"limit", record.ceilings.air ? QJsonValue(qRound(*record.ceilings.air)) : QJsonValue()}});
    return object;
}

QString LinkBlock(const LinkRecord& record, Language language)
{
    QString text = QStringLiteral("%1 → %2: ").arg(record.from.port, record.to.port);
    // Without a summary no packets went, so the line carries only the message.
    if (!record.summary)
        return text + record.message + QLatin1Char('\n');
    const linktest::DirectionSummary& s = *record.summary;
    // The in-flight part is an empty string when nothing is in flight.
    text += kLinkCounts.in(language).arg(QString::number(s.sent), QString::number(s.received),
                                         s.inFlight > 0 ? kLinkInFlight.in(language).arg(s.inFlight) : QString(),
                                         QString::number(s.lost), QString::number(s.corrupted),
                                         QString::number(s.duplicated), QString::number(s.outOfOrder),
                                         LossText(s, language));
    if (s.latency)
        text += kLinkLatency.in(language).arg(Milliseconds(s.latency->minimum), Milliseconds(s.latency->median),
                                              Milliseconds(s.latency->p95), Milliseconds(s.latency->maximum));
    const double limit = record.ceilings.direction;
    // There are three cases, checked in order. A goodput beyond the limit shows both numbers
    // without a percentage. An own limit adds the goodput as a percentage of it: 2400 of 3000
    // bytes per second gives 80. A shared limit gets no percentage.
    if (Beyond(s.goodput, limit))
        text += kLinkGoodputBeyond.in(language).arg(qRound(s.goodput)).arg(qRound(limit));
    else if (record.ceilings.directionOwn)
        text
            += kLinkGoodput.in(language).arg(qRound(s.goodput)).arg(qRound(limit)).arg(qRound(100 * s.goodput / limit));
    else
        text += kLinkGoodputShared.in(language).arg(qRound(s.goodput)).arg(qRound(limit));
    // A failed direction that still has figures gets its message on an indented second line.
    if (record.error != nullptr)
        text += QStringLiteral("\n  ") + record.message;
    return text + QLatin1Char('\n');
}

QString LinkBothDirectionsLine(const LinkRecord& record, Language language)
{
    // Empty without a combined goodput, so the caller can print it unconditionally.
    if (!record.combinedGoodput)
        return QString();
    const double goodput = *record.combinedGoodput;
    // Without an air ceiling only the combined goodput is shown.
    if (!record.ceilings.air)
        return kLinkBothDirections.in(language).arg(qRound(goodput));
    const double air = *record.ceilings.air;
    if (Beyond(goodput, air))
        return kLinkBothDirectionsBeyond.in(language).arg(qRound(goodput)).arg(qRound(air));
    // 5000 against an air limit of 6000 gives qRound(83.33), which is 83 %.
    return kLinkBothDirectionsOfAir.in(language).arg(qRound(goodput)).arg(qRound(air)).arg(qRound(100 * goodput / air));
}

QString LinkProgressLine(const std::vector<linktest::DirectionSummary>& summaries, int count, Language language)
{
    QStringList parts;
    // Index 0 is labelled A→B and index 1 B→A; a single summary gives one part.
    const QStringList names{QStringLiteral("A→B"), QStringLiteral("B→A")};
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const linktest::DirectionSummary& s = summaries[i];
        // Each part shows sent out of count, the packets planned per direction, then received and
        // corrupted.
        parts << kLinkProgress.in(language)
                     .arg(names[static_cast<qsizetype>(i)])
                     .arg(s.sent)
                     .arg(count)
                     .arg(s.received)
                     .arg(s.corrupted);
    }
    return parts.join(QStringLiteral("; "));
}
