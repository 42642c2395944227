/*
 * Builds the help from the command table: HelpText gives the general help without a command, else
 * that command's. Both are put together from Entry, which lays a term and its explanation in
 * columns measured by display width rather than character count, and from helpers that each return
 * whole lines ending in a line break.
 */
#include "cli/HelpText.h"

#include "cli/edit/ConfigEdit.h"
#include "cli/report/TextWidth.h"
#include "texts/CommandLineTexts.h"

#include <algorithm>

namespace {

constexpr int kTermColumn = 22;  // where an option's or a command's explanation starts
constexpr int kStatusColumn = 8; // where an exit status's explanation starts

// A term and its explanation in a column of its own; a term too wide for its column gets
// a line to itself, and every line of the explanation starts at the column.
QString Entry(const QString& term, const QString& explanation, int column)
{
    const QString indent(column, QLatin1Char(' '));
    const QString head = QStringLiteral("  ") + term;
    // Two spaces of gap are kept: at column 22 a head, its two leading spaces included, up to 20
    // wide is padded to the column; a wider one puts the explanation on the next line.
    return (DisplayWidth(head) + 2 <= column ? PaddedTo(head, column) : head + QLatin1Char('\n') + indent)
        + QString(explanation).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) + QLatin1Char('\n');
}

QString UsageLines(const QStringList& usages, Language language)
{
    const QString label = kUsageLabel.in(language);
    QString text;
    for (const QString& usage : usages) {
        // Only the first usage carries the label; later ones are indented by its display width so
        // the usages line up.
        text += (text.isEmpty() ? label : QString(DisplayWidth(label), QLatin1Char(' ')))
            + QStringLiteral("tavrin-cli ") + usage + QLatin1Char('\n');
    }
    return text;
}

QString PortsParagraph(Operands operands, Language language)
{
    // Only the two-port form has a paragraph of its own; any other operands get the common one.
    return operands == Operands::TwoPorts ? kLinkPortsParagraph.in(language) : kPortsParagraph.in(language);
}

// The options' lines, each in the command's own words where it has them.
QString OptionEntries(const QStringList& names, const std::vector<OptionHelp>& ownHelp, Language language)
{
    QString text;
    for (const QString& name : names) {
        // Every name passed must be one that OptionNamed finds.
        const OptionInfo& option = *OptionNamed(name);
        // Where the command words an option its own way, that wording replaces the option's
        // general help.
        const auto own = std::find_if(ownHelp.begin(), ownHelp.end(),
                                      [&name](const OptionHelp& help) { return name == QLatin1String(help.option); });
        text += Entry(Spelled(option), (own != ownHelp.end() ? own->help : option.help).in(language), kTermColumn);
    }
    return text;
}

QString GeneralHelp(Language language)
{
    QString text = UsageLines({QStringLiteral("COMMAND [PORT...] [OPTIONS]")}, language) + QLatin1Char('\n')
        + kProgramSummary.in(language) + QLatin1Char('\n') + kCommandsHeading.in(language);
    for (const CommandInfo& command : Commands()) {
        // The list shows the first usage without its [OPTIONS]; the trim on the next line leaves
        // just the name for a command with no operands.
        const QString form = QString(command.usages.front()).remove(QStringLiteral("[OPTIONS]")).trimmed();
        text += Entry((QLatin1String(command.name) + QLatin1Char(' ') + form).trimmed(), command.summary.in(language),
                      kTermColumn);
    }
    // Only the options that go without a command are listed here; each command's help lists its
    // own.
    return text + QLatin1Char('\n') + PortsParagraph(Operands::Ports, language) + QLatin1Char('\n')
        + kOptionsHeading.in(language) + OptionEntries(OptionsWithoutCommand(), {}, language) + QLatin1Char('\n')
        + kCommandHelpHint.in(language);
}

QString CommandHelp(const CommandInfo& command, Language language)
{
    QStringList usages;
    for (const QString& usage : command.usages)
        usages << QLatin1String(command.name) + QLatin1Char(' ') + usage;
    QString text
        = UsageLines(usages, language) + QLatin1Char('\n') + command.description.in(language) + QLatin1Char('\n');
    if (command.operands != Operands::Command)
        text += QLatin1Char('\n') + PortsParagraph(command.operands, language);

    QStringList fields;
    QStringList others;
    for (const QString& name : command.options)
        (ConfigEdit::optionNames().contains(name) ? fields : others) << name;
    if (!fields.isEmpty())
        text += QLatin1Char('\n') + kFieldsHeading.in(language) + OptionEntries(fields, command.optionHelp, language);
    text += QLatin1Char('\n') + kOptionsHeading.in(language)
        + OptionEntries(others + OptionsOfEveryCommand(), command.optionHelp, language) + QLatin1Char('\n')
        + kExitStatusHeading.in(language);
    // Exit statuses use the narrow column, their term being only a number.
    for (const ExitStatusInfo& status : command.exitStatuses)
        text += Entry(QString::number(status.status), status.meaning.in(language), kStatusColumn);
    return text;
}

} // namespace

QString HelpText(const CommandInfo* command, Language language)
{
    return command != nullptr ? CommandHelp(*command, language) : GeneralHelp(language);
}
