// What a write changes in a module's configuration, from option values: the bytes it
// writes over what the module holds, and every value or combination it refuses before any
// port is touched, with the text that says why.
#include "cli/edit/ConfigEdit.h"
#include "cli/UsageError.h"
#include "config/HexCodec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Options = std::vector<std::pair<const char*, const char*>>;

constexpr Language kEnglish = Language::English;

// The edit the options make, each value set as the command line sets it, then checked whole.
ConfigEdit Edit(const Options& options, Language language = kEnglish)
{
    // Fresh edit per call: each option is set in the order given, with "--" and the option's name
    // as the source that leads any refusal text, and the whole edit is then checked.
    ConfigEdit edit;
    for (const auto& [option, value] : options)
        edit.set(QLatin1String(option), QString::fromUtf8(value), QStringLiteral("--") + QLatin1String(option),
                 language);
    // The source passed here is empty, and the refusals the cases expect once several options are
    // in, such as a channel outside the band given, have no source leading them.
    edit.check(QString(), language);
    return edit;
}

// Parses a hex text, such as "046E0004080001", into the seven bytes of a module's configuration.
ModuleConfig Config(const char* text)
{
    // Value-initialized, so a byte the text does not fill stays zero.
    ModuleConfig config{};
    HexToBytes(text, config, kConfigTextLength);
    return config;
}

// From the cases, the bytes are band code, channel, interface type, baud, data bits, parity and
// stop bits, in that order.
struct EditCase {
    const char* name;
    Options options;
    const char* held;    // what the module holds
    // Written is compared with BytesToHex's output, which is upper case even where a case gives
    // lower-case input, as in TextInLowerCase.
    const char* written; // what the edit makes of it
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameters only: each case gives the options, the held bytes and the bytes expected.
class ConfigEditApplies : public testing::TestWithParam<EditCase> {};

TEST_P(ConfigEditApplies, ChangesTheFieldsGivenAndKeepsTheRest)
{
    // Options are set in English, so any refusal thrown here fails the test with a UsageError
    // instead of a byte comparison.
    const ConfigEdit edit = Edit(GetParam().options);
    EXPECT_FALSE(edit.isEmpty());
    // Only the fields named change: ChannelAlone turns 096E0204070102 into 09050204070102, where
    // byte 1 goes from 6E to 05 (channel 5) and the other six bytes stay as held.
    EXPECT_EQ(BytesToHex(edit.applyTo(Config(GetParam().held))), GetParam().written);
}

// FrequencyPicksBandAndChannel shows one option writing two bytes: 433.00 MHz becomes band code 04
// and channel 6E (110). HighestFrequency likewise gives 927.89 MHz as band 09, channel 5D (93).
INSTANTIATE_TEST_SUITE_P(
    Edits, ConfigEditApplies,
    testing::Values(
        EditCase{"ChannelAlone", {{"channel", "5"}}, "096E0204070102", "09050204070102"},
        // Every band has channels 0 to 93, so these need no band.
        EditCase{"LowestChannelOfEveryBand", {{"channel", "0"}}, "036E0004080001", "03000004080001"},
        EditCase{"HighestChannelOfEveryBand", {{"channel", "93"}}, "036E0004080001", "035D0004080001"},
        EditCase{
            "BandAndChannelInAnyLetterCase", {{"band", "900m"}, {"channel", "93"}}, "046E0004080001", "095D0004080001"},
        EditCase{"HighestChannelOf300M", {{"band", "300M"}, {"channel", "160"}}, "046E0004080001", "03A00004080001"},
        EditCase{"HighestChannelOf800M", {{"band", "800M"}, {"channel", "255"}}, "046E0004080001", "08FF0004080001"},
        EditCase{"FrequencyPicksBandAndChannel", {{"mhz", "433.00"}}, "09050004080001", "046E0004080001"},
        EditCase{"LowestFrequency", {{"mhz", "300"}}, "046E0004080001", "03000004080001"},
        EditCase{"HighestFrequency", {{"mhz", "927.89"}}, "046E0004080001", "095D0004080001"},
        EditCase{"EveryCodedField",
                 {{"type", "rs485"}, {"baud", "115200"}, {"data-bits", "9"}, {"parity", "EVEN"}, {"stop-bits", "2"}},
                 "046E0004080001",
                 "046E040A090202"},
        EditCase{"TypeAndParityByName", {{"type", "RS232"}, {"parity", "odd"}}, "046E0004080001", "046E0204080101"},
        // The text replaces all seven bytes, whatever the module held.
        EditCase{"TextInLowerCase", {{"text", "08c80004080001"}}, "036E0204070102", "08C80004080001"}),
    testing::PrintToStringParamName());

// The held bytes here match no band or baud code, yet come back unchanged, so an empty edit
// applies without checking what the module holds.
TEST(ConfigEditTest, WithoutOptionsIsEmptyAndChangesNothing)
{
    const ConfigEdit edit = Edit({});
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(BytesToHex(edit.applyTo(Config("0A0B0C0D0E0F10"))), "0A0B0C0D0E0F10");
}

struct RefusalCase {
    const char* name;
    Options options;
    // The exact, whole text, compared as UTF-8, so the curly quotes and any en dashes must match
    // byte for byte.
    const char* said; // the whole text of the refusal
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigEditRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(ConfigEditRefuses, NamingWhereAndWhatIsAllowed)
{
    try {
        // A refusal can come from set or from check inside Edit; either way it leaves as a
        // UsageError.
        Edit(GetParam().options);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.text.toStdString(), GetParam().said);
        // Every refusal here carries the usage exit status EX_USAGE, not only its text.
        EXPECT_EQ(error.status, EX_USAGE);
    }
}

// One option per case, apart from ChannelOutsideItsBand. The frequency refusals list every band's
// range, and the band-code refusal lists each code with its band.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigEditRefuses,
    testing::Values(
        RefusalCase{"ChannelOverAByte",
                    {{"channel", "256"}},
                    "--channel: “256” is not a channel number; allowed: 0 to 255, as the band has them"},
        RefusalCase{"ChannelWithAFraction",
                    {{"channel", "5.0"}},
                    "--channel: “5.0” is not a channel number; allowed: "
                    "0 to 255, as the band has them"},
        RefusalCase{"ChannelNotInEveryBand",
                    {{"channel", "94"}},
                    "channel 94 is not in every band; allowed without --band: 0 to 93"},
        RefusalCase{"ChannelOutsideItsBand",
                    {{"band", "300M"}, {"channel", "161"}},
                    "channel 161 is outside the 300M band; allowed: 0 to 160"},
        RefusalCase{"UnknownParity", {{"parity", "mark"}}, "--parity: unknown parity “mark”; allowed: none, odd, even"},
        // Names, not the window's list texts.
        RefusalCase{
            "ListTextOfAType", {{"type", "COM1, TTL"}}, "--type: unknown type “COM1, TTL”; allowed: TTL, RS232, RS485"},
        RefusalCase{"BaudWithATrailingBlank",
                    {{"baud", "9600 "}},
                    "--baud: unknown baud “9600 ”; allowed: 1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600, "
                    "76800, 115200"},
        RefusalCase{"FrequencyBelowEveryBand",
                    {{"mhz", "-433"}},
                    "--mhz: “-433” is not a channel frequency; allowed: 300.00–347.99 MHz, 400.00–476.48 MHz, "
                    "800.00–876.48 MHz, 900.00–927.89 MHz, in steps of 0.2999 MHz"},
        RefusalCase{"FrequencyAboveEveryBand",
                    {{"mhz", "928.10"}},
                    "--mhz: “928.10” is not a channel frequency; allowed: 300.00–347.99 MHz, 400.00–476.48 MHz, "
                    "800.00–876.48 MHz, 900.00–927.89 MHz, in steps of 0.2999 MHz"},
        RefusalCase{"TextOfFifteenDigits",
                    {{"text", "046E00040800010"}},
                    "--text: “046E00040800010” is not 14 hexadecimal digits (0-9, A-F)"},
        // Digits of another script are digits, but not hexadecimal ones.
        RefusalCase{"TextWithAnArabicIndicDigit",
                    {{"text", "046E000408000\u0661"}},
                    "--text: “046E000408000\u0661” is not 14 hexadecimal digits (0-9, A-F)"},
        RefusalCase{"TextWithAnUnknownBandCode",
                    {{"text", "056E0004080001"}},
                    "--text: band code 05 stands for nothing; allowed: 03=300M, 04=400M, 08=800M, 09=900M"},
        RefusalCase{"TextWithAnUnknownBaudCode",
                    {{"text", "046E00000B0001"}},
                    "--text: baud code 00 stands for nothing; allowed: 01=1200, 02=2400, 03=4800, 04=9600, "
                    "05=19200, 06=28800, 07=38400, 08=57600, 09=76800, 0a=115200"},
        RefusalCase{"TextWithAChannelOutsideItsBand",
                    {{"text", "03A10004080001"}},
                    "--text: channel 161 is outside the 300M band; allowed: 0 to 160"}),
    testing::PrintToStringParamName());

