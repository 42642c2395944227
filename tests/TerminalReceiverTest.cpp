// The receive side of the test terminal: what one showing makes of the bytes that came,
// and how it joins the receive box.
#include "terminal/TerminalReceiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Builds a byte array from a C string. A negative size stops at the first NUL, so any case holding
// 0x00 must pass its length: Text("AB\0CD", 5) keeps all five bytes, while the one-argument form
// would keep only "AB".
QByteArray Text(const char* bytes, qsizetype size = -1)
{
    return size < 0 ? QByteArray(bytes) : QByteArray(bytes, size);
}

using End = TerminalReceiver::End;

// ---------------------------------------------------------------------------------------

struct ComposeCase {
    const char* name;
    // What the receive box already holds before the tick.
    QByteArray box;
    // Bytes the tick has to show; empty means nothing to show.
    QByteArray chunk;
    // Text placed before the chunk; empty when no stamp is wanted, as in NoStamp.
    QByteArray stamp;
    // std::nullopt expects ComposeReceiveText to report no new box text, which the NothingToShow
    // case checks.
    std::optional<QByteArray> shown;
};

// Prints only the case name, which testing::PrintToStringParamName turns into the test's suffix,
// so every name must be a unique identifier.
void PrintTo(const ComposeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalCompose : public testing::TestWithParam<ComposeCase> {};

TEST_P(TerminalCompose, JoinsBoxStampAndChunk)
{
    const ComposeCase& c = GetParam();
    // The whole optional is compared, so a case expecting std::nullopt fails if any text comes
    // back, even an empty one.
    EXPECT_EQ(ComposeReceiveText(c.box, c.chunk, c.stamp), c.shown);
}

// k500 and k501 sit on either side of the limit. A 500-byte box is kept and stamp plus chunk
// follow it; a 501-byte box starts over with only stamp plus chunk.
const QByteArray k500(500, 'a');
const QByteArray k501(501, 'a');
// A fixed stamp in the shape TimeStamp produces, because ComposeReceiveText only joins what it is
// given.
const QByteArray kStamp = "<--14:03:27-->\r\n";

INSTANTIATE_TEST_SUITE_P(Ticks, TerminalCompose,
                         testing::Values(ComposeCase{"StampThenChunk", "old", "ABC", kStamp,
                                                     QByteArray("old<--14:03:27-->\r\nABC")},
                                         ComposeCase{"NoStamp", "old", "ABC", {}, QByteArray("oldABC")},
                                         ComposeCase{"Exactly500Stays", k500, "ABC", kStamp, k500 + kStamp + "ABC"},
                                         ComposeCase{"Over500StartsOver", k501, "ABC", kStamp, kStamp + "ABC"},
                                         // Nothing to show leaves even a long box as it is.
                                         ComposeCase{"NothingToShow", k501, {}, kStamp, std::nullopt}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// A TZ setting for the life of a test, so that local time differs from UTC.
class ScopedTimeZone {
public:
    // Saves any TZ already set so the destructor can restore it. tzset makes the C library re-read
    // TZ at once; until then local-time conversions could keep the earlier zone.
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved TZ, or unsets TZ if there was none, then re-reads it so later tests see
    // the process's own zone.
    ~ScopedTimeZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset at construction, which tells the destructor to unset it rather than
    // set it.
    std::optional<std::string> m_previous;
};

// Builds the expected stamp without local-time functions: it shifts the moment by eight hours and
// formats it as UTC. A moment at 06:03:27 UTC gives "<--14:03:27-->\r\n", with %02d padding each
// field to two digits.
QByteArray StampAtUtcPlus8(std::time_t moment)
{
    const std::time_t shifted = moment + 8 * 3600;
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    // The stamp is 16 characters plus the terminator, well inside 32.
    char text[32];
    std::snprintf(text, sizeof text, "<--%02d:%02d:%02d-->\r\n", utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

TEST(TerminalStamp, ShowsLocalTimeAsTwoDigitFields)
{
    // The POSIX TZ value "XST-8" puts local time eight hours ahead of UTC, so a stamp wrongly
    // built from UTC would not match.
    const ScopedTimeZone eightHoursEast("XST-8");
    // The clock is read on both sides of TimeStamp, so a second boundary crossed during the call
    // still matches one of the two expectations.
    const std::time_t before = std::time(nullptr);
    const QByteArray stamp = TimeStamp();
    const std::time_t after = std::time(nullptr);

    EXPECT_TRUE(stamp == StampAtUtcPlus8(before) || stamp == StampAtUtcPlus8(after)) << stamp.toStdString();
}

// ---------------------------------------------------------------------------------------

// What successive showings make of the bytes that arrived for each.
struct TakeCase {
    const char* name;
    // Bytes passed to take, one entry per tick in order.
    std::vector<QByteArray> arrived;
    // What each take call must return, one entry per arrived entry.
    std::vector<QByteArray> shown;
};

void PrintTo(const TakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalTake : public testing::TestWithParam<TakeCase> {};

TEST_P(TerminalTake, ShowsWhatArrived)
{
    // A fresh receiver per case, so a pending CR or kept-back bytes carry over only between the
    // ticks of one case.
    TerminalReceiver receiver(CharacterSplit::Utf8);
    std::vector<QByteArray> shown;
    for (const QByteArray& arrived : GetParam().arrived)
        shown.push_back(receiver.take(arrived, End::Tick));
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Showings, TerminalTake,
    testing::Values(TakeCase{"BytesAsTheyCame", {"abc", "def"}, {"abc", "def"}}, TakeCase{"NothingCame", {""}, {""}},
                    // The first 0x00 ends what is shown; the rest of those bytes is lost.
                    TakeCase{"ZeroFirstShowsNothing", {Text("\0AB", 3), "C"}, {"", "C"}},
                    TakeCase{"ZeroFurtherOnCuts", {Text("AB\0CD", 5), "E"}, {"AB", "E"}},
                    TakeCase{"ZeroBeforeASplitCharacterKeepsNothingBack", {Text("A\0\xE4", 3), "B"}, {"A", "B"}},
                    // The box shows a CR as a line break: the LF that completes it must not add another.
                    TakeCase{"CrLfSplitShowsOneLineBreak", {"ab\r", "\ncd"}, {"ab\r", "cd"}},
                    TakeCase{"CrLfSplitByAQuietTick", {"ab\r", "", "\ncd"}, {"ab\r", "", "cd"}},
                    TakeCase{"LfAloneAfterCrShowsNothing", {"ab\r", "\n", "\n"}, {"ab\r", "", "\n"}},
                    TakeCase{"CrLfWholeStaysAsItIs", {"ab\r\n", "\ncd"}, {"ab\r\n", "\ncd"}},
                    TakeCase{"LfAfterTextIsItsOwn", {"ab", "\ncd"}, {"ab", "\ncd"}},
                    TakeCase{"BytesBetweenCrAndLfEvenUnshown", {"ab\r", Text("\0x", 2), "\ncd"}, {"ab\r", "", "\ncd"}}),
    testing::PrintToStringParamName());

// Something that shows as one on the screen, split after its first `split` bytes by the
// end of a tick.
struct SplitCase {
    const char* name;
    CharacterSplit encoding;
    QByteArray whole;
    int split;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalHoldBack : public testing::TestWithParam<SplitCase> {
protected:
    // head is the first split bytes of the character and rest the remainder. For a three-byte
    // character with split 2, head is two bytes and rest is one.
    QByteArray head() const { return GetParam().whole.left(GetParam().split); }
    QByteArray rest() const { return GetParam().whole.mid(GetParam().split); }
};

TEST_P(TerminalHoldBack, ASplitCharacterShowsWholeWithTheNextTick)
{
    TerminalReceiver receiver(GetParam().encoding);

    // The leading "x" goes out in this tick; only the incomplete head is kept back.
    EXPECT_EQ(receiver.take("x" + head(), End::Tick), "x");
    // The kept head is put in front of the next chunk, so the character comes out whole, followed
    // by "y".
    EXPECT_EQ(receiver.take(rest() + "y", End::Tick), GetParam().whole + "y");
}

TEST_P(TerminalHoldBack, AQuietTickReleasesWhatWasKeptBack)
{
    TerminalReceiver receiver(GetParam().encoding);

    EXPECT_EQ(receiver.take("x" + head(), End::Tick), "x");
    // A tick with no new bytes stops waiting and releases the head, incomplete as it is. The next
    // quiet tick then has nothing left to show.
    EXPECT_EQ(receiver.take("", End::Tick), head());
    EXPECT_EQ(receiver.take("", End::Tick), "");
}

TEST_P(TerminalHoldBack, TheEndOfTheModeKeepsNothingBack)
{
    TerminalReceiver receiver(GetParam().encoding);

    // ModeEnded keeps nothing back, incomplete head included.
    EXPECT_EQ(receiver.take("x" + head(), End::ModeEnded), "x" + head());
    EXPECT_EQ(receiver.take("x" + head(), End::Tick), "x");
    // After a Tick has kept the head back, a ModeEnded call with no new bytes still returns it.
    EXPECT_EQ(receiver.take("", End::ModeEnded), head());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TerminalHoldBack,
    testing::Values(SplitCase{"Utf8TwoBytesAfter1", CharacterSplit::Utf8, "\xC3\xA9", 1},       // é
                    SplitCase{"Utf8ThreeBytesAfter1", CharacterSplit::Utf8, "\xE4\xB8\xAD", 1}, // 中
                    SplitCase{"Utf8ThreeBytesAfter2", CharacterSplit::Utf8, "\xE4\xB8\xAD", 2},
                    SplitCase{"Utf8FourBytesAfter1", CharacterSplit::Utf8, "\xF0\x9F\x98\x80", 1}, // 😀
                    SplitCase{"Utf8FourBytesAfter2", CharacterSplit::Utf8, "\xF0\x9F\x98\x80", 2},
                    SplitCase{"Utf8FourBytesAfter3", CharacterSplit::Utf8, "\xF0\x9F\x98\x80", 3},
                    SplitCase{"Gb18030TwoBytesAfter1", CharacterSplit::Gb18030, "\xD6\xD0", 1},          // 中
                    SplitCase{"Gb18030FourBytesAfter1", CharacterSplit::Gb18030, "\x94\x39\xFC\x36", 1}, // 😀
                    SplitCase{"Gb18030FourBytesAfter2", CharacterSplit::Gb18030, "\x94\x39\xFC\x36", 2},
                    SplitCase{"Gb18030FourBytesAfter3", CharacterSplit::Gb18030, "\x94\x39\xFC\x36", 3}),
    testing::PrintToStringParamName());

struct WholeEndCase {
    const char* name;
    CharacterSplit encoding;
    // Input whose end cannot begin an unfinished character in the given encoding, so take returns
    // all of it in the same tick.
    QByteArray bytes;
};

void PrintTo(const WholeEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalNoHoldBack : public testing::TestWithParam<WholeEndCase> {};

TEST_P(TerminalNoHoldBack, BytesThatCannotGrowIntoACharacterGoOutAtOnce)
{
    TerminalReceiver receiver(GetParam().encoding);

    EXPECT_EQ(receiver.take(GetParam().bytes, End::Tick), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TerminalNoHoldBack,
    testing::Values(WholeEndCase{"Utf8WholeThreeByteCharacter", CharacterSplit::Utf8, "a\xE4\xB8\xAD"},
                    WholeEndCase{"Utf8WholeFourByteCharacter", CharacterSplit::Utf8, "a\xF0\x9F\x98\x80"},
                    WholeEndCase{"NoUtf8LeadByte", CharacterSplit::Utf8, "a\xFF"},
                    WholeEndCase{"StrayContinuationBytes", CharacterSplit::Utf8, "\x80\x80\x80\x80\x80"},
                    WholeEndCase{"TooManyContinuationBytes", CharacterSplit::Utf8, "\xE4\xB8\xAD\xAD"},
                    WholeEndCase{"Gb18030WholePairs", CharacterSplit::Gb18030, "a\xD6\xD0\xCE\xC4"},
                    WholeEndCase{"Gb18030WholeFourBytes", CharacterSplit::Gb18030, "a\x81\x30\x84\x32"},
                    // A UTF-8 lead byte ends a GB18030 pair: the text is whole there.
                    WholeEndCase{"Gb18030PairEndingInAUtf8Lead", CharacterSplit::Gb18030, "a\xD6\xE4"},
                    WholeEndCase{"Gb18030Ascii", CharacterSplit::Gb18030, "abc\x7F"}),
    testing::PrintToStringParamName());

TEST(TerminalHoldBack, AGb18030CharacterAfterABrokenOneIsStillKeptBack)
{
    TerminalReceiver receiver(CharacterSplit::Gb18030);

    // 81 30 30 is no character: the decoder takes 81 alone and starts again at 30, so the
    // 81 30 at the end begins one.
    EXPECT_EQ(receiver.take("\x81\x30\x30\x81\x30", End::Tick), "\x81\x30\x30");
    // The kept 81 30 joined with 84 32 forms one four-byte sequence, shown whole.
    EXPECT_EQ(receiver.take("\x84\x32", End::Tick), "\x81\x30\x84\x32");
    // Checks that Decoded reads these four bytes as a single character, so the hold-back ended at
    // a real character boundary.
    EXPECT_EQ(Decoded("\x81\x30\x84\x32", TextEncoding::Gb18030), QString(QChar(0x00A0)));
}

TEST(TerminalHoldBack, AGb18030CharacterCutShortByTheModesEndShowsAsAReplacement)
{
    // Decoded puts U+FFFD in place of the cut-short bytes rather than dropping them, after the "a"
    // that decodes normally.
    EXPECT_EQ(Decoded("a\x81\x30", TextEncoding::Gb18030), QStringLiteral("a\uFFFD"));
}

TEST(TerminalNoHoldBack, AnotherLocalEncodingTakesEveryByteAsItComes)
{
    // With CharacterSplit::None nothing is kept back, so 0xE4, which would begin a three-byte
    // UTF-8 character, goes out in this tick.
    TerminalReceiver receiver(CharacterSplit::None);

    EXPECT_EQ(receiver.take("x\xE4", End::Tick), "x\xE4");
}

} // namespace
