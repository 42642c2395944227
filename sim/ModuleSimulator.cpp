/*
 * Runs one simulated module. start opens the pseudo-terminal and launches run, which loops, moving
 * due bytes and packets along and then sleeping until the earliest deadline or new input. Bytes
 * from the program go through the FrameGatherer: commands reach answer, and data reaches passOn,
 * which echoes it or cuts it into air packets. Packets from the air arrive through hear and are
 * put onto the line by takeHeard.
 */
#include "sim/ModuleSimulator.h"

#include "config/ModuleUart.h"
#include "serial/LineReadback.h"
#include "sim/LineTiming.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

using namespace std::chrono_literals;

// Dropped bytes are told no more often than this, so that an overload does not flood the log.
constexpr SimClock::duration kDroppedTellingInterval = 1s;

// A frame that waits longer than this for its next byte was no frame.
SimClock::duration StallLimit(SimClock::duration byteTime)
{
    // If a byte takes 1 ms the limit is the 50 ms floor; if it takes 30 ms the limit is 600 ms.
    return std::max<SimClock::duration>(20 * byteTime, 50ms);
}

timespec ToTimespec(SimClock::duration span)
{
    // A deadline already past gives a negative span; clamping it to zero makes ppoll return at
    // once instead of receiving an invalid timeout.
    const auto nanoseconds = std::max<std::chrono::nanoseconds::rep>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(span).count(), 0);
    return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

std::optional<SimClock::time_point> Earliest(std::optional<SimClock::time_point> a,
                                             std::optional<SimClock::time_point> b)
{
    // An absent deadline means that source needs no wake-up, so the other one wins; if both are
    // absent, run sleeps with no timeout.
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

} // namespace

ModuleSimulator::ModuleSimulator(Options options)
    : m_processingDelay(options.processingDelay)
    , m_onCommand(std::move(options.onCommand))
    , m_onDropped(std::move(options.onDropped))
    , m_air(options.air)
    , m_strictUart(options.strictUart)
    , m_config(options.config)
    , m_faults(std::move(options.faults))
    , m_toAir(options.air != nullptr ? options.air->options().bufferSize : 0)
{
}

ModuleSimulator::~ModuleSimulator()
{
    stop();
}

bool ModuleSimulator::start()
{
    stop();
    // Without a working wake pipe, stop could never rouse the thread, so start refuses and reports
    // too many open files.
    if (!m_wakePipe.isOpen()) {
        m_startError = std::make_error_code(std::errc::too_many_files_open);
        return false;
    }
    m_startError = m_pty.open();
    if (!m_startError && faults().keepsTwoStopBits)
        m_startError = m_pty.lockTwoStopBits();
    if (m_startError) {
        m_pty.close();
        return false;
    }
    // All thread-owned state is reset before the thread starts, so no timing, pending bytes or
    // drop counts carry over from a previous session.
    m_gatherer = {};
    m_transmitter.clear();
    m_lineInFreeAt = {};
    m_cutter = {};
    m_toAir.clear();
    m_droppedFromUart = 0;
    m_droppedFromAir = 0;
    m_droppedToldAt = {};
    {
        const std::lock_guard lock(m_heardMutex);
        m_heard.clear();
    }
    m_stopping = false;
    m_thread = std::thread(&ModuleSimulator::run, this);
    if (m_air != nullptr)
        m_air->join(*this);
    return true;
}

void ModuleSimulator::stop()
{
    if (!m_thread.joinable())
        return;
    if (m_air != nullptr)
        m_air->leave(*this);
    m_stopping = true;
    m_wakePipe.wake();
    m_thread.join();
    m_pty.close();
    // Once the thread is joined, the counters are free to touch here; stopping tells any remaining
    // drops regardless of the one-second interval.
    tellDropped(SimClock::now(), true);
}

std::string ModuleSimulator::devicePath() const
{
    return m_pty.slavePath();
}

int ModuleSimulator::masterFd() const
{
    return m_pty.masterFd();
}

ModuleConfig ModuleSimulator::configuration() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_config;
}

void ModuleSimulator::setConfiguration(const ModuleConfig& config)
{
    const std::lock_guard lock(m_stateMutex);
    m_config = config;
}

Faults ModuleSimulator::faults() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_faults;
}

void ModuleSimulator::setFaults(const Faults& faults)
{
    {
        const std::lock_guard lock(m_stateMutex);
        m_faults = faults;
    }
    // The thread may be asleep with nothing to send; streaming has to start now.
    m_wakePipe.wake();
}

void ModuleSimulator::hear(std::vector<std::uint8_t> packet, SimClock::time_point arrival)
{
    {
        const std::lock_guard lock(m_heardMutex);
        m_heard.push_back({std::move(packet), arrival});
    }
    m_wakePipe.wake();
}

