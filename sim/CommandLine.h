#pragma once

#include "sim/ModuleSimulator.h"

#include <string>
#include <vector>

namespace sim {

// What tavrin-sim is asked to do.
struct CommandLine {
    Options options;
    std::string linkName; // empty: make no link
    bool verbose = false; // a line on standard output for each command acted on
    bool showHelp = false;
    bool showVersion = false;
    std::string error; // set when an argument is not understood, naming it
};

// arguments: the words after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

} // namespace sim
