#pragma once

#include "cli/Language.h"
#include "cli/PortResult.h"

// What a port's result says to a person: the window's message where it has one for the
// same outcome ("Timeout!", "OpenCOM3Failed!" and why), else one of the program's own.
QString ResultMessage(const PortResult& result, const Language& language);
