// A capture of the terminal's traffic: the line of each chunk, and the file it goes to.
#include "terminal/CaptureFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Direction = TrafficRecord::Direction;

// A fixed instant, so that every expected line can be compared exactly; its 45 milliseconds appear
// in the lines as the zero-padded ".045".
const QDateTime kWhen(QDate(2026, 3, 1), QTime(14, 3, 27, 45));

// One chunk and its expected capture line. bytes are what crossed the port and fill the hex
// column; text is the same chunk already decoded, and it fills the last column as UTF-8.
struct LineCase {
    const char* name;
    Direction direction;
    QByteArray bytes;
    QString text;
    QByteArray line;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CaptureLineTest, IsOneLineOfTimeDirectionHexAndText)
{
    const LineCase& c = GetParam();
    // CaptureLine gets the bytes and their decoded text side by side, so a case can pair bytes
    // with text in any encoding.
    EXPECT_EQ(CaptureLine(kWhen, c.direction, c.bytes, c.text), c.line);
}

// Fields are tab-separated in this order: time, direction, uppercase hex pairs, escaped text. Line
// breaks, tabs, backslashes and other control bytes are escaped (0x1B becomes \x1B), so each chunk
// stays on a single line.
INSTANTIATE_TEST_SUITE_P(
    Chunks, CaptureLineTest,
    testing::Values(LineCase{"In", Direction::In, "AB", "AB", "2026-03-01 14:03:27.045\tin\t41 42\tAB\n"},
                    LineCase{"Out", Direction::Out, "x", "x", "2026-03-01 14:03:27.045\tout\t78\tx\n"},
                    LineCase{"LineBreaksStayOnTheLine", Direction::In, "a\r\n", "a\r\n",
                             "2026-03-01 14:03:27.045\tin\t61 0D 0A\ta\\r\\n\n"},
                    LineCase{"ControlBytesEscaped", Direction::In, QByteArray("\0\t\\\x1B", 4),
                             QString::fromLatin1("\0\t\\\x1B", 4),
                             "2026-03-01 14:03:27.045\tin\t00 09 5C 1B\t\\x00\\t\\\\\\x1B\n"},
                    LineCase{"ChineseAsUtf8", Direction::In, "\xD6\xD0", QString::fromUtf8("中"),
                             "2026-03-01 14:03:27.045\tin\tD6 D0\t\xE4\xB8\xAD\n"}),
    testing::PrintToStringParamName());

class CaptureFileTest : public testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Reads through a separate QFile, so it sees only what CaptureFile has already passed to the
    // file. A failed open is reported, and the read then returns empty.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
};

// What the file holds is complete after every write, with no close or flush in between.
TEST_F(CaptureFileTest, ALogHoldsEachChunkAsItPasses)
{
    CaptureFile capture;
    ASSERT_TRUE(capture.open(path("log"), CaptureFile::Format::Log, TextEncoding::System));
    ASSERT_TRUE(capture.write(Direction::Out, "hi", kWhen));
    EXPECT_EQ(contents(path("log")), "2026-03-01 14:03:27.045\tout\t68 69\thi\n");
    ASSERT_TRUE(capture.write(Direction::In, "ho", kWhen));
    EXPECT_EQ(contents(path("log")),
              "2026-03-01 14:03:27.045\tout\t68 69\thi\n2026-03-01 14:03:27.045\tin\t68 6F\tho\n");
}

TEST_F(CaptureFileTest, RawHoldsTheReceivedBytesOnly)
{
    CaptureFile capture;
    ASSERT_TRUE(capture.open(path("raw"), CaptureFile::Format::Raw, TextEncoding::System));
    // Raw keeps the In bytes alone, byte for byte and embedded NUL included. The Out chunk never
    // reaches the file, so three bytes remain: a, NUL, 0xFF.
    ASSERT_TRUE(capture.write(Direction::In, QByteArray("a\0", 2)));
    ASSERT_TRUE(capture.write(Direction::Out, "sent"));
    ASSERT_TRUE(capture.write(Direction::In, "\xFF"));
    EXPECT_EQ(contents(path("raw")), QByteArray("a\0\xFF", 3));
}

// A character split between two chunks shows in the line that completes it, in each
// direction on its own.
TEST_F(CaptureFileTest, ASplitCharacterShowsWithTheChunkThatCompletesIt)
{
    CaptureFile capture;
    // Under GB18030, D6 D0 is one character. D6 stays pending after "a", the Out chunk in between
    // leaves it untouched, and D0 completes it, so 中 appears only on the third line.
    ASSERT_TRUE(capture.open(path("log"), CaptureFile::Format::Log, TextEncoding::Gb18030));
    ASSERT_TRUE(capture.write(Direction::In, "a\xD6", kWhen));
    ASSERT_TRUE(capture.write(Direction::Out, "b", kWhen));
    ASSERT_TRUE(capture.write(Direction::In, "\xD0", kWhen));
    EXPECT_EQ(contents(path("log")),
              "2026-03-01 14:03:27.045\tin\t61 D6\ta\n"
              "2026-03-01 14:03:27.045\tout\t62\tb\n"
              "2026-03-01 14:03:27.045\tin\tD0\t\xE4\xB8\xAD\n");
}

TEST_F(CaptureFileTest, AnEarlierFileIsReplaced)
{
    // Writes earlier contents at the same path first, so the check shows that open truncates the
    // file instead of appending to it.
    QFile earlier(path("log"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier contents\n");
    earlier.close();
    CaptureFile capture;
    ASSERT_TRUE(capture.open(path("log"), CaptureFile::Format::Raw, TextEncoding::System));
    ASSERT_TRUE(capture.write(Direction::In, "new"));
    EXPECT_EQ(contents(path("log")), "new");
}

TEST_F(CaptureFileTest, AFolderThatIsGoneRefusesTheCapture)
{
    CaptureFile capture;
    // The "gone" subfolder is never created. Open fails, the capture stays closed, and an error
    // message is left to show.
    EXPECT_FALSE(capture.open(path("gone/log"), CaptureFile::Format::Log, TextEncoding::System));
    EXPECT_FALSE(capture.isOpen());
    EXPECT_FALSE(capture.errorString().isEmpty());
}

TEST_F(CaptureFileTest, AFullDiskFailsTheWrite)
{
    CaptureFile capture;
    // /dev/full opens normally but refuses every write for lack of space. The failure therefore
    // appears at write, not at open.
    ASSERT_TRUE(capture.open(QStringLiteral("/dev/full"), CaptureFile::Format::Log, TextEncoding::System));
    EXPECT_FALSE(capture.write(Direction::In, "AB"));
    EXPECT_FALSE(capture.errorString().isEmpty());
}

} // namespace
