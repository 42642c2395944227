/*
 * Turns the command line into a Request that is checked whole before any port is touched.
 * LanguageAsked reads --lang from the raw words first, so every later complaint is in that
 * language. QCommandLineParser then takes the options and the first positional word picks the
 * command. CheckOptionsFit refuses options that command does not take, and the remaining words
 * become PortTasks, either from the command line with one shared ConfigEdit or from a plan file.
 * Every problem goes through FailAt with the chosen Language.
 */
#include "cli/Arguments.h"

#include "cli/PlanFile.h"
#include "cli/PortArgument.h"
#include "cli/UsageError.h"

#include <QCommandLineParser>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Keyed by the first positional word; help and version are options, not entries here, and an empty
// or unknown word misses the map and fails in ParseArguments.
const std::map<QString, Command> kCommands{
    {"ports", Command::Ports},
    {"read", Command::Read},
    {"write", Command::Write},
    {"scan", Command::Scan},
};

// The options each command takes, besides --lang, --help and --version.
std::set<QString> OptionsOf(Command command)
{
    // json goes with every command, and ports takes nothing else, so "ports --log x" fails in
    // CheckOptionsFit.
    std::set<QString> options{"json"};
    if (command == Command::Read || command == Command::Write || command == Command::Scan)
        options.insert("log");
    if (command == Command::Write) {
        options.insert({"dry-run", "plan"});
        // Write also takes every field option ConfigEdit lists, so a field option added there is
        // accepted here without a change to this function.
        options.insert(ConfigEdit::optionNames().begin(), ConfigEdit::optionNames().end());
    }
    return options;
}

// --lang, looked up before the rest, so that every complaint about the rest is in that language.
Language LanguageAsked(const QStringList& arguments)
{
    // Scans the raw words, program name included, and the first --lang found decides; any later
    // one is not looked at here.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        // In "--lang=zh" the value starts after the seven characters of "--lang=", giving "zh"; a
        // bare --lang as the last word matches neither form, so it is skipped here and left for
        // the parser to refuse.
        if (arguments[i] == QLatin1String("--lang") && i + 1 < arguments.size())
            value = arguments[i + 1];
        else if (arguments[i].startsWith(QLatin1String("--lang=")))
            value = arguments[i].mid(7);
        else
            continue;
        // Only zh and en are known; any other value, an empty one from "--lang=" included, is a
        // usage error.
        if (value != QLatin1String("zh") && value != QLatin1String("en"))
            throw UsageError{
                // The language asked for cannot be used, so this one message falls back to what
                // the environment asks for.
                Language(EnvironmentAsksChinese())
                    .pick("--lang：未知的语言“%1”；可用：zh, en", "--lang: unknown language “%1”; allowed: zh, en")
                    .arg(value)};
        // true selects Chinese, false English.
        return Language(value == QLatin1String("zh"));
    }
    // Without --lang, the environment decides.
    return Language(EnvironmentAsksChinese());
}

