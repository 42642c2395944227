#pragma once

#include "cli/CommandTable.h"
#include "cli/request/LinkOptions.h"
#include "cli/request/PortTask.h"
#include "config/CheckedExchange.h"

#include <QStringList>

#include <atomic>
#include <vector>

// What the command line asks for, checked whole: nothing in it is wrong for any port.
struct Request {
    CommandRun run = nullptr;               // the command's, or --version's
    const CommandInfo* helpTopic = nullptr; // help: the command to tell of; nullptr for all
    // The ports, each with what to change (nothing but for write); for ports and scan,
    // none at all stands for COM1 to COM12.
    std::vector<PortTask> tasks;
    bool json = false;
    bool dryRun = false;
    bool quiet = false; // no progress lines
    QString logPath;    // empty: no log
    std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout;
    Language language = Language::English;
    LinkOptions link; // link: its two ports are the tasks
};

// What the environment asks for, as the C library looks for the language of messages:
// LC_ALL, else LC_MESSAGES, else LANG; a value starting with "zh" is Chinese.
Language LanguageOfEnvironment();

// Reads the command line as QCoreApplication gives it, program name first, and a plan file
// if it names one; reading the plan stops when the program is interrupted. Throws a
// UsageError, in the language asked for, for anything it cannot act on; the text names
// what is allowed and where to find the help.
//
// Options go anywhere, before or after the command; "--" ends them. A value follows its
// option as the next word or after "=" (--log=FILE). The next word counts as an option, and
// the value as missing, when it starts with "--" or with a dash and a letter: such a value
// is given as --option=VALUE. A negative number and "-" are values. An option that takes a
// value may be given once.
Request ParseArguments(const QStringList& arguments, const std::atomic<bool>& interrupted);
