#pragma once

#include "cli/run/PortResult.h"
#include "texts/Language.h"

// What a port's result says to a person, in sentences: what happened, at which step, what
// came from the module when that tells something, and what became of a write.
QString ResultMessage(const PortResult& result, Language language);

// After a refusal of the line settings asked: what the device kept instead, for the
// refusal's sentence; empty when that is not known.
QString KeptInstead(const PortResult& result, const LineSettings& asked, Language language);
