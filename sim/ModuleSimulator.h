#pragma once

#include "config/ModuleConfig.h"
#include "sim/ActivityRecord.h"
#include "sim/Faults.h"
#include "sim/FrameGatherer.h"
#include "sim/LineTransmitter.h"
#include "sim/ModuleReply.h"
#include "sim/PseudoTerminal.h"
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
};

// A radio module on a pseudo-terminal. It answers the read and write commands, echoes
// everything else as a looped-back radio link would, and paces its bytes at the line
// settings the program has put on the port. Its own thread does the work from start()
// to stop(); configuration and faults may be changed from any thread meanwhile.
class ModuleSimulator {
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

    ModuleConfig configuration() const;
    void setConfiguration(const ModuleConfig& config);
    Faults faults() const;
    void setFaults(const Faults& faults);

    ActivityRecord& activity() { return m_activity; }

private:
    void run();
    void receiveAvailable();
    void echo(const std::vector<LineByte>& data);
    void answer(const ReceivedCommand& received);

    const std::chrono::milliseconds m_processingDelay;
    const std::function<void(const Command&)> m_onCommand;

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

    ActivityRecord m_activity;
};

} // namespace sim
