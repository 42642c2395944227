/*
 * Collects what one write changes in a module's seven configuration bytes, taking values option by
 * option and checking them together. Each set call fills slots of m_bytes and records the option's
 * name in m_given. check then enforces the rules between options, and applyTo lays the filled
 * slots over the configuration read from the module. A value that is unknown or out of range is
 * refused with a UsageError and never clamped. text replaces all seven bytes at once.
 */
#include "cli/edit/ConfigEdit.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "cli/edit/ConfigFields.h"
#include "config/BandTable.h"
#include "config/HexCodec.h"
#include "texts/CommandLineTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A channel given without a band must exist in whichever band the module is on.
int ChannelsInEveryBand()
{
    // Starts at 255, the most a channel byte holds, and takes the minimum over all bands. The
    // result is the highest channel number that every band has.
    int highest = 255;
    for (const BandInfo& band : g_bandTable)
        highest = std::min<int>(highest, band.highestChannel);
    return highest;
}

const CodedField* FieldOfOption(const QString& option)
{
    // Looks an option up among the coded fields. It returns nullptr for options that are not
    // coded, such as channel.
    for (const CodedField& field : CodedFields()) {
        if (option == QLatin1String(field.option))
            return &field;
    }
    return nullptr;
}

// Throws unless the channel is one of the band's (an entry of the band list).
void CheckChannel(int channel, int bandEntry, const QString& where, Language language)
{
    const BandInfo& band = g_bandTable[static_cast<std::size_t>(bandEntry)];
    // A channel lies in the band exactly when clamping it to the band leaves it unchanged.
    if (ClampChannel(band, channel) != channel)
        FailAt(where,
               kChannelOutsideBand.in(language)
                   .arg(channel)
                   .arg(BandField().names[bandEntry])
                   .arg(band.lowestChannel)
                   .arg(band.highestChannel),
               language);
}

QString BandRanges()
{
    QStringList ranges;
    for (const BandInfo& band : g_bandTable) {
        // Lists each band's span from its lowest to its highest channel frequency, for the message
        // shown when an MHz value matches no channel.
        ranges << QStringLiteral("%1–%2 MHz")
                      .arg(FrequencyDigits(ChannelFrequency(band, band.lowestChannel)),
                           FrequencyDigits(ChannelFrequency(band, band.highestChannel)));
    }
    return ranges.join(QLatin1String(", "));
}

} // namespace

const QStringList& ConfigEdit::optionNames()
{
    static const QStringList kNames{"band",      "channel", "mhz",       "type", "baud",
                                    "data-bits", "parity",  "stop-bits", "text"};
    return kNames;
}

void ConfigEdit::set(const QString& option, const QString& value, const QString& where, Language language)
{
    if (option == QLatin1String("channel")) {
        bool number = false;
        const int channel = value.toInt(&number);
        // toInt fails on non-numbers and on decimals. The 0 to 255 range is only what the byte
        // holds; band limits are checked later in check.
        if (!number || channel < 0 || channel > 255)
            FailAt(where, kNotAChannelNumber.in(language).arg(Shown(value)), language);
        m_bytes[ChannelField] = static_cast<std::uint8_t>(channel);
    } else if (option == QLatin1String("mhz")) {
        setFrequency(value, where, language);
    } else if (option == QLatin1String("text")) {
        setText(value, where, language);
    } else {
        setCoded(option, value, where, language);
    }
    // The option is recorded only after its value passed, because every failing branch throws
    // first. A repeated option is appended again and its later value overwrites the bytes; so
    // --text given twice counts as more than text alone in check.
    m_given << option;
}

void ConfigEdit::setCoded(const QString& option, const QString& value, const QString& where, Language language)
{
    // Among optionNames, every option except channel, mhz and text is a coded field, and set sends
    // only those here.
    const CodedField& field = *FieldOfOption(option);
    const std::optional<int> entry = EntryNamed(field, value);
    if (!entry)
        FailAt(where,
               kUnknownEntry.in(language).arg(field.name.label().in(language), Shown(value),
                                              field.names.join(QLatin1String(", "))),
               language);
    m_bytes[field.field] = CodeForEntry(field.codes, *entry);
}