// One-letter names get one dash, so "h" gives "-h" and "dry-run" gives "--dry-run", showing a name
// the parser reports as it was typed.
QString Dashed(const QString& option)
{
    return (option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + option;
}

// Fails on the first option the command does not take; --lang is always allowed, and --help and
// --version never get here because ParseArguments returns before calling this.
void CheckOptionsFit(const QCommandLineParser& parser, Command command, const QString& commandName,
                     const Language& language)
{
    const std::set<QString> allowed = OptionsOf(command);
    for (const QString& option : parser.optionNames()) {
        if (option == QLatin1String("lang") || allowed.count(option) != 0)
            continue;
        // The names come out of the std::set in sorted order, each dashed, so for read the message
        // ends "--json --log".
        QStringList names;
        for (const QString& name : allowed)
            names << Dashed(name);
        FailAt(QString(),
               language.pick("%1 不能用于 %2；%2 可用：%3", "%1 does not go with %2; %2 takes: %3")
                   .arg(Dashed(option), commandName, names.join(QLatin1String(" "))),
               language);
    }
}

// Feeds each field option that was given into one ConfigEdit, passing its dashed name so a bad
// value is reported under the option as typed.
ConfigEdit EditFromOptions(const QCommandLineParser& parser, const Language& language)
{
    ConfigEdit edit;
    for (const QString& option : ConfigEdit::optionNames()) {
        if (parser.isSet(option))
            edit.set(option, parser.value(option), Dashed(option), language);
    }
    // check runs once every given field is set; an edit still empty afterwards is refused with the
    // list of field options and --plan.
    edit.check(QString(), language);
    if (edit.isEmpty())
        FailAt(QString(),
               language.pick("没有要写入的值：请给出 --text 或字段选项（--band --channel --mhz --type --baud "
                             "--data-bits --parity --stop-bits），或 --plan",
                             "nothing to write: give --text or field options (--band --channel --mhz --type --baud "
                             "--data-bits --parity --stop-bits), or --plan"),
               language);
    return edit;
}

// Needs at least one port word; ports and scan reach this only when words were given.
std::vector<PortTask> TasksFromCommandLine(const QCommandLineParser& parser, const QStringList& portWords,
                                           Command command, const Language& language)
{
    if (portWords.isEmpty())
        FailAt(QString(),
               language.pick("没有给出串口；可用：COM1 到 COM12，或 /dev 下的设备路径",
                             "no port given; allowed: COM1 to COM12, or device paths under /dev"),
               language);
    // The edit is built once, before any port word is parsed, so a bad field is reported before a
    // bad port; read, ports and scan get an empty edit.
    const ConfigEdit edit = command == Command::Write ? EditFromOptions(parser, language) : ConfigEdit();
    std::vector<PortTask> tasks;
    QStringList ports;
    for (const QString& word : portWords) {
        // Each task gets its own copy of the one edit, so every port is given the same values.
        tasks.push_back({PortArgument(word, QString(), language), edit});
        ports << tasks.back().port;
    }
    // Runs after every port word is parsed, so it sees the whole list; the second list holds one
    // empty string per port, matching ports in length.
    CheckDistinctDevices(ports, QStringList(ports.size(), QString()), language);
    return tasks;
}

// With --plan the file is the only source of ports and values; a port word or any field option
// beside it is a usage error, reported under --plan.
std::vector<PortTask> TasksFromPlan(const QCommandLineParser& parser, const QStringList& portWords,
                                    const Language& language)
{
    const bool fieldGiven = std::any_of(ConfigEdit::optionNames().begin(), ConfigEdit::optionNames().end(),
                                        [&parser](const QString& option) { return parser.isSet(option); });
    if (!portWords.isEmpty() || fieldGiven)
        FailAt(QStringLiteral("--plan"),
               language.pick("串口和值都来自计划文件：不要再在命令行上给出",
                             "the ports and their values come from the plan file: give none on the command line"),
               language);
    // The tasks come wholly from the plan file at the path given.
    return ReadPlan(parser.value(QStringLiteral("plan")), language);
}

} // namespace

