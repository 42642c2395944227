#pragma once

#include <QStringList>

#include <vector>

enum class Command { Help, Version, Ports, Read, Write, Scan, Link };

// An option as the command line takes it, with its line in the help.
struct OptionInfo {
    const char* name;      // without dashes: "dry-run"
    char shortName;        // 'n' for -n; 0 for none
    const char* valueName; // "FILE"; nullptr for a switch
    const char* chineseHelp;
    const char* englishHelp;
};

// What an exit status means after a command.
struct ExitStatusInfo {
    int status;
    const char* chinese;
    const char* english;
};

// A command: its name, the options it takes and its help. The parser, the help and the
// messages about commands all read this table.
struct CommandInfo {
    Command command;
    const char* name;
    QStringList usages; // what follows "tavrin-cli NAME", one line per form
    const char* chineseSummary;
    const char* englishSummary;
    const char* chineseDescription;
    const char* englishDescription;
    QStringList options; // besides the ones every command takes
    std::vector<ExitStatusInfo> exitStatuses;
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