// The band and channel whose frequency lies within half a step of the one asked for.
void ConfigEdit::setFrequency(const QString& value, const QString& where, Language language)
{
    bool number = false;
    const double megahertz = value.toDouble(&number);
    // A value that does not parse never reaches ChannelAt and falls through to the error. A match
    // sets both the band byte and the channel byte.
    if (const std::optional<BandChannel> found = number ? ChannelAt(megahertz) : std::nullopt) {
        m_bytes[BandCodeField] = CodeForEntry(g_bandCodes, static_cast<int>(found->band));
        m_bytes[ChannelField] = static_cast<std::uint8_t>(found->channel);
        return;
    }
    FailAt(where,
           kNotAChannelFrequency.in(language).arg(Shown(value), BandRanges(), QString::number(kChannelStep, 'f', 4)),
           language);
}

void ConfigEdit::setText(const QString& value, const QString& where, Language language)
{
    // Text must be exactly kConfigTextLength ASCII hex digits. The < 128 test keeps non-ASCII
    // characters away from isxdigit.
    const bool hex = value.size() == kConfigTextLength && std::all_of(value.begin(), value.end(), [](QChar c) {
                         return c.unicode() < 128 && std::isxdigit(c.unicode());
                     });
    if (!hex)
        FailAt(where, kNotHexText.in(language).arg(Shown(value)), language);
    ModuleConfig config{};
    HexToBytes(value.toStdString(), config, kConfigTextLength);
    // Every code must stand for an entry, as if each field had been given by name.
    const std::optional<ConfigField> wrong = FieldStandingForNothing(config);
    // A bad channel gets the same outside-band message as --band with --channel. The band entry
    // can be dereferenced because FieldStandingForNothing reports ChannelField only after the band
    // code has passed.
    if (wrong == ChannelField) {
        CheckChannel(config[ChannelField], *EntryWithCode(BandField(), config[BandCodeField]), where, language);
    } else if (wrong) {
        const CodedField& field = *CodedFieldOf(*wrong);
        QStringList codes;
        for (int entry = 0; entry < field.names.size(); ++entry)
            codes << QStringLiteral("%1=%2")
                         .arg(CodeForEntry(field.codes, entry), 2, 16, QLatin1Char('0'))
                         .arg(field.names[entry]);
        FailAt(where,
               kCodeStandsForNothing.in(language)
                   .arg(field.name.label().in(language))
                   .arg(config[field.field], 2, 16, QLatin1Char('0'))
                   .arg(codes.join(QLatin1String(", "))),
               language);
    }
    // All seven slots are now filled, so applyTo replaces the module's whole configuration.
    std::copy(config.begin(), config.end(), m_bytes.begin());
}

void ConfigEdit::check(const QString& where, Language language) const
{
    const auto given = [this](const char* option) { return m_given.contains(QLatin1String(option)); };
    // text sets every byte, so any other option given alongside it is refused.
    if (given("text") && m_given.size() > 1)
        FailAt(where, kTextGoesAlone.in(language), language);
    if (given("mhz") && (given("band") || given("channel")))
        FailAt(where, kMhzPicksBandAndChannel.in(language), language);
    // band is refused without channel, so the channel is always checked against the band it will
    // be written with.
    if (given("band") && !given("channel"))
        FailAt(where, kBandNeedsChannel.in(language), language);
    // mhz sets the channel byte without listing channel in m_given, and ChannelAt has already
    // matched that channel to its band, so an mhz edit ends here.
    if (!given("channel"))
        return;
    // With both band and channel given, the channel is checked against that band. A channel given
    // alone must not exceed the smallest highest channel among all bands.
    const int channel = *m_bytes[ChannelField];
    if (given("band")) {
        CheckChannel(channel, EntryForCode(g_bandCodes, *m_bytes[BandCodeField]), where, language);
    } else if (channel > ChannelsInEveryBand()) {
        FailAt(where, kChannelNotInEveryBand.in(language).arg(channel).arg(ChannelsInEveryBand()), language);
    }
}

ModuleConfig ConfigEdit::applyTo(const ModuleConfig& held) const
{
    ModuleConfig config = held;
    for (std::size_t i = 0; i < config.size(); ++i) {
        // Unset slots keep the held byte, so an edit of only baud leaves band and channel as the
        // module has them.
        if (m_bytes[i])
            config[i] = *m_bytes[i];
    }
    return config;
}
