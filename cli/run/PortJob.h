#pragma once

#include "cli/request/PortTask.h"
#include "cli/run/PortResult.h"

#include <atomic>
#include <chrono>

// The work on one port, as the window does it by hand: open the port at 9600 8N1, read the
// module, and for a write, write the edited configuration and read it back, each step
// waiting replyTimeout for its reply. The port is the job's own, made and released on the
// thread that calls this; nothing is shared with other jobs but the interruption flag,
// which ends the work within a few reads once set.
PortResult RunPortJob(const PortTask& task, Operation operation, std::chrono::milliseconds replyTimeout,
                      const std::atomic<bool>& interrupted);
