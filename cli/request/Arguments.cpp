/*
 * Turns the program's argument list into one checked Request, or throws a UsageError.
 * ParseArguments settles the language first, from --lang or the environment, so that every later
 * complaint uses it. ParseWith then has ReadWords sort the words into options and operands, lets
 * an option that runs by itself (help, version) win before anything else is checked, and checks
 * the rest against the chosen command. It builds the port tasks by the command's kind of operands:
 * ports on the line, a plan file, or exactly two ports with link options. ReadWords sets the
 * command pointer early, so that ParseArguments can add a hint naming the right help to a usage
 * error.
 */
#include "cli/request/Arguments.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "cli/request/PlanFile.h"
#include "cli/request/PortArgument.h"
#include "texts/CommandLineTexts.h"

#include <algorithm>
#include <map>

namespace {

// The options given, each with its value (empty for a switch), and the other words in order.
struct GivenWords {
    // A std::map, so CheckOptionsFit meets the options in name order and complains first about the
    // alphabetically first one that does not fit. A repeated switch just overwrites its empty
    // value.
    std::map<QString, QString> options; // by name
    QStringList words;

    // Presence, not value, tells a switch: a switch is stored with an empty value.
    bool has(const QString& name) const { return options.count(name) != 0; }
    QString value(const QString& name) const { return has(name) ? options.at(name) : QString(); }
};

// A word that stands for an option, and so is never taken as the value of the one before
// it: "--json", "-j". A negative number ("-1") and "-" are values.
bool LooksLikeOption(const QString& word)
{
    // "--" itself matches the first test, which lets ReadWords see it as the end of options; "-1"
    // fails the second test because its second character is no letter.
    return word.startsWith(QLatin1String("--"))
        || (word.size() > 1 && word[0] == QLatin1Char('-') && word[1].isLetter());
}

QString CommandNames()
{
    QStringList names;
    for (const CommandInfo& command : Commands())
        names << QLatin1String(command.name);
    return names.join(QLatin1String(", "));
}

} // namespace

Language LanguageOfEnvironment()
{
    // The first non-empty variable decides, so LC_ALL=en_US wins over LANG=zh_CN; any value not
    // starting with "zh", such as "C", gives English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value.startsWith(QLatin1String("zh")) ? Language::Chinese : Language::English;
    }
    return Language::English;
}

namespace {

// --lang, looked up before the rest, so that every complaint about the rest is in that language.
Language LanguageAsked(const QStringList& arguments)
{
    // Starts after the program name and stops at "--", so a "--lang" after that is an operand.
    // Only the first --lang found is used.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        QString value;
        // A "--lang" with no usable next word is passed over here; ReadWords then reports the
        // missing value in the environment's language.
        if (arguments[i] == QLatin1String("--lang") && i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1]))
            value = arguments[i + 1];
        else if (arguments[i].startsWith(QLatin1String("--lang=")))
            value = arguments[i].mid(7);
        else
            continue;
        // The asked language is not known to be valid yet, so this complaint is in the
        // environment's language.
        if (value != QLatin1String("zh") && value != QLatin1String("en"))
            throw UsageError{kUnknownLanguage.in(LanguageOfEnvironment()).arg(Shown(value))};
        return value == QLatin1String("zh") ? Language::Chinese : Language::English;
    }
    return LanguageOfEnvironment();
}

QString MissingValue(const OptionInfo& option, const QStringList& arguments, qsizetype next, Language language)
{
    const QString name = Dashed(QLatin1String(option.name));
    QString text = kNeedsValue.in(language).arg(name, QLatin1String(option.valueName));
    // Only reached when the next word was refused for looking like an option, so the text also
    // quotes that word.
    if (next < arguments.size())
        text += kValueLooksLikeOption.in(language).arg(name, Shown(arguments[next]));
    return text;
}

[[noreturn]] void FailUnknown(const QString& option, Language language)
{
    FailAt(QString(), kUnknownOption.in(language).arg(Shown(option)), language);
}