void ModuleSimulator::run()
{
    const int masterFd = m_pty.masterFd();
    while (!m_stopping) {
        // Faults and byte time are read afresh on every pass, so changes to the faults or to the
        // program's line settings take effect at the next wake-up.
        const bool streaming = faults().stream;
        const SimClock::duration byteTime = CurrentByteTime(masterFd);
        const SimClock::time_point now = SimClock::now();
        takeHeard(now);
        passOn(m_gatherer.takeStalled(now));
        sendOnAir(m_cutter.takeQuiet(now));
        for (const ReplySent& reply : m_transmitter.sendDue(masterFd, now, byteTime, streaming))
            m_activity.addReply(reply);
        tellDropped(now, false);

        // Sleep until the next byte is due, a frame would stall, a packet is complete or
        // comes in from the air, or dropped bytes are to be told, unless the program sends
        // something or we are woken.
        const std::optional<SimClock::time_point> wakeAt
            = Earliest(Earliest(Earliest(m_transmitter.nextHandover(streaming, byteTime), m_gatherer.stallDeadline()),
                                Earliest(m_cutter.quietDeadline(), heardDeadline())),
                       droppedDeadline());
        timespec timeout{};
        if (wakeAt)
            timeout = ToTimespec(*wakeAt - SimClock::now());
        pollfd fds[] = {{masterFd, POLLIN, 0}, {m_wakePipe.readFd(), POLLIN, 0}};
        // A timeout or an interruption returns zero or less; the loop then starts over and
        // recomputes everything instead of inspecting the descriptors.
        if (ppoll(fds, 2, wakeAt ? &timeout : nullptr, nullptr) <= 0)
            continue;
        // Draining empties the pipe; otherwise it would stay readable and ppoll would never sleep
        // again.
        if (fds[1].revents & POLLIN)
            m_wakePipe.drain();
        if (fds[0].revents & POLLIN)
            receiveAvailable();
    }
}

void ModuleSimulator::receiveAvailable()
{
    std::uint8_t buffer[256];
    // At most 256 bytes are read per wake-up; the rest stays readable and is taken on the next
    // pass.
    const ssize_t count = read(m_pty.masterFd(), buffer, sizeof buffer);
    if (count <= 0)
        return;
    const SimClock::time_point arrival = SimClock::now();
    std::vector<ReceivedByte> bytes;
    for (ssize_t i = 0; i < count; ++i)
        bytes.push_back({buffer[i], arrival});
    m_activity.addReceived(bytes);

    // The pseudo-terminal hands over a burst at once; on the line its bytes follow
    // one another a byte time apart.
    const SimClock::duration byteTime = CurrentByteTime(m_pty.masterFd());
    for (const ReceivedByte& byte : bytes) {
        // Each byte ends a byte time after the later of its arrival and the previous byte's end;
        // three bytes arriving together at t with a 1 ms byte time are stamped t+1, t+2 and t+3
        // ms.
        m_lineInFreeAt = std::max(byte.arrival, m_lineInFreeAt) + byteTime;
        FrameGatherer::Output output = m_gatherer.add({byte.value, m_lineInFreeAt}, StallLimit(byteTime));
        passOn(std::move(output.data));
        if (output.command)
            answer(*output.command);
    }
}

UartMatch ModuleSimulator::uartMatch() const
{
    if (!m_strictUart)
        return UartMatch::Same;
    return MatchOf(ReadLineSettings(m_pty.masterFd()).value_or(kConfigurationMode),
                   ModuleUartSettings(configuration()));
}

void ModuleSimulator::passOn(std::vector<LineByte> data)
{
    if (data.empty() || faults().silent)
        return;
    const UartMatch match = uartMatch();
    if (match == UartMatch::Lost)
        return;
    if (match == UartMatch::Garbled) {
        for (LineByte& byte : data)
            byte.value = Garbled(byte.value);
    }
    // An air with nobody else on it counts as no air, so the data is echoed as on a looped-back
    // link.
    const bool onAir = m_air != nullptr && m_air->shared();
    if (!onAir || m_air->options().echo)
        echo(data);
    if (!onAir)
        return;
    // The packet pause is pauseBytes byte times at the current rate; 3 bytes at 1 ms gives a 3 ms
    // pause.
    const SimClock::duration pause = CurrentByteTime(m_pty.masterFd()) * m_air->options().pauseBytes;
    for (const LineByte& byte : data) {
        if (!m_toAir.take(byte.in)) {
            ++m_droppedFromUart;
            continue;
        }
        for (AirPacket& packet : m_cutter.add(byte, m_air->options().packetSize, pause))
            sendOnAir(std::move(packet));
    }
}

