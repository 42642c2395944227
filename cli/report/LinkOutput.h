#pragma once

#include "cli/run/PortResult.h"
#include "link/LinkCeilings.h"
#include "link/LinkStatistics.h"
#include "texts/Language.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// One direction of a link test as it is reported: its ends, its figures when packets went,
// what bounds them, and, when it failed, a code, where and what happened.
struct LinkRecord {
    const PortResult& from;
    const PortResult& to;
    std::optional<linktest::DirectionSummary> summary;
    linktest::LinkCeilings ceilings;
    // With both: the goodput of the two directions together.
    std::optional<double> combinedGoodput;
    const char* error = nullptr;  // "loss", "channel-mismatch", an end's outcome code; nullptr when ok
    const char* step = nullptr;   // where an end failed: "open", "read", "link" (during the test)
    const char* detail = nullptr; // what more there is to say of it, such as "device-lost"
    QString message;
    std::size_t packetSize = 0;
    std::chrono::milliseconds elapsed{0};
};

// The record for scripts: from, to, their devices, ok, error, step, detail, message, the
// configuration of each end, and the figures (sent, received, inFlight, lost, corrupted,
// duplicated, outOfOrder, lossPercent, latencyMs with min, median, p95 and max, goodput and
// limit in bytes per second, limitShared, and bothDirections with the goodput and the
// air's limit of the two together), null when no packet went; size, ms.
QJsonObject LinkJson(const LinkRecord& record);
// The record as a person reads it: a line with the ends and the message or the counts, then
// the latency and the goodput when packets went.
QString LinkBlock(const LinkRecord& record, Language language);
// The line on the two directions together, after their blocks; empty when there is none.
QString LinkBothDirectionsLine(const LinkRecord& record, Language language);
// "A→B 57/100 sent, 55 received, 0 lost", and B→A the same with both, for the live line.
QString LinkProgressLine(const std::vector<linktest::DirectionSummary>& summaries, int count, Language language);
// Where each module is, when the two differ: both frequencies, bands and channels.
QString ChannelMismatchMessage(const PortResult& a, const PortResult& b, Language language);
// Whether the two modules are on the same band and channel.
bool SameChannel(const PortResult& a, const PortResult& b);
