#pragma once

#include "cli/Language.h"
#include "cli/run/PortResult.h"

// What a port's result says to a person, in sentences: what happened, at which step, what
// came from the module when that tells something, and what became of a write.
QString ResultMessage(const PortResult& result, const Language& language);
