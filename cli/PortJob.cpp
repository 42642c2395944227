/*
 * Carries out a read, dry run or write on one port and records what happened in a PortResult.
 * RunPortJob opens the port, hands the module conversation to Exchange, then fills in the device
 * and elapsed time and closes the port. An open failure becomes an outcome through OpenOutcome.
 * Exchange reads the configuration first in every operation, so a dry run and a write both know
 * what the module held before.
 */
#include "cli/PortJob.h"

#include "cli/InterruptibleLink.h"
#include "config/HexCodec.h"
#include "config/ModuleProtocol.h"
#include "serial/SerialPort.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// Maps the write layer's outcomes onto the CLI's: a missing acknowledgement and a missing
// read-back both count as a timeout. The return after the switch covers values outside the listed
// cases.
Outcome WriteResult(WriteOutcome outcome)
{
    switch (outcome) {
    case WriteOutcome::Verified: return Outcome::Ok;
    case WriteOutcome::NoAcknowledgement:
    case WriteOutcome::NoReadBack: return Outcome::Timeout;
    case WriteOutcome::RefusedAcknowledgement: return Outcome::ErrorReply;
    case WriteOutcome::ReadBackDiffers: return Outcome::ReadbackMismatch;
    }
    return Outcome::ErrorReply;
}

// Everything after the open; the outcome, with what was read and written in result.
Outcome Exchange(SerialPort& port, const PortTask& task, PortResult& result, const std::atomic<bool>& interrupted)
{
    if (!port.applyLineSettings(kConfigurationMode))
        return Outcome::RefusedSettings;
    InterruptibleLink link(port, interrupted);

    ConfigReply reply{};
    if (!ReadModuleConfig(link, reply))
        return Outcome::Timeout;
    ModuleConfig held{};
    // The reply's first byte is skipped; the bytes after it are the configuration the module
    // holds.
    std::copy(reply.begin() + 1, reply.end(), held.begin());
    if (result.operation == Operation::Read) {
        result.config = held;
        return Outcome::Ok;
    }
    result.before = held;
    // applyTo overwrites only the fields the edit set, so config keeps the module's values
    // everywhere else. A dry run stops just below with both before and config filled.
    result.config = task.edit.applyTo(held);
    if (result.operation == Operation::DryRun)
        return Outcome::Ok;
    // As the window's Config: both buffers emptied before the write command goes out.
    link.purge(true, true);
    return WriteResult(WriteModuleConfig(link, BytesToHex(*result.config)));
}

} // namespace

PortResult RunPortJob(const PortTask& task, Operation operation, const std::atomic<bool>& interrupted)
{
    const Clock::time_point start = Clock::now();
    PortResult result;
    result.port = task.port;
    result.operation = operation;

    SerialPort port;
    if (!port.open(task.port)) {
        result.outcome = OpenOutcome(port.openFailure());
        result.openErrorText = port.openErrorText();
    } else {
        result.outcome = Exchange(port, task, result, interrupted);
    }
    result.device = port.devicePath();
    // Once interrupted, the line reads empty: whatever the module seemed to answer was cut off.
    if (interrupted && IsModuleFailure(result.outcome))
        result.outcome = Outcome::Interrupted;
    // The device path is taken from the port before it is closed. elapsed is measured last, so it
    // includes the close.
    port.close();
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
}
