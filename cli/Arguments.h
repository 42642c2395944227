#pragma once

#include "cli/PortTask.h"

#include <QStringList>

#include <vector>

enum class Command { Help, Version, Ports, Read, Write, Scan };

// What the command line asks for, checked whole: nothing in it is wrong for any port.
struct Request {
    Command command = Command::Help;
    // The ports, each with what to change (nothing but for write); for ports and scan,
    // none at all stands for COM1 to COM12.
    std::vector<PortTask> tasks;
    bool json = false;
    bool dryRun = false;
    QString logPath; // empty: no log
    bool chinese = false;
};

// Reads the command line as QCoreApplication gives it, program name first. Throws a
// UsageError, in the language asked for, for anything it cannot act on; the text names
// what is allowed.
Request ParseArguments(const QStringList& arguments);

QString HelpText();
