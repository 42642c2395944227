/*
 * Turns a port's outcome into the sentence a person reads, which both the human and JSON outputs
 * print. ResultMessage picks by outcome. Exchange faults name the step and what came back, then
 * say what became of the write. Open failures are told apart from devices lost mid-exchange by
 * whether a step was recorded. An invalid configuration names the field and its code. Bytes appear
 * as hex.
 */
#include "cli/report/ResultMessage.h"

#include "cli/Shown.h"
#include "cli/edit/ConfigFields.h"
#include "config/HexCodec.h"
#include "config/ModuleFrames.h"
#include "texts/CommandLineTexts.h"
#include "texts/Messages.h"

#include <algorithm>

namespace {

QString Hex(std::span<const std::uint8_t> bytes)
{
    return QString::fromStdString(BytesToHex(bytes));
}

// What a step waits for an answer to, as a sentence names it.
QString StepName(ExchangeStep step, Language language)
{
    // The write command and its acknowledgement are both named as the write step.
    switch (step) {
    case ExchangeStep::Read: return kReadStep.in(language);
    case ExchangeStep::WriteCommand:
    case ExchangeStep::Acknowledgement: return kWriteStep.in(language);
    case ExchangeStep::ReadBack: return kReadBackStep.in(language);
    }
    return QString();
}

// How the step failed, in one sentence.
QString FaultSentence(const PortResult& result, Language language)
{
    // Relies on result.step being set, as it is read without a check. Every sentence that shows
    // the received bytes gives them as hex.
    const QString step = StepName(*result.step, language);
    const QString received = Hex(result.received);
    switch (result.fault) {
    case ExchangeFault::NotQuiet: return kLineKeptReceiving.in(language).arg(step);
    case ExchangeFault::NoReply: return kNoReplyTo.in(language).arg(step);
    case ExchangeFault::ShortReply: return kReplyCutShort.in(language).arg(step, received);
    case ExchangeFault::WrongLeadByte: return kReplyWithoutLeadByte.in(language).arg(step, received);
    case ExchangeFault::NotAcknowledgement: return kNotAcknowledgement.in(language).arg(received);
    case ExchangeFault::ErrorReply: return kErrorReplyTo.in(language).arg(step, received);
    case ExchangeFault::ReadBackDiffers: {
        // Rebuilds the reply a correct read-back would give, the lead byte followed by the written
        // configuration, so the sentence can set it beside what came back.
        ConfigReply written{kConfigLeadByte};
        std::copy(result.config->begin(), result.config->end(), written.begin() + 1);
        return kReadBackDiffers.in(language).arg(received, Hex(written));
    }
    case ExchangeFault::None: break;
    }
    return QString();
}

// What became of the write, when a step failed before it was known.
QString WriteAfterFault(const PortResult& result, Language language)
{
    // Only a write has a write to account for; reads and dry runs get nothing added.
    if (result.operation != Operation::Write)
        return QString();
    switch (*result.step) {
    case ExchangeStep::Read:
    // A failure while reading, or while sending the command, means nothing reached the module.
    case ExchangeStep::WriteCommand: return kNothingWritten.in(language);
    case ExchangeStep::Acknowledgement:
        // An error reply already says the module refused, so nothing is added. Any other fault
        // here leaves the write's fate unknown.
        return result.fault == ExchangeFault::ErrorReply ? QString() : kWriteNotKnown.in(language);
    case ExchangeStep::ReadBack:
        // A differing read-back already says what the module holds. Any other read-back fault
        // leaves the write unverified.
        return result.fault == ExchangeFault::ReadBackDiffers ? QString() : kWriteNotVerified.in(language);
    }
    return QString();
}

QString InvalidConfigSentence(const PortResult& result, Language language)
{
    const ModuleConfig& config = *result.config;
    const ConfigField field = *result.invalidField;
    QString sentence;
    // A coded field gives its label, its code as two hex digits and the option that sets it.
    // Otherwise the field is the channel, lying outside its band.
    if (const CodedField* coded = CodedFieldOf(field)) {
        sentence = kModuleCodeStandsForNothing.in(language).arg(coded->name.label().in(language),
                                                                Hex({&config[field], 1}), QLatin1String(coded->option));
    } else {
        sentence = kModuleChannelOutsideBand.in(language)
                       .arg(config[ChannelField])
                       .arg(BandField().names[*EntryWithCode(BandField(), config[BandCodeField])]);
    }
    // A configuration that stands for nothing is not written, so this sentence always ends by
    // saying so.
    return sentence + kNothingWritten.in(language);
}

QString InterruptedSentence(const PortResult& result, Language language)
{
    if (result.operation != Operation::Write)
        return kInterrupted.in(language);
    // For a write, the sentence depends on whether the command had gone out before the
    // interruption.
    return result.writeSent ? kInterruptedAfterWrite.in(language) : kInterruptedBeforeWrite.in(language);
}

// The open failure with its device as the terminal can show it.
OpenResult ShownOpenFailure(const PortResult& result)
{
    OpenResult shown = result.opened;
    // When the open recorded no failure of its own, the outcome decides which failure is told.
    if (shown.failure == OpenFailure::None)
        shown.failure = OpenFailureOf(result.outcome);
    // Device and ports entry pass through Shown before the reason is built from them.
    shown.device = Shown(result.device);
    shown.portsEntry = Shown(shown.portsEntry);
    return shown;
}

} // namespace

QString ResultMessage(const PortResult& result, Language language)
{
    switch (result.outcome) {
    case Outcome::Ok:
        switch (result.operation) {
        case Operation::Read: return kReadDone.in(language);
        case Operation::Write: return kWriteDone.in(language);
        case Operation::DryRun: return kDryRunDone.in(language);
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
    case Outcome::Console:
    case Outcome::Io:
        // A recorded step means the port had opened and the device went away during that exchange.
        // Without one, opening failed.
        if (result.step)
            return kDeviceWentAway.in(language).arg(Shown(result.device), StepName(*result.step, language))
                + WriteAfterFault(result, language);
        return kOpeningFailed.in(language).arg(Shown(result.port))
            + OpenFailureReason(ShownOpenFailure(result), language);
    case Outcome::RefusedSettings:
        // The port refused configuration mode's line settings; the settings it kept follow, when
        // known.
        return kRefusesConfigurationMode.in(language).arg(Shown(result.port),
                                                          KeptInstead(result, kConfigurationMode, language));
    case Outcome::Interrupted: return InterruptedSentence(result, language);
    }
    return QString();
}

QString KeptInstead(const PortResult& result, const LineSettings& asked, Language language)
{
    // Empty when the port's held settings are not known.
    return result.heldSettings
        ? kKeptInstead.in(language).arg(RefusedSettingsReason(asked, *result.heldSettings, language))
        : QString();
}
