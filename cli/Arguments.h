#pragma once

#include "cli/PortTask.h"

#include <QStringList>

#include <atomic>
#include <vector>

enum class Command { Help, Version, Ports, Read, Write, Scan };

// What the command line asks for, checked whole: nothing in it is wrong for any port.
struct Request {
    Command command = Command::Help;
    std::vector<PortTask> tasks; // read and write: the ports, each with what to change
    bool json = false;
    bool dryRun = false;
    QString logPath; // empty: no log
    bool chinese = false;
};

// Reads the command line as QCoreApplication gives it, program name first, and a plan file
// if it names one; reading the plan stops when the program is interrupted. Throws a
// UsageError, in the language asked for, for anything it cannot act on; the text names
// what is allowed.
Request ParseArguments(const QStringList& arguments, const std::atomic<bool>& interrupted);

QString HelpText();
