#include "cli/ResultMessage.h"

#include "app/Messages.h"
#include "cli/Shown.h"

QString ResultMessage(const PortResult& result, const Language& language)
{
    const bool chinese = language.chinese();
    switch (result.outcome) {
    case Outcome::Ok:
        switch (result.operation) {
        case Operation::Read: return MessageText(Message::ReadSucceeded, chinese);
        case Operation::Write: return MessageText(Message::ConfigSucceeded, chinese);
        case Operation::DryRun: return language.pick("试运行：没有写入。", "Dry run: nothing written.");
        }
        break;
    case Outcome::Timeout: return MessageText(Message::Timeout, chinese);
    case Outcome::ErrorReply: return MessageText(Message::ErrorResponse, chinese);
    case Outcome::ReadbackMismatch:
        return language.pick("回读的配置与写入的不同!", "Read-back differs from what was written!");
    case Outcome::Absent:
    case Outcome::Busy:
    case Outcome::NoPermission:
    case Outcome::Io:
        return MessageText(Message::OpenFailed, chinese, Shown(result.port)) + QLatin1Char(' ')
            + OpenFailureReason(OpenFailureOf(result.outcome), Shown(result.device), result.openErrorText, chinese);
    case Outcome::RefusedSettings: return MessageText(Message::PortConfigError, chinese);
    case Outcome::Interrupted:
        return result.operation == Operation::Write
            ? language.pick("已中断，写入未经确认!", "Interrupted: the write is not verified!")
            : language.pick("已中断!", "Interrupted!");
    }
    return QString();
}
