// How a plan's comma-separated text becomes records: cells, quotes, blanks, line ends and
// the line each record starts on, whether the text comes whole or a character at a time;
// and the first thing it cannot take, named by line (and column), ends the reading there.
#include "cli/request/CsvReader.h"
#include "cli/UsageError.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Records = std::vector<std::pair<int, std::vector<std::string>>>; // line, cells

// The message language used when a test names none.
constexpr Language kEnglish = Language::English;

// What a reader hands over for the text, fed whole or one character at a time.
class CsvRead {
public:
    // The callback copies each record into records as its line number and UTF-8 cells; records
    // therefore keeps every record handed over before an error is thrown.
    explicit CsvRead(Language language = kEnglish)
        : m_reader(QStringLiteral("plan.csv"), language, [this](const CsvRecord& record) {
            std::vector<std::string> cells;
            for (const QString& cell : record.cells)
                cells.push_back(cell.toStdString());
            records.emplace_back(record.line, cells);
        })
    {
    }

    void read(const std::string& utf8, bool characterByCharacter)
    {
        // fromStdString decodes UTF-8, so the byte order mark and the Chinese cells reach the
        // reader as single characters.
        const QString text = QString::fromStdString(utf8);
        if (!characterByCharacter) {
            m_reader.read(text);
        } else {
            // One-character views force the reader to carry quotes, CR LF pairs and half-built
            // cells across calls; the views point into text, which lives until the function
            // returns.
            for (qsizetype i = 0; i < text.size(); ++i)
                m_reader.read(QStringView(text).mid(i, 1));
        }
        // finish hands over a last record that has no line break, as in "port\nCOM1", and is where
        // an unclosed quote is reported.
        m_reader.finish();
    }

    Records records;

private:
    CsvReader m_reader;
};

struct RecordsCase {
    const char* name;
    std::string text;
    Records records;
};