Request ParseArguments(const QStringList& arguments)
{
    // Runs before the parser so that even an unknown option or a missing value is reported in the
    // asked language.
    const Language language = LanguageAsked(arguments);
    QCommandLineParser parser;
    parser.addOptions({
        {{"h", "help"}, QString()},
        {"version", QString()},
        {"json", QString()},
        {"dry-run", QString()},
        {"lang", QString(), "zh|en"},
        {"log", QString(), "file"},
        {"plan", QString(), "file"},
    });
    // Each field option takes a value, with the option's own name as its value name.
    for (const QString& option : ConfigEdit::optionNames())
        parser.addOption({option, QString(), option});
    // The parser knows every option of every command; which options suit which command is checked
    // later, once the command is known.
    if (!parser.parse(arguments)) {
        // Unknown options are named all together, dashed; any other parse failure, such as a
        // missing value, uses the parser's own text.
        QStringList unknown;
        for (const QString& name : parser.unknownOptionNames())
            unknown << Dashed(name);
        FailAt(QString(),
               unknown.isEmpty()
                   ? parser.errorText()
                   : language.pick("未知的选项 %1", "unknown option %1").arg(unknown.join(QLatin1String(" "))),
               language);
    }

    Request request;
    // Set before the help and version returns, so those are shown in the asked language too.
    request.chinese = language.chinese();
    // --help wins: the request keeps Command::Help and no tasks, whatever command or ports follow.
    if (parser.isSet(QStringLiteral("help")))
        return request;
    // Checked after --help, so giving both shows the help.
    if (parser.isSet(QStringLiteral("version"))) {
        request.command = Command::Version;
        return request;
    }
    // After takeFirst, words holds only the port words.
    QStringList words = parser.positionalArguments();
    const QString commandName = words.isEmpty() ? QString() : words.takeFirst();
    const auto command = kCommands.find(commandName);
    // An empty name, from no positional word, and an unknown one both fail, each message ending
    // with the four commands allowed.
    if (command == kCommands.end())
        FailAt(QString(),
               (commandName.isEmpty() ? language.pick("没有给出命令", "no command given")
                                      : language.pick("未知的命令“%1”", "unknown command “%1”").arg(commandName))
                   + language.pick("；可用：ports, read, write, scan", "; allowed: ports, read, write, scan"),
               language);
    request.command = command->second;
    // Runs before any option value is read, so a wrong option is refused before anything about the
    // ports.
    CheckOptionsFit(parser, request.command, commandName, language);
    request.json = parser.isSet(QStringLiteral("json"));
    request.dryRun = parser.isSet(QStringLiteral("dry-run"));
    request.logPath = parser.value(QStringLiteral("log"));

    // ports and scan may have no port words, leaving tasks empty.
    if (request.command == Command::Ports || request.command == Command::Scan) {
        // Without ports these look at COM1 to COM12.
        if (!words.isEmpty())
            request.tasks = TasksFromCommandLine(parser, words, request.command, language);
    } else if (parser.isSet(QStringLiteral("plan"))) {
        // Only write reaches this branch, since CheckOptionsFit refuses --plan for read.
        request.tasks = TasksFromPlan(parser, words, language);
    } else {
        // read, and write without --plan, need at least one port word.
        request.tasks = TasksFromCommandLine(parser, words, request.command, language);
    }
    return request;
}

// A fixed English text; it does not follow --lang.
QString HelpText()
{
    return QStringLiteral("Usage: tavrin-cli COMMAND [PORT...] [OPTIONS]\n"
                          "\n"
                          "Reads and writes the configuration of radio modules on serial ports, many ports at once.\n"
                          "\n"
                          "Commands:\n"
                          "  ports [PORT...]     list COM1 to COM12, or the ports given: the device each leads to,\n"
                          "                      and whether it is free, busy, absent, no-permission, unusable or\n"
                          "                      the system console (not opened unless given)\n"
                          "  read PORT...        read each module\n"
                          "  write PORT... FIELD...\n"
                          "                      read each module, change the fields given, write, read back\n"
                          "  write --plan FILE   the same with each port's own values, from a CSV file\n"
                          "  scan [PORT...]      read every free port at once, list where a module answered;\n"
                          "                      without PORT, COM1 to COM12 but the system console\n"
                          "\n"
                          "PORT is COM1 to COM12, in any letter case, or a device path under /dev. Several ports\n"
                          "are worked on at the same time.\n"
                          "\n"
                          "Fields of write (a field not given keeps the module's value):\n"
                          "  --band BAND         300M, 400M, 800M or 900M; needs --channel\n"
                          "  --channel N         channel within the band; without --band, 0 to 93\n"
                          "  --mhz F             frequency in MHz: picks band and channel\n"
                          "  --type TYPE         TTL, RS232 or RS485\n"
                          "  --baud N            1200 2400 4800 9600 19200 28800 38400 57600 76800 115200\n"
                          "  --data-bits N       8 or 9\n"
                          "  --parity P          none, odd or even\n"
                          "  --stop-bits N       1 or 2\n"
                          "  --text HEX14        all seven bytes as 14 hexadecimal digits, alone\n"
                          "\n"
                          "Options:\n"
                          "  --plan FILE         write: a CSV file, a header row (port and field names without\n"
                          "                      dashes), then a row per port\n"
                          "  --dry-run           write: read and show what would be written; write nothing\n"
                          "  --json              one JSON object per port per line\n"
                          "  --log FILE          read, write, scan: append one JSON line per port to FILE\n"
                          "  --lang zh|en        language of messages; by default from LC_ALL, LC_MESSAGES, LANG\n"
                          "  -h, --help          show this help\n"
                          "  --version           show the version\n"
                          "\n"
                          "Exit status: 0 every port succeeded; 1 a module failed; 2 a port could not be opened,\n"
                          "or the log not written; 64 the arguments were wrong; 128+N stopped by signal N (130 for\n"
                          "Ctrl+C).\n");
}
