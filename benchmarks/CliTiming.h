#pragma once

#include <string>
#include <vector>

// Timing tavrin-cli runs for the batch benchmarks; the program's start is in every figure.

// One run of tavrin-cli, in milliseconds; a failed run prints what the program said and
// ends the benchmark.
double TimedCliRun(const std::vector<std::string>& arguments);

// One write of the ports to the channel given.
double TimedCliWrite(const std::vector<std::string>& ports, int channel);

double Median(std::vector<double> times);
