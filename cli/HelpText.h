#pragma once

#include "cli/CommandTable.h"
#include "texts/Language.h"

#include <QString>

// The help, from the table of commands: without a command (nullptr) the list of commands
// and the options that go without one; for a command its usage, description, options and
// exit statuses.
QString HelpText(const CommandInfo* command, Language language);
