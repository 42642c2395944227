#pragma once

#include "config/ModuleConfig.h"
#include "sim/CommandFrame.h"
#include "sim/Faults.h"

#include <cstdint>
#include <vector>

namespace sim {

// The bytes the module answers a command with, given the configuration it holds
// (after a write: the one it holds now) and the faults it is told to show.
std::vector<std::uint8_t> ReplyTo(CommandKind kind, const ModuleConfig& config, const Faults& faults);

// The configuration a module holds when it leaves the factory.
ModuleConfig DefaultModuleConfig();

} // namespace sim
