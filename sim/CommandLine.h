#pragma once

#include "sim/ModuleSimulator.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

// A port name to link to a module, and that module's own configuration to start with.
struct LinkRequest {
    std::string name; // as listed: "COM3"
    std::optional<ModuleConfig> config;
};

// What tavrin-sim is asked to do.
struct CommandLine {
    Options options; // for every module
    // One module for each; none: one module without a link. Two or more share an air.
    std::vector<LinkRequest> links;
    AirOptions air;
    bool verbose = false; // a line on standard output for each command acted on
    bool showHelp = false;
    bool showVersion = false;
    std::string error; // set when an argument is not understood, naming it
};

// arguments: the words after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

} // namespace sim