// Sorts the words into options and the rest, by the table of options. The first of the rest
// names the command, which is set as soon as it is read, so that a complaint can point to its help.
GivenWords ReadWords(const QStringList& arguments, Language language, const CommandInfo*& command)
{
    GivenWords given;
    // A value-taking option given twice fails, while a switch may repeat: "-jj" passes, "--log a
    // --log b" does not.
    const auto take = [&given, &language](const OptionInfo& option, const QString& value) {
        const QString name = QLatin1String(option.name);
        if (option.valueName != nullptr && given.has(name))
            FailAt(QString(), kGivenTwice.in(language).arg(Dashed(name)), language);
        given.options[name] = value;
    };
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // After "--" every word is an operand, even "--json". The first operand names the command;
        // CommandNamed may give nullptr, which ParseWith reports once the word is known not to be
        // help.
        if (optionsEnded || !LooksLikeOption(word)) {
            if (given.words.isEmpty())
                command = CommandNamed(word);
            given.words << word;
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!word.startsWith(QLatin1String("--"))) {
            // Short forms are switches, and may come together: -jq.
            for (const QChar letter : word.mid(1)) {
                const OptionInfo* option = OptionWithShortName(letter);
                if (option == nullptr)
                    FailUnknown(QStringLiteral("-") + letter, language);
                take(*option, QString());
            }
        } else {
            const qsizetype equals = word.indexOf(QLatin1Char('='));
            // The name lies between the dashes and "=": for "--log=x", equals is 5 and mid(2, 3)
            // gives "log"; with no "=", mid(2, -1) takes the rest.
            const OptionInfo* option = OptionNamed(word.mid(2, equals < 0 ? -1 : equals - 2));
            if (option == nullptr)
                FailUnknown(word.left(equals), language);
            if (option->valueName == nullptr) {
                if (equals >= 0)
                    FailAt(QString(), kTakesNoValue.in(language).arg(Shown(word.left(equals))), language);
                take(*option, QString());
            } else if (equals >= 0) {
                take(*option, word.mid(equals + 1));
            } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) {
                // Pre-increment consumes the value word, so the loop does not read it again as an
                // operand.
                take(*option, arguments[++i]);
            } else {
                FailAt(QString(), MissingValue(*option, arguments, i + 1, language), language);
            }
        }
    }
    return given;
}

void CheckOptionsFit(const GivenWords& given, const CommandInfo& command, Language language)
{
    const QStringList allowed = command.options + OptionsOfEveryCommand();
    // Fails at the first option the command does not take, listing every allowed one.
    for (const auto& [option, value] : given.options) {
        if (allowed.contains(option))
            continue;
        QStringList names;
        for (const QString& name : allowed)
            names << Dashed(name);
        FailAt(QString(),
               kOptionOfAnotherCommand.in(language).arg(Dashed(option), QLatin1String(command.name),
                                                        names.join(QLatin1String(" "))),
               language);
    }
}

const CommandInfo* HelpTopic(const QStringList& words, Language language)
{
    // Help takes at most one word; none means help for all commands.
    if (words.size() > 1)
        FailAt(QString(), kHelpTakesOneCommand.in(language), language);
    if (words.isEmpty())
        return nullptr;
    const CommandInfo* topic = CommandNamed(words.front());
    if (topic == nullptr)
        FailAt(QString(), kUnknownCommand.in(language).arg(Shown(words.front()), CommandNames()), language);
    return topic;
}

// How long each step waits for the module's reply, in milliseconds.
std::chrono::milliseconds ReplyTimeout(const GivenWords& given, Language language)
{
    constexpr int kShortest = 10;
    constexpr int kLongest = 60000;
    if (!given.has(QStringLiteral("timeout")))
        return kDefaultReplyTimeout;
    const QString value = given.value(QStringLiteral("timeout"));
    bool number = false;
    const int ms = value.toInt(&number);
    // toInt refuses decimals, so "1.5" fails like "abc"; "5" fails for being under 10, while
    // "60000" is accepted.
    if (!number || ms < kShortest || ms > kLongest)
        FailAt(QStringLiteral("--timeout"), kNotATimeout.in(language).arg(Shown(value)).arg(kShortest).arg(kLongest),
               language);
    return std::chrono::milliseconds(ms);
}

ConfigEdit EditFromOptions(const GivenWords& given, Language language)
{
    ConfigEdit edit;
    // Each field gets its dashed option name to point at in messages; check runs only after all
    // are set, so it sees them together.
    for (const QString& option : ConfigEdit::optionNames()) {
        if (given.has(option))
            edit.set(option, given.value(option), Dashed(option), language);
    }
    edit.check(QString(), language);
    if (edit.isEmpty())
        FailAt(QString(), kNothingToWrite.in(language), language);
    return edit;
}

// Whether the command changes what a module holds: it takes the options that make an edit.
bool TakesEdit(const CommandInfo& command)
{
    // A command counts as writing when it takes any one of the edit's options.
    return std::any_of(ConfigEdit::optionNames().begin(), ConfigEdit::optionNames().end(),
                       [&command](const QString& option) { return command.options.contains(option); });
}

std::vector<PortTask> TasksFromCommandLine(const GivenWords& given, const CommandInfo& command, Language language)
{
    if (given.words.isEmpty())
        FailAt(QString(), kNoPortGiven.in(language), language);
    // The edit is built once and the same one goes with every port.
    const ConfigEdit edit = TakesEdit(command) ? EditFromOptions(given, language) : ConfigEdit();
    std::vector<PortTask> tasks;
    // Kept only for what add does with each word; an empty location stands for the command line,
    // and the object is dropped on return.
    DistinctPorts ports;
    for (const QString& word : given.words) {
        tasks.push_back({PortArgument(word, QString(), language), edit});
        ports.add(word, QString(), language);
    }
    return tasks;
}

