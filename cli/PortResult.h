#pragma once

#include "config/ModuleConfig.h"
#include "serial/OpenFailure.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

enum class Operation { Read, Write, DryRun };

// How the work on one port ended. Each failure has a fixed code for scripts (OutcomeCode).
enum class Outcome {
    Ok,
    Timeout,          // the module did not answer, or not in full
    ErrorReply,       // an error reply, or an answer that is not the acknowledgement
    ReadbackMismatch, // acknowledged, but the configuration read back differs
    Absent,           // no such device
    Busy,             // held by another program
    NoPermission,
    RefusedSettings, // the port does not take 9600 8N1
    Io,              // the port could not be opened for another reason
    Interrupted,     // Ctrl+C or SIGTERM came first
};

struct PortResult {
    QString port;   // as given, listed names in capitals
    QString device; // the device it leads to
    Operation operation = Operation::Read;
    Outcome outcome = Outcome::Ok;
    QString openErrorText; // when an open failed: the lock file of a busy port, or the system's words
    // Write and dry run: what the module held before.
    std::optional<ModuleConfig> before;
    // Read: what the module holds. Write and dry run: what was (or was to be) written.
    std::optional<ModuleConfig> config;
    std::chrono::milliseconds elapsed{0};

    bool ok() const { return outcome == Outcome::Ok; }
};

// "timeout", "error-reply", …; "ok" for Ok.
const char* OutcomeCode(Outcome outcome);
// Whether the module failed (as opposed to the port, or nothing).
bool IsModuleFailure(Outcome outcome);
// An open that failed, as an outcome, and back: OpenFailure::None for outcomes of another kind.
Outcome OpenOutcome(OpenFailure failure);
OpenFailure OpenFailureOf(Outcome outcome);

// 0 when every port succeeded, 2 when a port could not be opened (or set to 9600 8N1),
// else 1 when a module failed.
int ExitStatus(const std::vector<PortResult>& results);
