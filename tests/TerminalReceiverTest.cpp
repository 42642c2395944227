// The receive side of the test terminal: what one tick takes from the line and how it
// joins the receive box.
#include "ScriptedLink.h"
#include "TerminalReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

QByteArray Text(const char* bytes, qsizetype size = -1)
{
    return size < 0 ? QByteArray(bytes) : QByteArray(bytes, size);
}

void Load(ScriptedLink& link, const QByteArray& bytes)
{
    for (const char byte : bytes)
        link.thenBytes({static_cast<std::uint8_t>(byte)});
}

// ---------------------------------------------------------------------------------------

struct ComposeCase {
    const char* name;
    QByteArray box;
    QByteArray chunk;
    QByteArray stamp;
    std::optional<QByteArray> shown;
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class TerminalCompose : public testing::TestWithParam<ComposeCase> {};

TEST_P(TerminalCompose, JoinsBoxStampAndChunk)
{
    const ComposeCase& c = GetParam();
    EXPECT_EQ(ComposeReceiveText(c.box, c.chunk, c.stamp), c.shown);
}

const QByteArray k500(500, 'a');
const QByteArray k501(501, 'a');
const QByteArray kStamp = "<--14:03:27-->\r\n";

INSTANTIATE_TEST_SUITE_P(
    Ticks, TerminalCompose,
    testing::Values(
        ComposeCase{"StampThenChunk", "old", "ABC", kStamp, QByteArray("old<--14:03:27-->\r\nABC")},
        ComposeCase{"NoStamp", "old", "ABC", {}, QByteArray("oldABC")},
        ComposeCase{"Exactly500Stays", k500, "ABC", kStamp, k500 + kStamp + "ABC"},
        ComposeCase{"Over500StartsOver", k501, "ABC", kStamp, kStamp + "ABC"},
        ComposeCase{"NothingCame", "old", {}, kStamp, std::nullopt},
        // A chunk that shows nothing leaves even a long box as it is.
        ComposeCase{"ZeroFirstShowsNothing", k501, Text("\0AB", 3), kStamp, std::nullopt},
        ComposeCase{"ZeroFurtherOnCuts", "old", Text("AB\0CD", 5), {}, QByteArray("oldAB")}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// A TZ setting for the life of a test, so that local time differs from UTC.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_previous;
};

QByteArray StampAtUtcPlus8(std::time_t moment)
{
    const std::time_t shifted = moment + 8 * 3600;
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "<--%02d:%02d:%02d-->\r\n", utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

TEST(TerminalStamp, ShowsLocalTimeAsTwoDigitFields)
{
    const ScopedTimeZone eightHoursEast("XST-8");
    const std::time_t before = std::time(nullptr);
    const QByteArray stamp = TimeStamp();
    const std::time_t after = std::time(nullptr);

    EXPECT_TRUE(stamp == StampAtUtcPlus8(before) || stamp == StampAtUtcPlus8(after)) << stamp.toStdString();
}

// ---------------------------------------------------------------------------------------

TEST(TerminalDrain, EndsAtTheFirstEmptyRead)
{
    ScriptedLink link;
    link.thenBytes({'a', 'b'}).thenEmptyReads(1).thenBytes({'c', 'd'});
    TerminalReceiver receiver(true);

    EXPECT_EQ(receiver.drain(link), "ab");
    EXPECT_EQ(link.transcript(), (std::vector<std::string>{"read 61", "read 62", "read -"}));
    EXPECT_EQ(receiver.drain(link), "cd");
}

// A module that never stops sending: every read brings the next byte of its text, about a
// byte time apart.
class EndlessLink : public ByteLink {
public:
    explicit EndlessLink(QByteArray text) : m_text(std::move(text)) {}

    void purge(bool, bool) override {}
    void write(const std::uint8_t*, std::size_t) override {}
    bool readByte(std::uint8_t& byte) override
    {
        std::this_thread::sleep_for(1ms);
        byte = static_cast<std::uint8_t>(m_text[static_cast<qsizetype>(m_sent++ % m_text.size())]);
        return true;
    }

    std::size_t sent() const { return m_sent; }

private:
    QByteArray m_text;
    std::size_t m_sent = 0;
};

TEST(TerminalDrain, ANeverEndingLineEndsTheTickWithEveryByteRead)
{
    EndlessLink link("abcdefghijklmnopqrstuvwxyz");
    TerminalReceiver receiver(true);

    const auto start = std::chrono::steady_clock::now();
    const QByteArray first = receiver.drain(link);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(static_cast<std::size_t>(first.size()), link.sent());

    // The next tick goes on where this one stopped.
    const QByteArray second = receiver.drain(link);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second[0], 'a' + first.size() % 26);
    EXPECT_EQ(static_cast<std::size_t>(first.size() + second.size()), link.sent());
}

TEST(TerminalDrain, ATickCutShortKeepsATrailingCarriageReturnForTheNext)
{
    // Every tick ends on a CR here; shown at once, a CR LF that the cut splits would show
    // as two line breaks.
    EndlessLink link("\r");
    TerminalReceiver receiver(true);

    const QByteArray first = receiver.drain(link);
    EXPECT_EQ(static_cast<std::size_t>(first.size()), link.sent() - 1);
    const QByteArray second = receiver.drain(link);
    EXPECT_EQ(static_cast<std::size_t>(first.size() + second.size()), link.sent() - 1);
}

TEST(TerminalDrain, ABurstEndingOnACarriageReturnShowsItAtOnce)
{
    ScriptedLink link;
    link.thenBytes({'O', 'K', '\r'});
    TerminalReceiver receiver(true);

    EXPECT_EQ(receiver.drain(link), "OK\r");
}

// ---------------------------------------------------------------------------------------

// Something that shows as one on the screen, split after its first `split` bytes by the
// end of a tick.
struct SplitCase {
    const char* name;
    QByteArray whole;
    int split;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TerminalHoldBack : public testing::TestWithParam<SplitCase> {
protected:
    QByteArray head() const { return GetParam().whole.left(GetParam().split); }
    QByteArray rest() const { return GetParam().whole.mid(GetParam().split); }
};

TEST_P(TerminalHoldBack, ASplitCharacterShowsWholeWithTheNextTick)
{
    ScriptedLink link;
    Load(link, "x" + head());
    link.thenEmptyReads(1);
    Load(link, rest() + "y");
    TerminalReceiver receiver(true);

    EXPECT_EQ(receiver.drain(link), "x");
    EXPECT_EQ(receiver.drain(link), GetParam().whole + "y");
}

TEST_P(TerminalHoldBack, AQuietTickReleasesWhatWasKeptBack)
{
    ScriptedLink link;
    Load(link, "x" + head());
    TerminalReceiver receiver(true);

    EXPECT_EQ(receiver.drain(link), "x");
    EXPECT_EQ(receiver.drain(link), head());
    EXPECT_EQ(receiver.drain(link), "");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TerminalHoldBack,
    testing::Values(SplitCase{"TwoBytesAfter1", "\xC3\xA9", 1},           // é
                    SplitCase{"ThreeBytesAfter1", "\xE4\xB8\xAD", 1},     // 中
                    SplitCase{"ThreeBytesAfter2", "\xE4\xB8\xAD", 2},
                    SplitCase{"FourBytesAfter1", "\xF0\x9F\x98\x80", 1}, // 😀
                    SplitCase{"FourBytesAfter2", "\xF0\x9F\x98\x80", 2},
                    SplitCase{"FourBytesAfter3", "\xF0\x9F\x98\x80", 3}),
    testing::PrintToStringParamName());

struct WholeEndCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const WholeEndCase& c, std::ostream* os) { *os << c.name; }

class TerminalNoHoldBack : public testing::TestWithParam<WholeEndCase> {};

TEST_P(TerminalNoHoldBack, BytesThatCannotGrowIntoACharacterGoOutAtOnce)
{
    ScriptedLink link;
    Load(link, GetParam().bytes);
    TerminalReceiver receiver(true);

    EXPECT_EQ(receiver.drain(link), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TerminalNoHoldBack,
    testing::Values(WholeEndCase{"WholeThreeByteCharacter", "a\xE4\xB8\xAD"},
                    WholeEndCase{"WholeFourByteCharacter", "a\xF0\x9F\x98\x80"},
                    WholeEndCase{"NoUtf8LeadByte", "a\xFF"},
                    WholeEndCase{"StrayContinuationBytes", "\x80\x80\x80\x80\x80"},
                    WholeEndCase{"TooManyContinuationBytes", "\xE4\xB8\xAD\xAD"}),
    testing::PrintToStringParamName());

TEST(TerminalNoHoldBack, AnotherLocalEncodingTakesEveryByteAsItComes)
{
    ScriptedLink link;
    Load(link, "x\xE4");
    TerminalReceiver receiver(false);

    EXPECT_EQ(receiver.drain(link), "x\xE4");
}

} // namespace