std::vector<PortTask> TasksFromPlan(const GivenWords& given, Language language, const std::atomic<bool>& interrupted)
{
    const bool fieldGiven = std::any_of(ConfigEdit::optionNames().begin(), ConfigEdit::optionNames().end(),
                                        [&given](const QString& option) { return given.has(option); });
    // In plan mode the rows give both the ports and the values, so neither may come from the
    // command line.
    if (!given.words.isEmpty() || fieldGiven)
        FailAt(QStringLiteral("--plan"), kPlanGivesPorts.in(language), language);
    return ReadPlan(given.value(QStringLiteral("plan")), language, interrupted);
}

Request ParseWith(const QStringList& arguments, Language language, const std::atomic<bool>& interrupted,
                  const CommandInfo*& command)
{
    GivenWords given = ReadWords(arguments, language, command);
    // Removing the command name leaves words holding only the operands.
    const QString commandName = given.words.isEmpty() ? QString() : given.words.takeFirst();
    if (command == nullptr && !commandName.isEmpty())
        FailAt(QString(), kUnknownCommand.in(language).arg(Shown(commandName), CommandNames()), language);

    Request request;
    request.language = language;
    // --help before --version, as the table lists them; help tells of the command given.
    for (const OptionInfo& option : Options()) {
        // An option with its own run (help, version) skips every other check, so "write --help"
        // needs no ports; a null command here means help for all.
        if (option.run != nullptr && given.has(QLatin1String(option.name))) {
            request.run = option.run;
            request.helpTopic = command;
            return request;
        }
    }
    // Only now, with no such option given, is a missing command an error.
    if (command == nullptr)
        FailAt(QString(), kNoCommandGiven.in(language).arg(CommandNames()), language);
    request.run = command->run;
    CheckOptionsFit(given, *command, language);
    request.json = given.has(QStringLiteral("json"));
    request.dryRun = given.has(QStringLiteral("dry-run"));
    request.quiet = given.has(QStringLiteral("quiet"));
    request.logPath = given.value(QStringLiteral("log"));
    // "--log=" gives an empty value, which names no file.
    if (given.has(QStringLiteral("log")) && request.logPath.isEmpty())
        FailAt(QStringLiteral("--log"), kNoFileGiven.in(language), language);
    request.replyTimeout = ReplyTimeout(given, language);

    switch (command->operands) {
    case Operands::Command: request.helpTopic = HelpTopic(given.words, language); break;
    // With no words the tasks stay empty, which the Request stands for the listed default ports.
    case Operands::PortsOrListed:
        if (!given.words.isEmpty())
            request.tasks = TasksFromCommandLine(given, *command, language);
        break;
    case Operands::Ports:
        request.tasks = given.has(QStringLiteral("plan")) ? TasksFromPlan(given, language, interrupted)
                                                          : TasksFromCommandLine(given, *command, language);
        break;
    case Operands::TwoPorts:
        request.tasks = TasksFromCommandLine(given, *command, language);
        // The link command's two tasks are its two ports, so any other count fails.
        if (request.tasks.size() != 2)
            FailAt(QString(), kTakesTwoPorts.in(language).arg(QLatin1String(command->name)), language);
        request.link = LinkOptionsFrom(
            [&given](const QString& name) {
                // Options not given come back as nullopt, so LinkOptionsFrom keeps their defaults.
                return given.has(name) ? std::optional<QString>(given.value(name)) : std::nullopt;
            },
            language);
        break;
    }
    return request;
}

} // namespace

Request ParseArguments(const QStringList& arguments, const std::atomic<bool>& interrupted)
{
    Language language = LanguageOfEnvironment();
    const CommandInfo* command = nullptr;
    try {
        // If LanguageAsked throws, language is still the environment's, so the hint below matches
        // the message.
        language = LanguageAsked(arguments);
        return ParseWith(arguments, language, interrupted, command);
    } catch (UsageError& error) {
        // Errors with any other status pass through unchanged, without the help hint.
        if (error.status != EX_USAGE)
            throw;
        // Because ReadWords sets command as soon as it reads it, even a later failure, such as a
        // bad option value, points to that command's help.
        const QString help = command != nullptr ? QStringLiteral("tavrin-cli %1 --help").arg(command->name)
                                                : QStringLiteral("tavrin-cli --help");
        error.text += QLatin1Char('\n') + kTryHelp.in(language).arg(help);
        throw;
    }
}
