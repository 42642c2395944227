#pragma once

#include "tests/support/ScopedConfigHome.h"

#include <functional>
#include <string>

// Runs body in a forked child as the user nobody and gives the child's exit status: what
// body returned, 3 when the child could not become nobody, -1 when it did not exit.
// Nothing of gtest runs in the child.
int ExitStatusAsNobody(const std::function<int()>& body);

// Gives the device to nobody, and lets nobody through the test's ports folder, so that a
// body run as nobody can open the device by its listed names. False when that fails.
bool HandToNobody(const std::string& device, const ScopedConfigHome& configHome);
