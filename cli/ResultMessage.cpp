/*
 * Builds the sentence a person reads for a port's result, in the chosen language. ResultMessage
 * dispatches on the outcome. For failures in a step, it joins FaultSentence, which says which step
 * failed and how, with WriteAfterFault, which says what is known of the write. Open failures reuse
 * OpenFailureReason after ShownOpenFailure fills in the failure kind and an escaped device path.
 * English sentences that follow another start with a space, and "Opening %1 failed. " ends with
 * one, because the parts are joined with no separator; the Chinese texts need none.
 */
#include "cli/ResultMessage.h"

#include "app/Messages.h"
#include "cli/ConfigFields.h"
#include "cli/Shown.h"
#include "config/HexCodec.h"
#include "config/ModuleFrames.h"

#include <algorithm>

namespace {

QString Hex(std::span<const std::uint8_t> bytes)
{
    return QString::fromStdString(BytesToHex(bytes));
}

// What a step waits for an answer to, as a sentence names it.
QString StepName(ExchangeStep step, const Language& language)
{
    switch (step) {
    case ExchangeStep::Read: return language.pick("读取命令", "the read command");
    case ExchangeStep::WriteCommand:
    // Waiting for the acknowledgement is named after the write command, because the
    // acknowledgement is the reply to that command.
    case ExchangeStep::Acknowledgement: return language.pick("写入命令", "the write command");
    case ExchangeStep::ReadBack: return language.pick("回读命令", "the read-back");
    }
    return QString();
}

// How the step failed, in one sentence.
QString FaultSentence(const PortResult& result, const Language& language)
{
    // result.step must be set here. ResultMessage calls this only for outcomes that come from a
    // failed step. The ReadBackDiffers case also reads result.config.
    const QString step = StepName(*result.step, language);
    const QString received = Hex(result.received);
    switch (result.fault) {
    case ExchangeFault::NotQuiet:
        return language.pick("线路一直在接收数据，%1没有发出。", "The line kept receiving, so %1 was not sent.")
            .arg(step);
    case ExchangeFault::NoReply: return language.pick("%1没有回应。", "No reply to %1.").arg(step);
    case ExchangeFault::ShortReply:
        return language.pick("%1的回应不完整：%2。", "The reply to %1 was cut short: %2.").arg(step, received);
    case ExchangeFault::WrongLeadByte:
        return language.pick("%1的回应不以 C0 开头：%2。", "The reply to %1 does not start with C0: %2.")
            .arg(step, received);
    case ExchangeFault::NotAcknowledgement:
        return language
            .pick("模块对写入命令的回答 %1 不是确认。",
                  "The module answered the write command with %1, which is not its acknowledgement.")
            .arg(received);
    case ExchangeFault::ErrorReply:
        return language.pick("模块对%1回答了错误：%2。", "The module answered %1 with an error reply: %2.")
            .arg(step, received);
    case ExchangeFault::ReadBackDiffers: {
        // The written bytes get the lead byte in front so they print in the same frame layout as
        // the received read-back. This lets the two hex strings be compared position by position.
        ConfigReply written{kConfigLeadByte};
        std::copy(result.config->begin(), result.config->end(), written.begin() + 1);
        return language
            .pick("回读的配置与写入的不同：回读 %1，写入 %2。",
                  "The read-back differs from what was written: read back %1, written %2.")
            .arg(received, Hex(written));
    }
    case ExchangeFault::None: break;
    }
    return QString();
}

// What became of the write, when a step failed before it was known.
QString WriteAfterFault(const PortResult& result, const Language& language)
{
    // Only a write leaves the module's state in question. Reads and dry runs get no second
    // sentence.
    if (result.operation != Operation::Write)
        return QString();
    switch (*result.step) {
    case ExchangeStep::Read:
    case ExchangeStep::WriteCommand: return language.pick("没有写入。", " Nothing was written.");
    // After an error reply to the write, the fault sentence already reports the error, so nothing
    // is added. Any other fault at this step leaves it unknown whether the write took.
    case ExchangeStep::Acknowledgement:
        return result.fault == ExchangeFault::ErrorReply
            ? QString()
            : language.pick("不知道模块是否接受了写入。", " Whether the module took the write is not known.");
    // ReadBackDiffers already states both sides. Other read-back faults mean the acknowledgement
    // arrived but nothing confirmed the bytes.
    case ExchangeStep::ReadBack:
        return result.fault == ExchangeFault::ReadBackDiffers
            ? QString()
            : language.pick("模块确认了写入，但未经回读核实。",
                            " The module acknowledged the write, but it is not verified.");
    }
    return QString();
}

QString InvalidConfigSentence(const PortResult& result, const Language& language)
{
    const ModuleConfig& config = *result.config;
    const ConfigField field = *result.invalidField;
    QString sentence;
    // A coded field is reported with its raw byte in hex and the option that replaces it.
    // Otherwise the bad field is the channel, and the message names the band its band code stands
    // for; that lookup dereferences EntryWithCode, so it needs the band code itself to be valid.
    if (const CodedField* coded = CodedFieldOf(field)) {
        sentence
            = language
                  .pick("模块的%1代码 %2 无效；请用 --%3（或 --text）给出新值。",
                        "The module holds %1 code %2, which stands for nothing; give --%3 (or --text) to replace it.")
                  .arg(language.pick(coded->chineseLabel, coded->englishLabel), Hex({&config[field], 1}),
                       QLatin1String(coded->option));
    } else {
        sentence = language
                       .pick("模块的信道 %1 不在 %2 频段内；请用 --channel 或 --mhz 给出新值。",
                             "The module holds channel %1, which the %2 band does not have; give --channel or --mhz "
                             "to replace it.")
                       .arg(config[ChannelField])
                       .arg(BandField().names[*EntryWithCode(BandField(), config[BandCodeField])]);
    }
    return sentence + language.pick("没有写入。", " Nothing was written.");
}

QString InterruptedSentence(const PortResult& result, const Language& language)
{
    if (result.operation != Operation::Write)
        return language.pick("在完成之前被中断。", "Interrupted before the port was done.");
    // writeSent separates an interruption before the write command went out, reported as nothing
    // written, from one after, reported as unverified.
    return result.writeSent ? language.pick("在写入命令发出之后被中断：写入未经核实。",
                                            "Interrupted after the write command went out: the write is not verified.")
                            : language.pick("在写入命令发出之前被中断：没有写入。",
                                            "Interrupted before the write command went out: nothing was written.");
}

// The open failure with its device as the terminal can show it.
OpenResult ShownOpenFailure(const PortResult& result)
{
    OpenResult shown = result.opened;
    // When the result carries no open failure of its own, one is derived from the outcome; for
    // example, Busy gives OpenFailure::InUse.
    if (shown.failure == OpenFailure::None)
        shown.failure = OpenFailureOf(result.outcome);
    shown.device = Shown(result.device);
    return shown;
}

} // namespace

