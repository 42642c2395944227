#pragma once

#include "texts/Text.h"

#include <QStringList>

#include <atomic>
#include <vector>

struct Request;

// What the words after a command's name are.
enum class Operands {
    Ports,         // the ports to work on; at least one
    PortsOrListed, // the ports to look at; none stands for COM1 to COM12
    Command,       // the command to tell of
    TwoPorts,      // the two ends of a link; exactly two
};

// Does what a request asks for, printing its results; gives the exit status (sysexits.h for
// what is not a port's own failure).
using CommandRun = int (*)(const Request& request, const std::atomic<bool>& interrupted);

// An option as the command line takes it, with its line in the help.
struct OptionInfo {
    const char* name;      // without dashes: "dry-run"
    char shortName;        // 'n' for -n; 0 for none
    const char* valueName; // "FILE"; nullptr for a switch
    Text help;
    CommandRun run = nullptr; // --help and --version: what runs in place of the command
};

// What an exit status means after a command.
struct ExitStatusInfo {
    int status;
    Text meaning;
};

// An option's help line where a command gives the option a meaning of its own.
struct OptionHelp {
    const char* option;
    Text help;
};

// A command: its name, what it takes, its help and what runs it. The parser, the help, the
// messages about commands and the dispatch all read this table: a new command is an entry
// in it and the function that runs it.
struct CommandInfo {
    const char* name;
    QStringList usages; // what follows "tavrin-cli NAME", one line per form
    Operands operands;
    Text summary;        // its line in the list of commands
    Text description;    // its paragraph in its own help
    QStringList options; // besides the ones every command takes
    std::vector<ExitStatusInfo> exitStatuses;
    CommandRun run;
    std::vector<OptionHelp> optionHelp = {}; // in place of the options' own
};

// ports, read, write, scan, link, help: in the order the help lists them.
const std::vector<CommandInfo>& Commands();
// The command of that name; nullptr for none.
const CommandInfo* CommandNamed(const QString& name);

// Every option, in the order the help lists them.
const std::vector<OptionInfo>& Options();
// The option of that long name, or of that short one; nullptr for none.
const OptionInfo* OptionNamed(const QString& name);
const OptionInfo* OptionWithShortName(QChar shortName);

// The options every command takes, and those that go before any command.
const QStringList& OptionsOfEveryCommand();
const QStringList& OptionsWithoutCommand();

// "--json": an option's name as the messages show it.
QString Dashed(const QString& name);
// "-j, --json", "--log FILE": an option as the help shows it.
QString Spelled(const OptionInfo& option);
