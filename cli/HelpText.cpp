#include "cli/HelpText.h"

#include "cli/edit/ConfigEdit.h"
#include "cli/report/TextWidth.h"

namespace {

constexpr int kTermColumn = 22;  // where an option's or a command's explanation starts
constexpr int kStatusColumn = 8; // where an exit status's explanation starts

// A term and its explanation in a column of its own; a term too wide for its column gets
// a line to itself, and every line of the explanation starts at the column.
QString Entry(const QString& term, const QString& explanation, int column)
{
    const QString indent(column, QLatin1Char(' '));
    const QString head = QStringLiteral("  ") + term;
    return (DisplayWidth(head) + 2 <= column ? PaddedTo(head, column) : head + QLatin1Char('\n') + indent)
        + QString(explanation).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) + QLatin1Char('\n');
}

QString UsageLines(const QStringList& usages, const Language& language)
{
    const QString label = language.pick("用法：", "Usage: ");
    QString text;
    for (const QString& usage : usages) {
        text += (text.isEmpty() ? label : QString(DisplayWidth(label), QLatin1Char(' ')))
            + QStringLiteral("tavrin-cli ") + usage + QLatin1Char('\n');
    }
    return text;
}

QString PortsParagraph(const Language& language)
{
    return language.pick("PORT 为 COM1 到 COM12（不分大小写），或 /dev 下的设备路径。多个串口同时进行。\n",
                         "PORT is COM1 to COM12, in any letter case, or a device path under /dev. Several ports\n"
                         "are worked on at the same time.\n");
}

QString OptionEntries(const QStringList& names, const Language& language)
{
    QString text;
    for (const QString& name : names) {
        const OptionInfo& option = *OptionNamed(name);
        text += Entry(Spelled(option), language.pick(option.chineseHelp, option.englishHelp), kTermColumn);
    }
    return text;
}

QString GeneralHelp(const Language& language)
{
    QString text = UsageLines({QStringLiteral("COMMAND [PORT...] [OPTIONS]")}, language) + QLatin1Char('\n')
        + language.pick("读写串口上无线数传模块的配置，可同时处理多个串口。\n",
                        "Reads and writes the configuration of radio modules on serial ports, many ports at once.\n")
        + QLatin1Char('\n') + language.pick("命令：\n", "Commands:\n");
    for (const CommandInfo& command : Commands()) {
        const QString form = QString(command.usages.front()).remove(QStringLiteral("[OPTIONS]")).trimmed();
        text += Entry((QLatin1String(command.name) + QLatin1Char(' ') + form).trimmed(),
                      language.pick(command.chineseSummary, command.englishSummary), kTermColumn);
    }
    return text + QLatin1Char('\n') + PortsParagraph(language) + QLatin1Char('\n')
        + language.pick("选项：\n", "Options:\n") + OptionEntries(OptionsWithoutCommand(), language) + QLatin1Char('\n')
        + language.pick("“tavrin-cli help COMMAND”或“tavrin-cli COMMAND --help”显示该命令的选项和退出状态。\n",
                        "'tavrin-cli help COMMAND' or 'tavrin-cli COMMAND --help' shows a command's options and\n"
                        "exit statuses.\n");
}

QString CommandHelp(const CommandInfo& command, const Language& language)
{
    QStringList usages;
    for (const QString& usage : command.usages)
        usages << QLatin1String(command.name) + QLatin1Char(' ') + usage;
    QString text = UsageLines(usages, language) + QLatin1Char('\n')
        + language.pick(command.chineseDescription, command.englishDescription) + QLatin1Char('\n');
    if (command.operands != Operands::Command)
        text += QLatin1Char('\n') + PortsParagraph(language);

    QStringList fields;
    QStringList others;
    for (const QString& name : command.options)
        (ConfigEdit::optionNames().contains(name) ? fields : others) << name;
    if (!fields.isEmpty())
        text += QLatin1Char('\n')
            + language.pick("字段（未给出的字段保持模块原值）：\n",
                            "Fields (a field not given keeps the module's value):\n")
            + OptionEntries(fields, language);
    text += QLatin1Char('\n') + language.pick("选项：\n", "Options:\n")
        + OptionEntries(others + OptionsOfEveryCommand(), language) + QLatin1Char('\n')
        + language.pick("退出状态：\n", "Exit status:\n");
    for (const ExitStatusInfo& status : command.exitStatuses)
        text += Entry(QString::number(status.status), language.pick(status.chinese, status.english), kStatusColumn);
    return text;
}

} // namespace

QString HelpText(const CommandInfo* command, const Language& language)
{
    return command != nullptr ? CommandHelp(*command, language) : GeneralHelp(language);
}