// Refusals of options that may not be given together; their texts name both options and have no
// source leading them.
INSTANTIATE_TEST_SUITE_P(
    Together, ConfigEditRefuses,
    testing::Values(RefusalCase{"TextWithAField",
                                {{"channel", "5"}, {"text", "046E0004080001"}},
                                "--text gives all seven bytes: give it alone, or give field options"},
                    RefusalCase{"FrequencyWithAChannel",
                                {{"mhz", "433"}, {"channel", "5"}},
                                "--mhz picks the band and the channel: give it without --band and --channel"},
                    RefusalCase{"BandWithoutChannel",
                                {{"band", "400M"}, {"baud", "9600"}},
                                "--band needs --channel (or give --mhz): the module's channel may not be in the new "
                                "band"}),
    testing::PrintToStringParamName());

// Where the value came from leads the text; in Chinese with a full-width colon.
TEST(ConfigEditTest, RefusesInTheLanguageAskedForAfterWhereTheValueCameFrom)
{
    // Set is called directly, without Edit, because the value is refused as soon as it is set,
    // before any check.
    ConfigEdit edit;
    try {
        // The source is free text, here a row and column of a file, and leads the refusal word for
        // word.
        edit.set(QStringLiteral("band"), QStringLiteral("500M"), QStringLiteral("plan.csv 第 2 行，band 列"),
                 Language::Chinese);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        // The Chinese text joins the source and the reason with a full-width colon and uses
        // Chinese quotes, but lists the bands as they are written.
        EXPECT_EQ(error.text.toStdString(),
                  "plan.csv 第 2 行，band 列：未知的频段“500M”；可用：300M, 400M, 800M, 900M");
    }
}

} // namespace
