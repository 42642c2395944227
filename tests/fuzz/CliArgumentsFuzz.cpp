// tavrin-cli's argument handling: the input is the command line, its words apart at each
// 0x00, decoded as the program decodes them. A plan is not read here (its reader has a
// target of its own), so inputs that name one are passed over.
//
// Besides not crashing: a command line is either taken whole or refused with a usage
// error that says why; one that is taken asks for something the program can do.
#include "cli/UsageError.h"
#include "cli/request/Arguments.h"
#include "tests/fuzz/PropertyCheck.h"

#include <QTemporaryDir>

namespace {

// The command whose run a request asks for; none for --version's.
const CommandInfo* CommandRunBy(CommandRun run)
{
    for (const CommandInfo& command : Commands()) {
        if (command.run == run)
            return &command;
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Port names lead through a ports folder of the fuzzer's own, empty.
    static const QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments{QStringLiteral("tavrin-cli")};
    for (const QByteArray& word :
         QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0'))
        arguments << QString::fromLocal8Bit(word);
    for (const QString& word : arguments) {
        if (word == QLatin1String("--plan") || word.startsWith(QLatin1String("--plan=")))
            return -1;
    }

    const std::atomic<bool> interrupted{false};
    try {
        const Request request = ParseArguments(arguments, interrupted);
        PROPERTY(request.replyTimeout >= std::chrono::milliseconds(10)
                 && request.replyTimeout <= std::chrono::seconds(60));
        const CommandInfo* command = CommandRunBy(request.run);
        if (command != nullptr && command->operands == Operands::Ports)
            PROPERTY(!request.tasks.empty());
        const bool write = command != nullptr && command->name == QLatin1String("write");
        for (const PortTask& task : request.tasks) {
            PROPERTY(!task.port.isEmpty());
            PROPERTY(task.edit.isEmpty() == !write);
        }
    } catch (const UsageError& error) {
        PROPERTY(!error.text.isEmpty() && error.status == EX_USAGE);
    }
    return 0;
}