void ModuleSimulator::sendOnAir(std::optional<AirPacket> packet)
{
    if (packet && m_air != nullptr)
        m_toAir.release(packet->bytes.size(), m_air->send(*this, packet->bytes, packet->readyAt));
}

void ModuleSimulator::takeHeard(SimClock::time_point now)
{
    std::vector<AirPacket> heard;
    {
        const std::lock_guard lock(m_heardMutex);
        // Packets on their way wait for their time: until then they take no room.
        const auto arrived = std::stable_partition(m_heard.begin(), m_heard.end(),
                                                   [now](const AirPacket& packet) { return packet.readyAt > now; });
        heard.assign(std::make_move_iterator(arrived), std::make_move_iterator(m_heard.end()));
        m_heard.erase(arrived, m_heard.end());
    }
    if (heard.empty() || faults().silent)
        return;
    const UartMatch match = uartMatch();
    const std::size_t capacity = m_air->options().bufferSize;
    for (AirPacket& packet : heard) {
        if (match == UartMatch::Lost)
            continue;
        if (match == UartMatch::Garbled)
            std::transform(packet.bytes.begin(), packet.bytes.end(), packet.bytes.begin(), Garbled);
        // Room is the buffer size less what the transmitter still holds, floored at zero; with a
        // capacity of 512 and 500 pending, a 20-byte packet keeps its first 12 bytes and 8 count
        // as dropped.
        const std::size_t room = capacity - std::min(capacity, m_transmitter.pendingBytes());
        if (packet.bytes.size() > room) {
            m_droppedFromAir += packet.bytes.size() - room;
            packet.bytes.resize(room);
        }
        m_transmitter.queue(std::move(packet.bytes), packet.readyAt, {}, false);
    }
}

std::optional<SimClock::time_point> ModuleSimulator::heardDeadline()
{
    const std::lock_guard lock(m_heardMutex);
    const auto first = std::min_element(m_heard.begin(), m_heard.end(),
                                        [](const AirPacket& a, const AirPacket& b) { return a.readyAt < b.readyAt; });
    return first != m_heard.end() ? std::optional(first->readyAt) : std::nullopt;
}

void ModuleSimulator::tellDropped(SimClock::time_point now, bool stopping)
{
    // While drops are untold, the deadline is one second after the last telling; stopping ignores
    // the deadline so the final count is still reported.
    if (m_droppedFromUart + m_droppedFromAir == 0 || (!stopping && now < *droppedDeadline()))
        return;
    for (const Dropped dropped : {Dropped{Dropped::From::Uart, std::exchange(m_droppedFromUart, 0)},
                                  Dropped{Dropped::From::Air, std::exchange(m_droppedFromAir, 0)}}) {
        if (dropped.bytes == 0)
            continue;
        m_activity.addDropped(dropped);
        if (m_onDropped)
            m_onDropped(dropped);
    }
    m_droppedToldAt = now;
}

std::optional<SimClock::time_point> ModuleSimulator::droppedDeadline() const
{
    if (m_droppedFromUart + m_droppedFromAir == 0)
        return std::nullopt;
    return m_droppedToldAt + kDroppedTellingInterval;
}

void ModuleSimulator::echo(const std::vector<LineByte>& data)
{
    // Each byte goes back once it is in, at line pace behind whatever is queued.
    for (const LineByte& byte : data)
        m_transmitter.queue({byte.value}, byte.in, {}, false);
}

void ModuleSimulator::answer(const ReceivedCommand& received)
{
    m_activity.addCommand({received.command.kind, received.completeAt});

    // One snapshot of the faults is used throughout, so a concurrent setFaults cannot mix two
    // fault sets in one reply.
    const Faults faults = this->faults();
    if (faults.silent)
        return;
    if (m_onCommand)
        m_onCommand(received.command);
    std::vector<std::uint8_t> reply;
    {
        const std::lock_guard lock(m_stateMutex);
        // The write is applied and the reply built under one lock, so the reply reflects exactly
        // the stored configuration; an error reply or forgetWrites leaves the configuration
        // unchanged.
        if (received.command.kind == CommandKind::Write && !faults.errorReply && !faults.forgetWrites)
            m_config = received.command.config;
        reply = ReplyTo(received.command.kind, m_config, faults);
    }
    // The reply starts processingDelay after the command's last byte came in, with the fault's gap
    // after each byte, and sendDue reports it once it is finished.
    m_transmitter.queue(std::move(reply), received.completeAt + m_processingDelay, faults.replyGap, true);
}

} // namespace sim
