#pragma once

#include "config/CheckedExchange.h"
#include "config/ModuleConfig.h"
#include "serial/LineSettings.h"
#include "serial/OpenResult.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

enum class Operation { Read, Write, DryRun };

// How the work on one port ended. Each failure has a fixed code for scripts (OutcomeCode).
enum class Outcome {
    Ok,
    Timeout,          // the module did not answer at all
    BadReply,         // an answer cut short or malformed, or a line that would not fall quiet
    ErrorReply,       // an error reply
    ReadbackMismatch, // acknowledged, but the configuration read back differs
    InvalidConfig,    // the write would keep a code of the module's that stands for nothing
    Absent,           // no such device, or it went away during the exchange
    Busy,             // held by another program
    NoPermission,
    Console,         // the system console, which the name reaches only through the fixed table
    RefusedSettings, // the port does not take 9600 8N1
    Io,              // the port could not be opened for another reason, or hung up during the exchange
    Interrupted,     // Ctrl+C or SIGTERM came first
};

struct PortResult {
    QString port;   // as given, listed names in capitals
    QString device; // the device it leads to
    Operation operation = Operation::Read;
    Outcome outcome = Outcome::Ok;
    OpenResult opened; // how the open ended: when it failed, the lock file of a busy port or the system's words
    // Write and dry run: what the module held before.
    std::optional<ModuleConfig> before;
    // Read: what the module holds. Write and dry run: what was (or was to be) written.
    std::optional<ModuleConfig> config;
    std::chrono::milliseconds elapsed{0};

    // A failure after the port was open and set: the step it came at, how that step failed,
    // and what came in it.
    std::optional<ExchangeStep> step;
    ExchangeFault fault = ExchangeFault::None;
    std::vector<std::uint8_t> received;
    // Write: the write command went out to the line.
    bool writeSent = false;
    // InvalidConfig: the field whose code stands for nothing.
    std::optional<ConfigField> invalidField;
    // RefusedSettings: what the device kept instead, when that could be read.
    std::optional<LineSettings> heldSettings;

    bool ok() const { return outcome == Outcome::Ok; }
};

// "timeout", "bad-reply", …; "ok" for Ok.
const char* OutcomeCode(Outcome outcome);
// Where a failure came: "open", "read", "write", "acknowledgement", "read-back"; nullptr
// for a success.
const char* StepCode(const PortResult& result);
// What more there is to say about a failure, as a code: the kind of a bad reply ("short-reply",
// ...), the field of an invalid configuration ("baud"), "device-lost", and whether an
// interrupted write had gone out ("nothing-written", "not-verified"); nullptr when nothing.
const char* DetailCode(const PortResult& result);
// Whether the module failed (as opposed to the port, or nothing).
bool IsModuleFailure(Outcome outcome);
// An open that failed, as an outcome, and back: OpenFailure::None for outcomes of another kind.
Outcome OpenOutcome(OpenFailure failure);
OpenFailure OpenFailureOf(Outcome outcome);

// 0 when every port succeeded, 2 when a port could not be opened (or set to 9600 8N1) or
// went away, else 1 when a module failed or the run was interrupted.
int ExitStatus(const std::vector<PortResult>& results);
