#pragma once

#include "config/ModuleConfig.h"
#include "sim/ActivityRecord.h"
#include "sim/Air.h"
#include "sim/Faults.h"
#include "sim/FrameGatherer.h"
#include "sim/LineTransmitter.h"
#include "sim/ModuleBuffer.h"
#include "sim/ModuleReply.h"
#include "sim/PacketCutter.h"
#include "sim/PseudoTerminal.h"
#include "sim/UartMatch.h"
#include "sim/WakePipe.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace sim {

struct Options {
    ModuleConfig config = DefaultModuleConfig();
    // Time the module takes to act on a command once the command is off the line.
    std::chrono::milliseconds processingDelay{3};
    Faults faults = {};
    // Told of each command the module acts on, on the simulator's thread.
    std::function<void(const Command&)> onCommand = {};
    // Told of the bytes the module dropped because its buffer was full, at most once a
    // second while it drops, and when it stops; on the simulator's thread or the stopping one.
    std::function<void(const Dropped&)> onDropped = {};
    // The air the module shares with others; none, or none but itself there, and it echoes.
    Air* air = nullptr;
    // The UART speaks only the module's configured settings: data on a line set otherwise
    // arrives garbled or not at all, both ways. Commands are taken at any settings.
    bool strictUart = false;
};

// A radio module on a pseudo-terminal. It answers the read and write commands, and paces
// its bytes at the line settings the program has put on the port. Everything else it
// echoes as a looped-back radio link would, or, on an air shared with other modules, sends
// over the air in packets, holding what waits for the air, and what waits for its UART, in
// buffers of the air's buffer size. Its own thread does the work from start() to stop();
// configuration and faults may be changed from any thread meanwhile.
class ModuleSimulator : public AirMember {
public:
    explicit ModuleSimulator(Options options = {});
    ~ModuleSimulator();
    ModuleSimulator(const ModuleSimulator&) = delete;
    ModuleSimulator& operator=(const ModuleSimulator&) = delete;

    // Opens a new pseudo-terminal and starts answering; false (see startError) if it cannot.
    bool start();
    void stop();
    std::error_code startError() const { return m_startError; }

    // The slave device the program opens, e.g. /dev/pts/5.
    std::string devicePath() const;
    int masterFd() const;

    ModuleConfig configuration() const override;
    void setConfiguration(const ModuleConfig& config);
    Faults faults() const;
    void setFaults(const Faults& faults);

    ActivityRecord& activity() { return m_activity; }

    void hear(std::vector<std::uint8_t> packet, SimClock::time_point arrival) override;

private:
    void run();
    void receiveAvailable();
    // Data from the program: echoed, or cut into packets for the air.
    void passOn(std::vector<LineByte> data);
    void echo(const std::vector<LineByte>& data);
    void sendOnAir(std::optional<AirPacket> packet);
    // What the air has brought by now, queued for the line as far as the buffer holds it.
    void takeHeard(SimClock::time_point now);
    // When the next packet from the air is in; none when none is on its way.
    std::optional<SimClock::time_point> heardDeadline();
    // Tells of the bytes dropped since last told, when a second has passed since then or
    // the module stops; when that will be, while some are untold.
    void tellDropped(SimClock::time_point now, bool stopping);
    std::optional<SimClock::time_point> droppedDeadline() const;
    // How the program's line fits the module's UART, when the UART is strict.
    UartMatch uartMatch() const;
    void answer(const ReceivedCommand& received);

    const std::chrono::milliseconds m_processingDelay;
    const std::function<void(const Command&)> m_onCommand;
    const std::function<void(const Dropped&)> m_onDropped;
    Air* const m_air;
    const bool m_strictUart;

    mutable std::mutex m_stateMutex;
    ModuleConfig m_config;
    Faults m_faults;

    PseudoTerminal m_pty;
    WakePipe m_wakePipe;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
    std::error_code m_startError;

    // Used by the thread alone.
    FrameGatherer m_gatherer;
    LineTransmitter m_transmitter;
    SimClock::time_point m_lineInFreeAt; // when the last byte from the program was in
    PacketCutter m_cutter;
    ModuleBuffer m_toAir;
    std::size_t m_droppedFromUart = 0; // since last told
    std::size_t m_droppedFromAir = 0;
    SimClock::time_point m_droppedToldAt;

    std::mutex m_heardMutex;
    std::vector<AirPacket> m_heard; // packets from the air, stamped with their arrival

    ActivityRecord m_activity;
};

} // namespace sim