QString ResultMessage(const PortResult& result, const Language& language)
{
    switch (result.outcome) {
    case Outcome::Ok:
        switch (result.operation) {
        case Operation::Read: return language.pick("已读取配置。", "The configuration was read.");
        case Operation::Write:
            return language.pick("配置已写入，回读一致。", "The configuration was written and read back the same.");
        case Operation::DryRun: return language.pick("试运行：没有写入。", "Dry run: nothing was written.");
        }
        break;
    case Outcome::Timeout:
    case Outcome::BadReply:
    case Outcome::ErrorReply:
    case Outcome::ReadbackMismatch: return FaultSentence(result, language) + WriteAfterFault(result, language);
    case Outcome::InvalidConfig: return InvalidConfigSentence(result, language);
    case Outcome::Absent:
    case Outcome::Busy:
    case Outcome::NoPermission:
    case Outcome::Io:
        // A set step means the port did open and the device went away during that step, so the
        // message names the step rather than the open.
        if (result.step)
            return language.pick("设备 %1 在%2期间断开了。", "The device %1 went away during %2.")
                       .arg(Shown(result.device), StepName(*result.step, language))
                + WriteAfterFault(result, language);
        return language.pick("打开 %1 失败。", "Opening %1 failed. ").arg(Shown(result.port))
            + OpenFailureReason(ShownOpenFailure(result), language.chinese());
    case Outcome::RefusedSettings:
        return language
            .pick("%1 不接受 9600 波特、8 位数据位、无校验、1 位停止位。",
                  "%1 does not take 9600 baud, 8 data bits, no parity, one stop bit.")
            .arg(Shown(result.port));
    case Outcome::Interrupted: return InterruptedSentence(result, language);
    }
    return QString();
}