void PrintTo(const RecordsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combine with Bool runs every text twice, once whole and once one character at a time, and both
// runs must give the same records.
class CsvRecords : public testing::TestWithParam<std::tuple<RecordsCase, bool>> {};

TEST_P(CsvRecords, AreHandedOverWithTheLineTheyStartOn)
{
    const auto& [c, characterByCharacter] = GetParam();
    CsvRead csv;
    csv.read(c.text, characterByCharacter);
    EXPECT_EQ(csv.records, c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvRecords,
    testing::Combine(
        testing::Values(
            RecordsCase{"TwoLines", "port,band\nCOM1,400M\n", {{1, {"port", "band"}}, {2, {"COM1", "400M"}}}},
            RecordsCase{"NoLineBreakAtTheEnd", "port\nCOM1", {{1, {"port"}}, {2, {"COM1"}}}},
            RecordsCase{
                "WindowsLineEnds", "port,band\r\nCOM1,400M\r\n", {{1, {"port", "band"}}, {2, {"COM1", "400M"}}}},
            RecordsCase{"BlankLinesAreSkippedButCounted", "port\n\n  \n\r\nCOM1\n\n", {{1, {"port"}}, {5, {"COM1"}}}},
            RecordsCase{"ByteOrderMarkAtTheStart", "\xEF\xBB\xBFport\nCOM1\n", {{1, {"port"}}, {2, {"COM1"}}}},
            RecordsCase{"BlanksAroundACellAreDropped", "  port , band  \n", {{1, {"port", "band"}}}},
            RecordsCase{"EmptyCells", "a,,\n,\n", {{1, {"a", "", ""}}, {2, {"", ""}}}},
            RecordsCase{"QuotedCellKeepsBlanksAndCommas", "\" a, b \",c\n", {{1, {" a, b ", "c"}}}},
            RecordsCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{1, {"say \"hi\"", "\""}}}},
            RecordsCase{"EmptyQuotedCell", "\"\",x\n", {{1, {"", "x"}}}},
            RecordsCase{"BlanksAroundAQuotedCell", "  \"a\"  ,b\n", {{1, {"a", "b"}}}},
            RecordsCase{"QuotedCellAtTheEndOfTheText", "a,\"b\"", {{1, {"a", "b"}}}},
            RecordsCase{"ChineseText", "串口,频段\nCOM1,400M\n", {{1, {"串口", "频段"}}, {2, {"COM1", "400M"}}}}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<RecordsCase, bool>>& tested) {
        // The Whole or InPieces suffix keeps the two runs of each text apart in the test names.
        return std::string(std::get<0>(tested.param).name) + (std::get<1>(tested.param) ? "InPieces" : "Whole");
    });

struct ErrorCase {
    const char* name;
    std::string text;
    const char* said;     // the whole text of the refusal
    std::size_t recorded; // records handed over before it
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvErrors : public testing::TestWithParam<std::tuple<ErrorCase, bool>> {};

// The error must come with the exact message and EX_USAGE, and the records handed over before it
// must stay.
TEST_P(CsvErrors, EndTheReadingWhereTheyStand)
{
    const auto& [c, characterByCharacter] = GetParam();
    CsvRead csv;
    try {
        csv.read(c.text, characterByCharacter);
        // Reached only if the text was read without an exception.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.text.toStdString(), c.said);
        EXPECT_EQ(error.status, EX_USAGE);
    }
    EXPECT_EQ(csv.records.size(), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvErrors,
    testing::Combine(
        testing::Values(
            ErrorCase{"QuoteRunsPastItsLine", "port\nCOM1\n\"COM2\nCOM3\"\n",
                      "plan.csv, line 3: a quoted cell runs past the end of its line (is a quote never closed?); no "
                      "value holds a line break",
                      2},
            ErrorCase{"CarriageReturnInQuotes", "\"a\rb\"\n",
                      "plan.csv, line 1: a quoted cell runs past the end of its line (is a quote never closed?); no "
                      "value holds a line break",
                      0},
            ErrorCase{"QuoteNeverClosed", "port\n\"COM1", "plan.csv, line 2: a quote is never closed", 1},
            ErrorCase{"QuoteInsideACell", "CO\"M1\"\n", "plan.csv, line 1: a quote may only enclose a whole cell", 0},
            ErrorCase{"SecondQuotedPartInACell", "\"a\" \"b\"\n",
                      "plan.csv, line 1: a quote may only enclose a whole cell", 0},
            ErrorCase{"TextAfterAClosingQuote", "\"COM1\"x\n", "plan.csv, line 1: text after a closing quote", 0},
            ErrorCase{"ControlCharacterNamesItsColumn",
                      "port,band\nCOM1,4\x01"
                      "00M\n",
                      "plan.csv, line 2, column 2: control character \\x01 in a cell", 1},
            ErrorCase{"DeleteInQuotes", "\"a\x7f\"\n", "plan.csv, line 1, column 1: control character \\x7f in a cell",
                      0},
            ErrorCase{"TabIsNoBlank", "port,\tband\n", "plan.csv, line 1, column 2: control character \\t in a cell",
                      0}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<ErrorCase, bool>>& tested) {
        return std::string(std::get<0>(tested.param).name) + (std::get<1>(tested.param) ? "InPieces" : "Whole");
    });

// A reader that stops taking records ends the reading at that record.
TEST(CsvReaderTest, StopsWhereTheTakerRefusesARecord)
{
    std::vector<int> lines;
    CsvReader csv(QStringLiteral("plan.csv"), kEnglish, [&lines](const CsvRecord& record) {
        lines.push_back(record.line);
        if (record.line == 2)
            throw UsageError{QStringLiteral("refused")};
    });
    EXPECT_THROW(csv.read(u"a\nb\nc\n"), UsageError);
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
}

// The Chinese message keeps the file name and the escaped control character, and puts line and
// column in Chinese wording.
TEST(CsvReaderTest, NamesLineAndColumnInChinese)
{
    CsvRead csv(Language::Chinese);
    try {
        csv.read("port\nCOM1,\x02\n", false);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.text.toStdString(), "plan.csv 第 2 行，第 2 列：单元格中有控制字符 \\x02");
    }
}

} // namespace
