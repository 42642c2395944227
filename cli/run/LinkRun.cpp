#include "cli/run/LinkRun.h"

#include "config/ModuleUart.h"
#include "serial/Port.h"

#include <QFileInfo>
#include <QThread>

#include <latch>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using linktest::Clock;

// The longest a thread waits for a byte before it looks again at what else there is to do.
constexpr auto kLongestWait = 20ms;

LineSettings UartOf(const PortResult& end)
{
    return ModuleUartSettings(end.config.value_or(ModuleConfig{}));
}

// The time a packet takes on the line at those bytes per second.
Clock::duration PacketTime(std::size_t size, double bytesPerSecond)
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(size) / bytesPerSecond));
}

// What the two ends share while the test runs.
struct SharedRun {
    explicit SharedRun(const LinkOptions& options)
        : directions{linktest::DirectionStatistics(options.size), linktest::DirectionStatistics(options.size)}
    {
    }

    std::mutex mutex;
    std::array<linktest::DirectionStatistics, 2> directions; // A to B, B to A
    // When each direction's last packet was off its line; the epoch until then.
    std::array<std::atomic<Clock::time_point>, 2> lastOut{};
    std::latch opened{2};
    std::latch finished{2};
    // An end could not start, or went away: the test stops.
    std::atomic<bool> failed = false;
    std::array<std::atomic<bool>, 2> wentAway{};
    // When the test was cut short, by an interruption or an end that failed; the epoch until then.
    std::atomic<Clock::time_point> stoppedAt{};
};

// One end of the test, on its own thread: its port is made, used and closed there.
class LinkEnd {
public:
    LinkEnd(int index, PortResult& end, Clock::duration period, const LinkOptions& options,
            std::chrono::milliseconds quietLimit, const std::atomic<bool>& interrupted, SharedRun& shared)
        : m_index(index)
        , m_end(end)
        , m_period(period)
        , m_options(options)
        , m_quietLimit(quietLimit)
        , m_interrupted(interrupted)
        , m_shared(shared)
        , m_reader(index == 0 ? linktest::Origin::B : linktest::Origin::A, options.size)
    {
    }

    void run()
    {
        const PortLocation location = LocatePort(m_end.port);
        const std::unique_ptr<Port> port = MakePort(location);
        m_end.opened = port->open(location);
        m_end.device = m_end.opened.device;
        const LineSettings settings = UartOf(m_end);
        if (!m_end.opened) {
            m_end.outcome = OpenOutcome(m_end.opened.failure);
        } else if (const LineSettingsResult applied = port->applyLineSettings(settings); !applied) {
            m_end.outcome = Outcome::RefusedSettings;
            m_end.heldSettings = applied.held;
        } else {
            port->purge(true, true);
        }
        if (!m_end.ok())
            m_shared.failed = true;
        m_shared.opened.arrive_and_wait();

        if (!m_shared.failed)
            exchange(*port, settings);
        if (m_end.ok() && port->hungUp()) {
            m_end.outcome = QFileInfo::exists(m_end.device) ? Outcome::Io : Outcome::Absent;
            m_shared.wentAway[static_cast<std::size_t>(m_index)] = true;
            m_shared.failed = true;
        }
        // The port stays open until the other end is done, so that nothing sent is cut off.
        m_shared.finished.arrive_and_wait();
        port->close();
    }

private:
    bool sends() const { return m_index == 0 || m_options.both; }
    bool receives() const { return m_index == 1 || m_options.both; }
    int incoming() const { return 1 - m_index; } // the direction this end receives

    void exchange(Port& port, const LineSettings& settings)
    {
        const Clock::duration lineTime = PacketTime(m_options.size, linktest::LineBytesPerSecond(settings));
        int next = sends() ? 0 : m_options.count;
        Clock::time_point nextAt = Clock::now();
        Clock::time_point lastHeard = nextAt;
        while (!m_interrupted && !m_shared.failed && !port.hungUp()) {
            Clock::time_point now = Clock::now();
            if (next < m_options.count && now >= nextAt) {
                send(port, next++, now);
                nextAt = std::max(nextAt + m_period, now);
                if (next == m_options.count)
                    m_shared.lastOut[static_cast<std::size_t>(m_index)] = now + lineTime;
                continue;
            }
            if (next == m_options.count && doneReceiving(now, lastHeard))
                return;
            const auto wait = next < m_options.count ? std::min<Clock::duration>(nextAt - now, kLongestWait)
                                                     : Clock::duration(kLongestWait);
            std::uint8_t first = 0;
            if (!port.readByteWithin(first, std::chrono::duration_cast<std::chrono::milliseconds>(wait)))
                continue;
            const QByteArray rest = port.takeArrived();
            lastHeard = Clock::now();
            if (receives())
                take(first, rest, lastHeard);
        }
        // Cut short: the first end to see it says when.
        Clock::time_point unset{};
        m_shared.stoppedAt.compare_exchange_strong(unset, Clock::now());
    }

    void send(Port& port, int sequence, Clock::time_point now)
    {
        const std::vector<std::uint8_t> packet
            = linktest::MakePacket(m_index == 0 ? linktest::Origin::A : linktest::Origin::B,
                                   static_cast<std::uint32_t>(sequence), m_options.size);
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.directions[static_cast<std::size_t>(m_index)].sent(static_cast<std::uint32_t>(sequence), now);
        }
        port.write(packet);
    }

    void take(std::uint8_t first, const QByteArray& rest, Clock::time_point at)
    {
        std::vector<std::uint8_t> bytes{first};
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        const std::vector<linktest::Arrival> arrivals = m_reader.add(bytes.data(), bytes.size());
        const std::lock_guard lock(m_shared.mutex);
        for (const linktest::Arrival& arrival : arrivals)
            m_shared.directions[static_cast<std::size_t>(incoming())].arrived(arrival, at);
    }

    // Whether every packet has come, or the line has been quiet for long enough since the
    // last packet was out.
    bool doneReceiving(Clock::time_point now, Clock::time_point lastHeard)
    {
        if (!receives())
            return true;
        {
            const std::lock_guard lock(m_shared.mutex);
            if (m_shared.directions[static_cast<std::size_t>(incoming())].receivedCount()
                == static_cast<std::size_t>(m_options.count))
                return true;
        }
        const Clock::time_point lastOut = m_shared.lastOut[static_cast<std::size_t>(incoming())];
        return lastOut != Clock::time_point() && now - std::max(lastOut, lastHeard) > m_quietLimit;
    }

    const int m_index;
    PortResult& m_end;
    const Clock::duration m_period;
    const LinkOptions& m_options;
    const std::chrono::milliseconds m_quietLimit;
    const std::atomic<bool>& m_interrupted;
    SharedRun& m_shared;
    linktest::PacketReader m_reader;
};

// The figures so far; of a test cut short, with the packets still on their way in flight:
// those sent within the wait a whole test gives its last packet, the packet's own time on
// the sending line and the quiet limit.
std::vector<linktest::DirectionSummary> Summaries(SharedRun& shared, const LinkEnds& ends, const LinkOptions& options,
                                                  std::chrono::milliseconds quietLimit)
{
    const std::lock_guard lock(shared.mutex);
    const Clock::time_point stoppedAt = shared.stoppedAt;
    std::vector<linktest::DirectionSummary> summaries;
    for (std::size_t direction = 0; direction < (options.both ? 2u : 1u); ++direction) {
        const linktest::DirectionStatistics& statistics = shared.directions[direction];
        if (stoppedAt == Clock::time_point()) {
            summaries.push_back(statistics.summary());
            continue;
        }
        const Clock::duration lineTime
            = PacketTime(options.size, linktest::LineBytesPerSecond(UartOf(ends[direction])));
        summaries.push_back(statistics.summaryCutShort(stoppedAt, lineTime + quietLimit));
    }
    return summaries;
}

// The counts so far, for the progress line: quick to work out under the lock the ends wait for.
std::vector<linktest::DirectionSummary> CountsSoFar(SharedRun& shared, const LinkOptions& options)
{
    const std::lock_guard lock(shared.mutex);
    std::vector<linktest::DirectionSummary> counts{shared.directions[0].countsSoFar()};
    if (options.both)
        counts.push_back(shared.directions[1].countsSoFar());
    return counts;
}

} // namespace

linktest::LinkCeilings CeilingsOf(const LinkEnds& ends, const LinkOptions& options)
{
    return linktest::Ceilings(UartOf(ends[0]), UartOf(ends[1]), options.both,
                              options.airRate > 0 ? std::optional<double>(options.airRate) : std::nullopt);
}

Clock::duration SendingPeriod(const PortResult& sender, const LinkEnds& ends, const LinkOptions& options)
{
    const Clock::duration lineTime = PacketTime(options.size, linktest::LineBytesPerSecond(UartOf(sender)));
    if (options.interval > 0ms)
        return std::max<Clock::duration>(options.interval, lineTime);
    return std::max(lineTime, PacketTime(options.size, CeilingsOf(ends, options).paceRate()));
}

LinkTestResult RunLinkTest(LinkEnds& ends, const LinkOptions& options, std::chrono::milliseconds quietLimit,
                           const std::atomic<bool>& interrupted,
                           const std::function<void(const std::vector<linktest::DirectionSummary>&)>& progress)
{
    SharedRun shared(options);
    const std::array<Clock::duration, 2> periods{SendingPeriod(ends[0], ends, options),
                                                 SendingPeriod(ends[1], ends, options)};
    // Qt's threads, as for the other commands: a serial port wants their event dispatcher.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int index = 0; index < 2; ++index) {
        threads.emplace_back(QThread::create([&, index] {
            const auto at = static_cast<std::size_t>(index);
            LinkEnd(index, ends[at], periods[at], options, quietLimit, interrupted, shared).run();
        }));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& thread : threads) {
        while (!thread->wait(QDeadlineTimer(200ms)))
            progress(CountsSoFar(shared, options));
    }
    return {Summaries(shared, ends, options, quietLimit), {shared.wentAway[0], shared.wentAway[1]}};
}
